// The report bitmap helpers: the size and turn of a plan picture for a page frame, the turned
// bitmap's size and pixels, the proportional placing of a picture in a page rectangle and the JPEG
// encoding of a bitmap.
#include "core/plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"
#include "platform/imagen_jpeg.h"
#include "platform/mapa_bits.h"
#include "rtf/gestion_dibujos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

struct CasoTamanno {
  const char *nombre;
  double marco[4]; // left, top, right, bottom
  double plano[4]; // world window: min x, max y, max x, min y
  double anguloEsperado;
  int32_t cx, cy;
};

class TamannoImagenPlano : public ::testing::TestWithParam<CasoTamanno> {};

TEST_P(TamannoImagenPlano, EligeTamannoYGiro) {
  const CasoTamanno &c = GetParam();
  Plano plano;
  plano.vistaIzquierda = c.plano[0];
  plano.vistaArriba = c.plano[1];
  plano.vistaDerecha = c.plano[2];
  plano.vistaAbajo = c.plano[3];
  SIZE t{-7, -7};
  double angulo = -1;
  CalculaTamannoImagenPlano(c.marco, &plano, &t, &angulo, 2500);
  EXPECT_DOUBLE_EQ(angulo, c.anguloEsperado);
  EXPECT_EQ(t.cx, c.cx);
  EXPECT_EQ(t.cy, c.cy);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TamannoImagenPlano,
    ::testing::Values(
        // f = 1 counts as not above 1; a plan wider than tall: no turn, a square picture.
        CasoTamanno{"MarcoCuadradoPlanoApaisado", {0, 0, 100, -100}, {0, 5, 10, 0}, 0.0, 2500, 2500},
        // Portrait frame (f = 1.5), portrait plan (a = 2): no turn, the frame's proportions.
        CasoTamanno{"MarcoVerticalPlanoVertical", {0, 0, 200, -300}, {0, 20, 10, 0}, 0.0, 1666, 2500},
        // Portrait frame, landscape plan (a = 0.5): a quarter turn, r = 0.667.
        CasoTamanno{
            "MarcoVerticalPlanoApaisado", {0, 0, 200, -300}, {0, 5, 10, 0}, kCuartoVuelta, 2500, 1666},
        // Landscape page frame 2740 x 1450 and a plan twice as tall as wide: turned, 1322 x 2500.
        CasoTamanno{
            "MarcoApaisadoPlanoVertical", {0, 0, 2740, -1450}, {0, 20, 10, 0}, kCuartoVuelta, 1322, 2500},
        // Both landscape: no turn, 2500 x 1322.
        CasoTamanno{"MarcoApaisadoPlanoApaisado", {0, 0, 2740, -1450}, {0, 5, 10, 0}, 0.0, 2500, 1322},
        // A square plan (a = 1) in a portrait frame counts as landscape: turned.
        CasoTamanno{
            "PlanoCuadradoMarcoVertical", {0, 0, 200, -300}, {0, 10, 10, 0}, kCuartoVuelta, 2500, 1666},
        // The frame's corners in the other order give the same proportions (only |f| counts).
        CasoTamanno{"MarcoInvertido", {200, -300, 0, 0}, {0, 20, 10, 0}, 0.0, 1666, 2500},
        // A plan without width counts as tall; a frame without height gives a picture 1 pixel high
        // instead of an empty one.
        CasoTamanno{"PlanoSinAnchura", {0, 0, 2740, -1450}, {3, 20, 3, 0}, kCuartoVuelta, 1322, 2500},
        CasoTamanno{"MarcoSinAltura", {0, 0, 2740, 0}, {0, 5, 10, 0}, 0.0, 2500, 1}),
    [](const ::testing::TestParamInfo<CasoTamanno> &i) { return std::string(i.param.nombre); });

// A bitmap whose four corners have their own colours.
std::unique_ptr<MapaBits> MapaEsquinas(int32_t w, int32_t h) {
  auto m = std::make_unique<MapaBits>(w, h);
  m->Rellena(RGB(200, 200, 200));
  m->EscribePixel(0, 0, RGB(1, 0, 0));
  m->EscribePixel(w - 1, 0, RGB(2, 0, 0));
  m->EscribePixel(0, h - 1, RGB(3, 0, 0));
  m->EscribePixel(w - 1, h - 1, RGB(4, 0, 0));
  return m;
}

TEST(GiraBitmap, CuartoDeVueltaLlevaElBordeDerechoArriba) {
  const auto fuente = MapaEsquinas(1322, 2500);
  const auto girado = GiraBitmap(fuente.get(), kCuartoVuelta);
  ASSERT_NE(girado, nullptr);
  EXPECT_EQ(girado->Ancho(), 2500);
  EXPECT_EQ(girado->Alto(), 1322);
  // Counter-clockwise: top-right to top-left, top-left to bottom-left, bottom-left to
  // bottom-right, bottom-right to top-right.
  EXPECT_EQ(girado->LeePixel(0, 0), RGB(2, 0, 0));
  EXPECT_EQ(girado->LeePixel(0, 1321), RGB(1, 0, 0));
  EXPECT_EQ(girado->LeePixel(2499, 1321), RGB(3, 0, 0));
  EXPECT_EQ(girado->LeePixel(2499, 0), RGB(4, 0, 0));
  // No pixel is left with the background of the turn.
  for (int32_t y = 0; y < girado->Alto(); y += 97)
    for (int32_t x = 0; x < girado->Ancho(); x += 89)
      ASSERT_NE(girado->LeePixel(x, y), RGB(255, 0, 0)) << x << "," << y;
  // The source is untouched.
  EXPECT_EQ(fuente->Ancho(), 1322);
  EXPECT_EQ(fuente->LeePixel(1321, 0), RGB(2, 0, 0));
}

