/*
 * Draws into small bitmaps and reads single pixels back to check the DIB and bitmap classes, the
 * raster-operation helpers and the colour palette. Drawing goes through the device context that
 * each picture hands out, so the tests look both at the pixels and at the state left in that
 * context. Coordinates are chosen at the edges of the shapes, where an exclusive right or bottom
 * limit shows.
 */
#include "core/mapas_bits.h"
#include "core/paleta_colores.h"
#include "core/primitivas_rop.h"

#include <gtest/gtest.h>

TEST(DIB, PixelesYColoresComparables) {
  DIB dib(8, 4, 32);
  // Column 8 is one past the last of an 8-wide picture; a read outside returns all ones instead of
  // touching memory.
  EXPECT_EQ(dib.GetPixel(8, 0), 0xFFFFFFFFu);
  EXPECT_EQ(dib.GetPixel(0, -1), 0xFFFFFFFFu);
  EXPECT_EQ(dib.GetPixel(0, 0), 0u);
  const COLORREF paleta = 0x0222FFFF; // the selection colour, palette-relative
  dib.GetHDC().RellenaRectangulo(RECT{0, 0, 1, 1}, CreaBrochaSolida(paleta));
  // The high byte 02 only marks the colour as palette-relative, so it is dropped: 0x0222FFFF gives
  // 0x0022FFFF.
  EXPECT_EQ(dib.MatchColor(paleta), 0x0022FFFFu);
  EXPECT_EQ(dib.GetPixel(0, 0), dib.MatchColor(paleta)); // the top row of the picture
  // Only pixel (0, 0) was filled, so a vertical flip between drawing and reading would show up
  // here, in the bottom row.
  EXPECT_EQ(dib.GetPixel(0, 3), 0u);
  // A depth of 7 is not accepted and falls back to 32.
  EXPECT_EQ(DIB(2, 2, 7).BitsPorPixel(), 32);
  DIB corto(2, 2, 16);
  corto.GetHDC().PonPixel(1, 1, RGB(0x13, 0x27, 0xFF));
  // 16 bits cannot hold 8 bits per channel, so the pixel is compared with the colour as the DIB
  // stores it, not with the one drawn.
  EXPECT_EQ(corto.GetPixel(1, 1), corto.MatchColor(RGB(0x13, 0x27, 0xFF)));
}

TEST(Bitmap, SeMuestraConSuTamanoOEstirado) {
  MapaBits dibujo(3, 2);
  dibujo.Rellena(RGB(9, 8, 7));
  MapaBits pantalla(10, 10);
  Bitmap bitmap(&dibujo);
  EXPECT_EQ(bitmap.Size(pantalla.Contexto()), (POINT{3, 2}));
  // A 3x2 picture placed at (1, 1) covers x 1 to 3 and y 1 to 2: (3, 2) is its last pixel and (4,
  // 2) the first outside.
  bitmap.Display(pantalla.Contexto(), 1, 1);
  EXPECT_EQ(pantalla.LeePixel(3, 2), RGB(9, 8, 7));
  EXPECT_EQ(pantalla.LeePixel(4, 2), 0u);
  // The last two arguments are a size, not a corner: 4 + 6 - 1 = 9, so (9, 9) is the last pixel
  // covered.
  bitmap.Display(pantalla.Contexto(), 4, 4, 6, 6);
  EXPECT_EQ(pantalla.LeePixel(9, 9), RGB(9, 8, 7));
  EXPECT_EQ(pantalla.Contexto().Estado().modoEstirado, BLACKONWHITE);
}