TEST(GiraBitmap, SinGiroCopiaYFueraDelCuartoRellenaDeRojo) {
  const auto fuente = MapaEsquinas(30, 20);
  fuente->EscribePixel(7, 5, RGB(9, 9, 9));
  const auto copia = GiraBitmap(fuente.get(), 0.0);
  ASSERT_NE(copia, nullptr);
  ASSERT_EQ(copia->Ancho(), 30);
  ASSERT_EQ(copia->Alto(), 20);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 30; ++x)
      ASSERT_EQ(copia->LeePixel(x, y), fuente->LeePixel(x, y)) << x << "," << y;

  // Half a quarter turn: the box of the turned picture, whose corners the picture does not cover.
  const auto oblicuo = GiraBitmap(fuente.get(), kCuartoVuelta / 2);
  ASSERT_NE(oblicuo, nullptr);
  const double c = std::cos(kCuartoVuelta / 2);
  EXPECT_NEAR(oblicuo->Ancho(), (30 + 20) * c, 2);
  EXPECT_NEAR(oblicuo->Alto(), (30 + 20) * c, 2);
  EXPECT_EQ(oblicuo->LeePixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(oblicuo->LeePixel(oblicuo->Ancho() / 2, oblicuo->Alto() / 2), RGB(200, 200, 200));

  EXPECT_EQ(GiraBitmap(nullptr, kCuartoVuelta), nullptr);
}

TEST(GiraBitmap, EscribeElFicheroPedido) {
  const auto fuente = MapaEsquinas(6, 4);
  const std::filesystem::path fichero = std::filesystem::path(::testing::TempDir()) / "girado_prueba.bmp";
  const auto girado = GiraBitmap(fuente.get(), kCuartoVuelta, fichero.string().c_str());
  ASSERT_NE(girado, nullptr);
  const auto leido = MapaBits::CargaFichero(fichero);
  ASSERT_NE(leido, nullptr);
  EXPECT_EQ(leido->Ancho(), 4);
  EXPECT_EQ(leido->Alto(), 6);
  EXPECT_EQ(leido->LeePixel(0, 0), RGB(2, 0, 0));
  std::filesystem::remove(fichero);
}

struct CasoProporcional {
  const char *nombre;
  int32_t w, h;  // bitmap
  RECT marco;    // left, top, right, bottom (page: y up)
  RECT esperado; // the rectangle the picture takes
};

class BitmapProporcional : public ::testing::TestWithParam<CasoProporcional> {};

TEST_P(BitmapProporcional, LlenaUnaDireccionAnclaArribaIzquierda) {
  const CasoProporcional &c = GetParam();
  MapaBits mapa(c.w, c.h);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  const RECT r =
      DibujaBitmapProporcional(dc, &mapa, c.marco.left, c.marco.top, c.marco.right, c.marco.bottom);
  EXPECT_EQ(r.left, c.esperado.left);
  EXPECT_EQ(r.top, c.esperado.top);
  EXPECT_EQ(r.right, c.esperado.right);
  EXPECT_EQ(r.bottom, c.esperado.bottom);
  ASSERT_EQ(registro.Llamadas().size(), 1u);
  const LlamadaDibujo &l = registro.Llamadas()[0];
  EXPECT_EQ(l.operacion, "TransfiereBloque");
  ASSERT_EQ(l.puntos.size(), 4u);
  EXPECT_EQ(l.puntos[0].x, c.esperado.left);
  EXPECT_EQ(l.puntos[0].y, c.esperado.top);
  EXPECT_EQ(l.puntos[1].x, c.esperado.right);
  EXPECT_EQ(l.puntos[1].y, c.esperado.bottom);
  // The whole bitmap is the source.
  EXPECT_EQ(l.puntos[2].x, 0);
  EXPECT_EQ(l.puntos[2].y, 0);
  EXPECT_EQ(l.puntos[3].x, c.w);
  EXPECT_EQ(l.puntos[3].y, c.h);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BitmapProporcional,
    ::testing::Values(
        // 2560 x 1030 frame, f = 0.402 < p = 0.529: the height stays, r = 180 + 1030 / 0.5288.
        CasoProporcional{"MarcoMasAncho", 2500, 1322, {180, -420, 2740, -1450}, {180, -420, 2127, -1450}},
        // A frame relatively taller than the picture keeps the width; the picture extends
        // downwards (y up on a page) from the top.
        CasoProporcional{"MarcoMasAlto", 2500, 1322, {180, -420, 1180, -1450}, {180, -420, 1180, -948}},
        // The same on a y-down bitmap context.
        CasoProporcional{"MarcoMasAltoYHaciaAbajo", 200, 100, {10, 10, 110, 210}, {10, 10, 110, 60}},
        // Equal proportions fill the frame.
        CasoProporcional{"MismasProporciones", 200, 100, {0, 0, 400, -200}, {0, 0, 400, -200}}),
    [](const ::testing::TestParamInfo<CasoProporcional> &i) { return std::string(i.param.nombre); });