TEST(PrimitivasROP, DejanElContextoComoEstabaYElXorSeDeshace) {
  MapaBits mapa(40, 40);
  mapa.Rellena(RGB(100, 150, 200));
  ContextoDispositivo &dc = mapa.Contexto();
  // Taken by value before any drawing, so that it still holds the old pen, brush, mix mode and
  // position at the end.
  const EstadoContexto antes = dc.Estado();
  const POINT linea[] = {{1, 1}, {30, 5}, {10, 35}};
  // XOR undoes itself: red 100 drawn over with 255 becomes 155, and drawn again becomes 100. Both
  // passes must therefore draw exactly the same pixels.
  auto dibuja = [&] {
    DibujaLineaROP(dc, 0, 0, 39, 20, RGB(255, 0, 0), R2_XORPEN);
    DibujaRectanguloROP(dc, 5, 5, 20, 25, RGB(0, 255, 0), R2_XORPEN);
    DibujaRectanguloRellenoROP(dc, 22, 22, 30, 30, RGB(0, 0, 255), R2_XORPEN);
    DibujaCirculoROP(dc, 20, 20, 28, 26, RGB(7, 7, 7), R2_XORPEN);
    DibujaPolilineaGrosorROP(dc, 3, linea, RGB(50, 60, 70), 3, R2_XORPEN);
    DibujaSegmentoConAspas(dc, POINT{8, 30}, POINT{30, 12}, RGB(1, 1, 1), R2_XORPEN);
  };
  dibuja();
  // Without these checks on the first pass, helpers that draw nothing would also pass the
  // comparison after the second one.
  EXPECT_NE(mapa.LeePixel(1, 0), RGB(100, 150, 200));
  // The circle of radius 10 spans the box (10, 10)-(30, 30), whose right edge stays out.
  EXPECT_NE(mapa.LeePixel(29, 20), RGB(100, 150, 200));
  EXPECT_NE(mapa.LeePixel(10, 20), RGB(100, 150, 200));
  dibuja();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(mapa.LeePixel(x, y), RGB(100, 150, 200)) << x << "," << y;
  EXPECT_EQ(dc.ObtenPluma(), antes.pluma);
  EXPECT_EQ(dc.ObtenBrocha(), antes.brocha);
  EXPECT_EQ(dc.ObtenModoMezcla(), antes.modoMezcla);
  EXPECT_EQ(dc.ObtenPosicion(), antes.posicion);
}

TEST(PrimitivasROP, Biselados) {
  MapaBits mapa(20, 20);
  mapa.Rellena(RGB(128, 128, 128));
  ContextoDispositivo &dc = mapa.Contexto();
  // With true the dark line comes first and the light one on the row below; the false given to the
  // rectangle further down reverses the order.
  DibujaLineaHorizontal3D(dc, 2, 2, 10, 2, true);
  EXPECT_EQ(mapa.LeePixel(5, 2), RGB(0, 0, 0));
  EXPECT_EQ(mapa.LeePixel(5, 3), RGB(255, 255, 255));
  DibujaLineaHorizontal3D(dc, 2, 8, 10, 9, true); // not horizontal: nothing
  EXPECT_EQ(mapa.LeePixel(5, 8), RGB(128, 128, 128));
  DibujaRectanguloRelleno3D(dc, 12, 12, 20, 20, RGB(10, 20, 30), false);
  EXPECT_EQ(mapa.LeePixel(12, 15), RGB(255, 255, 255)); // left edge, white first
  EXPECT_EQ(mapa.LeePixel(13, 15), RGB(0, 0, 0));
  EXPECT_EQ(mapa.LeePixel(15, 15), RGB(10, 20, 30));
}

TEST(PaletaColores, EnColorVerdaderoNoMapeaNada) {
  MapaBits mapa(2, 2);
  PaletaColores paleta; // the screen reports no palette: size 0, so it is built
  ASSERT_TRUE(paleta.EstaHabilitada());
  EXPECT_EQ(paleta.ObtenPaletaLogica()->entradas[17].rojo, 255);
  EXPECT_EQ(paleta.ObtenPaletaLogica()->entradas[17].azul, 34);
  EXPECT_EQ(paleta.ObtenPaletaLogica()->entradas[8].rojo, 236);
  EXPECT_EQ(paleta.Selecciona(mapa.Contexto()), nullptr);
  EXPECT_TRUE(paleta.EstaCreada());
  EXPECT_EQ(paleta.ObtenUsos(), 1);
  paleta.Restaura(mapa.Contexto());
  EXPECT_EQ(paleta.ObtenUsos(), 0);
  // After this extra call, made with the use count already at 0, the palette no longer counts as
  // created.
  paleta.Restaura(mapa.Contexto());
  EXPECT_FALSE(paleta.EstaCreada());

  // One more entry than a 16-bit count can hold, so the palette stays disabled and selecting it
  // creates nothing.
  PaletaColores grande(65536);
  EXPECT_FALSE(grande.EstaHabilitada());
  EXPECT_EQ(grande.Selecciona(mapa.Contexto()), nullptr);
  EXPECT_FALSE(grande.EstaCreada());
}