TEST(BitmapProporcional, SinBitmapOSinMarcoNoDibujaNada) {
  MapaBits mapa(20, 10);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  const RECT nada = DibujaBitmapProporcional(dc, nullptr, 0, 0, 100, -100);
  EXPECT_EQ(nada.right - nada.left, 0);
  (void)DibujaBitmapProporcional(dc, &mapa, 0, 0, 0, -100);    // no width
  (void)DibujaBitmapProporcional(dc, &mapa, 0, -50, 100, -50); // no height
  (void)DibujaGraficoProporcional(dc, nullptr, RECT{0, 0, 400, -200}, true);
  EXPECT_TRUE(registro.Llamadas().empty());
}

TEST(GraficoProporcional, CentradoDejaElMismoMargenACadaLado) {
  MapaBits logo(64, 64); // square
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  // A 40 x 20 mm rectangle in 0.1 mm: a 20 x 20 mm logo with 10 mm free each side.
  const RECT centrado = DibujaGraficoProporcional(dc, &logo, RECT{1000, -500, 1400, -700}, true);
  EXPECT_EQ(centrado.left, 1100);
  EXPECT_EQ(centrado.right, 1300);
  EXPECT_EQ(centrado.top, -500);
  EXPECT_EQ(centrado.bottom, -700);
  // A tall rectangle centres vertically.
  const RECT vertical = DibujaGraficoProporcional(dc, &logo, RECT{0, 0, 200, -400}, true);
  EXPECT_EQ(vertical.left, 0);
  EXPECT_EQ(vertical.right, 200);
  EXPECT_EQ(vertical.top, -100);
  EXPECT_EQ(vertical.bottom, -300);
  // Without the flag it stays at the top-left corner.
  const RECT arriba = DibujaGraficoProporcional(dc, &logo, RECT{1000, -500, 1400, -700}, false);
  EXPECT_EQ(arriba.left, 1000);
  EXPECT_EQ(arriba.right, 1200);
  EXPECT_EQ(registro.Llamadas().size(), 3u);
}

// The rows are read straight from the bitmap: the JPEG is byte for byte the one made from the
// pixels as LeePixel gives them, for a 32-bit and a 5-5-5 bitmap whose every pixel differs.
TEST(ConvierteBitmapEnJpeg, FilasIgualesAPixelPorPixel) {
  for (int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    auto mapa = std::make_unique<MapaBits>(37, 23, bits);
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 37; ++x)
        mapa->EscribePixel(x, y,
                           RGB(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11),
                               static_cast<uint8_t>(x ^ (y * 3))));
    std::vector<uint32_t> pixeles;
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 37; ++x) {
        const COLORREF c = mapa->LeePixel(x, y);
        pixeles.push_back(0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | ((c >> 16) & 0xFFu));
      }
    ImagenJPEG esperada;
    ASSERT_TRUE(CodificaPixelesEnJPEG(pixeles.data(), 37, 23, esperada));
    const auto jpeg = ConvierteBitmapEnJpeg(std::move(mapa));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_TRUE(jpeg->datos == esperada.datos);
  }
}

TEST(ConvierteBitmapEnJpeg, MismoTamannoYColores) {
  EXPECT_EQ(ConvierteBitmapEnJpeg(nullptr), nullptr);
  auto mapa = std::make_unique<MapaBits>(40, 24);
  mapa->Rellena(RGB(255, 255, 255));
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 20; ++x) mapa->EscribePixel(x, y, RGB(0, 0, 255)); // left half blue
  const auto jpeg = ConvierteBitmapEnJpeg(std::move(mapa));
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->ancho, 40);
  EXPECT_EQ(jpeg->alto, 24);
  ASSERT_GT(jpeg->datos.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(jpeg->datos[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(jpeg->datos[1]), 0xD8);
  // Decoded back, the blue half stays blue and the white half white (red and blue not swapped).
  const std::filesystem::path f = std::filesystem::path(::testing::TempDir()) / "conversion_prueba.jpg";
  {
    std::ofstream o(f, std::ios::binary);
    o << jpeg->datos;
  }
  const auto leido = MapaBits::CargaFichero(f);
  std::filesystem::remove(f);
  ASSERT_NE(leido, nullptr);
  const COLORREF azul = leido->LeePixel(5, 12), blanco = leido->LeePixel(35, 12);
  EXPECT_GT((azul >> 16) & 0xFF, 200u);
  EXPECT_LT(azul & 0xFF, 60u);
  EXPECT_GT(blanco & 0xFF, 200u);
  EXPECT_GT((blanco >> 16) & 0xFF, 200u);
}

} // namespace
