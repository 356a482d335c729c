/*
 * Checks drawing by reading pixels back from bitmaps in memory: lines and shapes, mix modes,
 * regions and clipping, mapping modes, saved state, text and block copies. Each bitmap hands out
 * its own device context through Contexto(), and what is drawn there lands in that bitmap. Pens,
 * brushes, fonts and modes stay selected until changed, so the order of calls within a test
 * matters. Most bitmaps are filled with white first, since a new one is black and would hide the
 * default black pen.
 */
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
constexpr COLORREF kBlanco = RGB(255, 255, 255);
constexpr COLORREF kNegro = RGB(0, 0, 0);
constexpr COLORREF kRojo = RGB(255, 0, 0);

// Copies row by row through Fila, at four bytes a pixel, so two bitmaps of one size can be
// compared whole, alpha included.
std::vector<uint8_t> CopiaBits(const MapaBits &m) {
  std::vector<uint8_t> v;
  for (int y = 0; y < m.Alto(); ++y) v.insert(v.end(), m.Fila(y), m.Fila(y) + 4 * m.Ancho());
  return v;
}

// A bitmap whose every pixel differs, so that a wrong pixel anywhere shows.
void PintaDegradado(MapaBits &m) {
  // The casts wrap past 255, so x = 40 gives 280 and is stored as 24. As 7 and 5 are odd, neither
  // product repeats within 256 columns or rows.
  for (int y = 0; y < m.Alto(); ++y)
    for (int x = 0; x < m.Ancho(); ++x)
      m.EscribePixel(
          x, y, RGB(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y)));
}

int CuentaPixeles(const MapaBits &m, COLORREF color) {
  int n = 0;
  for (int y = 0; y < m.Alto(); ++y)
    for (int x = 0; x < m.Ancho(); ++x) n += m.LeePixel(x, y) == color;
  return n;
}
} // namespace

TEST(ContextoDispositivo, XorDibujadoDosVecesRestauraLaImagen) {
  MapaBits mapa(64, 48);
  PintaDegradado(mapa);
  const auto original = CopiaBits(mapa);
  ContextoDispositivo &dc = mapa.Contexto();
  dc.PonModoMezcla(R2_XORPEN);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, PALETTERGB(200, 120, 40)));
  dc.SeleccionaBrocha(CreaBrochaSolida(RGB(17, 99, 201)));
  const POINT estrella[] = {{10, 40}, {30, 2}, {50, 40}, {2, 15}, {60, 15}};
  auto dibuja = [&] {
    dc.MueveA(1, 1);
    dc.LineaA(60, 30);
    dc.Rectangulo(5, 5, 25, 20);
    dc.Elipse(20, 10, 50, 40);
    dc.Poligono(estrella, 5);
    dc.SeleccionaPluma(CreaPluma(PS_SOLID, 3, RGB(1, 2, 3)));
    dc.Polilinea(estrella, 5);
    // Puts the thin pen back so that the second run starts from the same state as the first. With
    // the wide pen left in place, the first figures would differ between runs and would not cancel
    // out.
    dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, PALETTERGB(200, 120, 40)));
  };
  dibuja();
  const auto intermedia = CopiaBits(mapa);
  EXPECT_NE(intermedia, original);
  // The fourth byte of each pixel is alpha, which the XOR mix has to leave at 0xFF.
  for (size_t i = 3; i < intermedia.size(); i += 4)
    ASSERT_EQ(intermedia[i], 0xFF) << "alpha changed at byte " << i;
  // A pixel under the line alone: the colour bits are flipped, nothing else.
  const COLORREF antes =
      RGB(static_cast<uint8_t>(2 * 7), static_cast<uint8_t>(1 * 5), static_cast<uint8_t>(2 ^ 1));
  // The pixel starts as RGB(14, 5, 3) and becomes RGB(198, 125, 43). The palette flag that
  // PALETTERGB adds to the pen's colour has no part in the result.
  EXPECT_EQ(mapa.LeePixel(2, 1), antes ^ RGB(200, 120, 40));
  dibuja();
  EXPECT_EQ(CopiaBits(mapa), original);
}

TEST(ContextoDispositivo, LineaDejaFueraSuUltimoPixel) {
  struct Caso {
    POINT desde, hasta, ultimoDibujado;
  };
  // Leaving out the end point lets joined segments share a corner without drawing it twice, which
  // under an XOR mix would erase it.
  const Caso casos[] = {
      {{2, 2}, {8, 2}, {7, 2}}, // horizontal
      {{8, 2}, {2, 2}, {3, 2}}, // right to left
      {{3, 1}, {3, 9}, {3, 8}}, // vertical
      {{0, 0}, {5, 5}, {4, 4}}, // diagonal
  };
  for (const Caso &c : casos) {
    MapaBits mapa(12, 12);
    mapa.Rellena(kBlanco);
    ContextoDispositivo &dc = mapa.Contexto();
    dc.MueveA(c.desde.x, c.desde.y);
    dc.LineaA(c.hasta.x, c.hasta.y);
    EXPECT_EQ(mapa.LeePixel(c.desde.x, c.desde.y), kNegro);
    EXPECT_EQ(mapa.LeePixel(c.ultimoDibujado.x, c.ultimoDibujado.y), kNegro);
    EXPECT_EQ(mapa.LeePixel(c.hasta.x, c.hasta.y), kBlanco) << c.hasta.x << "," << c.hasta.y;
    // The position still moves to the point left undrawn, so a following LineaA starts there and
    // paints it.
    EXPECT_EQ(dc.ObtenPosicion(), c.hasta);
  }
}

TEST(ContextoDispositivo, RectanguloYElipseDejanFueraDerechaYAbajo) {
  MapaBits mapa(20, 20);
  mapa.Rellena(kBlanco);
  ContextoDispositivo &dc = mapa.Contexto();
  dc.SeleccionaBrocha(CreaBrochaSolida(kRojo));
  // The box covers columns 2 to 7 and rows 2 to 5. The border is black because no pen was
  // selected, and the brush fills what lies within it.
  dc.Rectangulo(2, 2, 8, 6);
  EXPECT_EQ(mapa.LeePixel(2, 2), kNegro);
  EXPECT_EQ(mapa.LeePixel(7, 5), kNegro);
  EXPECT_EQ(mapa.LeePixel(4, 4), kRojo);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(mapa.LeePixel(8, y), kBlanco) << y;
  for (int x = 0; x < 10; ++x) EXPECT_EQ(mapa.LeePixel(x, 6), kBlanco) << x;

  MapaBits elipse(20, 20);
  elipse.Rellena(kBlanco);
  elipse.Contexto().Elipse(0, 0, 10, 8);
  // The ellipse has to reach the last column and row of its box, 9 and 7; without these flags one
  // drawn too small would pass as well.
  bool enColumna9 = false, enFila7 = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      bool dibujado = elipse.LeePixel(x, y) != kBlanco;
      if (x >= 10 || y >= 8) {
        EXPECT_FALSE(dibujado) << x << "," << y;
      }
      enColumna9 |= dibujado && x == 9;
      enFila7 |= dibujado && y == 7;
    }
  EXPECT_TRUE(enColumna9);
  EXPECT_TRUE(enFila7);

  // Without a pen, a filled rectangle is one pixel smaller.
  MapaBits sinPluma(20, 20);
  sinPluma.Rellena(kBlanco);
  sinPluma.Contexto().SeleccionaPluma(CreaPluma(PS_NULL, 0, 0));
  sinPluma.Contexto().SeleccionaBrocha(CreaBrochaSolida(kRojo));
  sinPluma.Contexto().Rectangulo(0, 0, 10, 10);
  // The box is 10 by 10, and without a pen the fill loses one more column and row: 9 * 9 = 81.
  EXPECT_EQ(CuentaPixeles(sinPluma, kRojo), 81);
}

TEST(ContextoDispositivo, PoligonoQueSeCruzaRellenaAlternoOEnvolvente) {
  // A five-pointed star drawn in one stroke: its centre is inside twice.
  const POINT estrella[] = {{50, 5}, {79, 95}, {2, 39}, {98, 39}, {21, 95}};
  struct Caso {
    int modo;
    COLORREF centro;
  };
  // The outline winds twice around the centre. ALTERNATE fills where the number of crossings is
  // odd, so 2 leaves a hole; WINDING fills wherever the turns do not add up to zero.
  for (const Caso &c : {Caso{ALTERNATE, kBlanco}, Caso{WINDING, kRojo}}) {
    MapaBits mapa(100, 100);
    mapa.Rellena(kBlanco);
    ContextoDispositivo &dc = mapa.Contexto();
    dc.SeleccionaPluma(CreaPluma(PS_NULL, 0, 0));
    dc.SeleccionaBrocha(CreaBrochaSolida(kRojo));
    dc.PonModoRellenoPoligono(c.modo);
    dc.Poligono(estrella, 5);
    EXPECT_EQ(mapa.LeePixel(50, 55), c.centro) << c.modo;
    EXPECT_EQ(mapa.LeePixel(50, 20), kRojo) << c.modo; // a point of the star
    EXPECT_EQ(mapa.LeePixel(5, 90), kBlanco) << c.modo;
  }
}

TEST(ContextoDispositivo, RegionEnmarcadaYRecorte) {
  MapaBits mapa(60, 60);
  mapa.Rellena(kBlanco);
  ContextoDispositivo &dc = mapa.Contexto();
  const Region cuadro = Region::Rectangulo(10, 10, 30, 30);
  // The vertical sides are 2 wide and the horizontal ones 3 high, all within the region: columns
  // 10, 11, 28 and 29, and rows 10 to 12 and 27 to 29. The probes sit on both sides of each limit.
  dc.EnmarcaRegion(cuadro, CreaBrochaSolida(kRojo), 2, 3);
  struct Sonda {
    int x, y;
    COLORREF esperado;
  };
  const Sonda sondas[] = {{10, 15, kRojo},   {11, 15, kRojo},   {12, 15, kBlanco}, {29, 15, kRojo},
                          {28, 15, kRojo},   {27, 15, kBlanco}, {15, 10, kRojo},   {15, 12, kRojo},
                          {15, 13, kBlanco}, {15, 29, kRojo},   {15, 26, kBlanco}, {9, 15, kBlanco},
                          {30, 15, kBlanco}, {15, 30, kBlanco}, {20, 20, kBlanco}};
  for (const Sonda &s : sondas) EXPECT_EQ(mapa.LeePixel(s.x, s.y), s.esperado) << s.x << "," << s.y;

  // A clip region keeps a fill inside it; removing it frees the whole bitmap again.
  const POINT triangulo[] = {{40, 40}, {59, 40}, {40, 59}};
  // (58, 58) is inside the triangle's bounding box but beyond its slanted side, so a clip that
  // used only the box would be caught.
  Region clip = Region::Poligono(triangulo, 3);
  EXPECT_TRUE(clip.ContienePunto(41, 41));
  EXPECT_FALSE(clip.ContienePunto(58, 58));
  EXPECT_EQ(dc.SeleccionaRecorte(&clip), COMPLEXREGION);
  dc.RellenaRectangulo(RECT{0, 0, 60, 60}, CreaBrochaSolida(kNegro));
  EXPECT_EQ(mapa.LeePixel(41, 41), kNegro);
  EXPECT_EQ(mapa.LeePixel(58, 58), kBlanco);
  EXPECT_EQ(mapa.LeePixel(20, 20), kBlanco);
  EXPECT_EQ(dc.SeleccionaRecorte(nullptr), NULLREGION);
  // The clipped fill left this pixel white; that it can be written now shows the clip is gone.
  dc.PonPixel(20, 20, kNegro);
  EXPECT_EQ(mapa.LeePixel(20, 20), kNegro);
}

TEST(ContextoDispositivo, CombinacionDeRegiones) {
  Region a = Region::Rectangulo(0, 0, 10, 10);
  Region b = Region::Rectangulo(20, 0, 30, 10);
  Region suma;
  // The gap between the two squares keeps their union from being one rectangle, hence the complex
  // kind. They share no pixel, so RGN_AND further down gives an empty region.
  EXPECT_EQ(suma.Combina(a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(suma.ContienePunto(25, 5));
  EXPECT_FALSE(suma.ContienePunto(15, 5));
  Region comun;
  EXPECT_EQ(comun.Combina(a, b, RGN_AND), NULLREGION);
  EXPECT_TRUE(comun.EstaVacia());
  // An unknown mode is reported by the return value and not by an exception.
  EXPECT_EQ(comun.Combina(a, a, 99), ERROR_REGION);
  EXPECT_EQ(Region::Poligono(nullptr, 0).Tipo(), NULLREGION);
}

TEST(ContextoDispositivo, ModosDeMapeo) {
  MapaBits mapa(200, 200); // 96 pixels per inch
  ContextoDispositivo &dc = mapa.Contexto();
  // Setting a mode returns the one before it, here the default of a new context.
  EXPECT_EQ(dc.PonModoMapeo(MM_LOMETRIC), MM_TEXT);
  // A unit is a tenth of a millimetre, so 254 units are one inch, or 96 pixels. The y axis points
  // up in this mode, so -254 lands 96 pixels down.
  EXPECT_EQ(dc.LogicoADispositivo({254, -254}), (POINT{96, 96}));
  EXPECT_EQ(dc.DispositivoALogico({96, 96}), (POINT{254, -254}));

  dc.PonModoMapeo(MM_ANISOTROPIC);
  dc.PonExtensionVentana(1000, 500);
  dc.PonExtensionVista(100, -100);
  dc.PonOrigenVista(10, 150);
  // x is 500 * 100 / 1000 + 10 = 60 and y is 250 * -100 / 500 + 150 = 100; the negative extent
  // turns the axis round and the origin is added last.
  EXPECT_EQ(dc.LogicoADispositivo({500, 250}), (POINT{60, 100}));

  dc.PonModoMapeo(MM_ISOTROPIC);
  dc.PonExtensionVentana(1000, 500);
  // The window extent is set first because the adjustment needs it. The x scale is 100 / 1000 =
  // 0.1 and y would have 0.2, so the y extent shrinks to 500 * 0.1 = 50 and keeps its sign.
  dc.PonExtensionVista(100, -100); // the y scale shrinks to the x scale
  EXPECT_EQ(dc.ObtenExtensionVista(), (SIZE{100, -50}));
  POINT puntos[] = {{0, 0}, {1000, 500}};
  // The origin (10, 150) set earlier outlived the change of mode and would shift the points.
  dc.PonOrigenVista(0, 0);
  dc.PasaLogicoADispositivo(puntos, 2);
  EXPECT_EQ(puntos[1], (POINT{100, -50}));
  dc.PasaDispositivoALogico(puntos, 2);
  EXPECT_EQ(puntos[1], (POINT{1000, 500}));

  // An unknown mode returns 0 and leaves the current one in force.
  EXPECT_EQ(dc.PonModoMapeo(42), 0);
  EXPECT_EQ(dc.ObtenModoMapeo(), MM_ISOTROPIC);
}

TEST(ContextoDispositivo, GuardaYRestauraTodoElEstado) {
  MapaBits mapa(10, 10);
  ContextoDispositivo &dc = mapa.Contexto();
  const int nivel = dc.GuardaEstado();
  EXPECT_EQ(nivel, 1);
  dc.PonModoMapeo(MM_LOMETRIC);
  dc.SeleccionaPluma(CreaPluma(PS_DASH, 0, kRojo));
  dc.PonColorTexto(kRojo);
  dc.PonModoMezcla(R2_XORPEN);
  Region r = Region::Rectangulo(0, 0, 2, 2);
  dc.SeleccionaRecorte(&r);
  // The second save holds the red text colour, which the white set next must not disturb.
  dc.GuardaEstado();
  dc.PonColorTexto(kBlanco);
  // -1 goes back to the latest save, whereas a positive number names a level. Restoring a level
  // also drops it, so level 1 can be used once.
  EXPECT_TRUE(dc.RestauraEstado(-1));
  EXPECT_EQ(dc.ObtenColorTexto(), kRojo);
  EXPECT_TRUE(dc.RestauraEstado(nivel));
  EXPECT_EQ(dc.ObtenModoMapeo(), MM_TEXT);
  EXPECT_EQ(dc.ObtenPluma(), Pluma{});
  EXPECT_EQ(dc.ObtenModoMezcla(), R2_COPYPEN);
  EXPECT_FALSE(dc.HayRecorte());
  EXPECT_FALSE(dc.RestauraEstado(1)); // nothing saved any more
}

TEST(ContextoDispositivo, FuentesConLaReglaDeAltura) {
  MapaBits mapa(10, 10);
  ContextoDispositivo &dc = mapa.Contexto();
  Fuente f;
  f.cara = "Arial";
  f.alto = -40; // character height
  dc.SeleccionaFuente(f);
  MetricaTexto caracter = dc.ObtenMetricaTexto();
  EXPECT_GT(caracter.alto, 40);
  // A negative height leaves out the internal leading, so the cell comes out taller than 40 by
  // just that leading.
  EXPECT_EQ(caracter.alto - caracter.interlineadoInterno, 40);
  f.alto = 40; // cell height
  dc.SeleccionaFuente(f);
  MetricaTexto celda = dc.ObtenMetricaTexto();
  // A positive height has to include the leading; fitting the font to it involves rounding, hence
  // the tolerance of one pixel.
  EXPECT_NEAR(celda.alto, 40, 1);
  EXPECT_EQ(celda.alto, celda.ascendente + celda.descendente);

  const SIZE corto = dc.ObtenExtensionTexto("ab");
  const SIZE largo = dc.ObtenExtensionTexto("ab ab");
  EXPECT_GT(largo.cx, corto.cx);
  EXPECT_EQ(largo.cy, celda.alto);
  // The 30 extra pixels are shared among one break character, and "ab ab" has one space, so the
  // text grows by all 30. The setting stays in the context until it is cleared with zeros.
  dc.PonJustificacionTexto(30, 1);
  EXPECT_EQ(dc.ObtenExtensionTexto("ab ab").cx, largo.cx + 30);
  dc.PonJustificacionTexto(0, 0);
  EXPECT_EQ(dc.ObtenExtensionTexto("ab ab").cx, largo.cx);

  f.peso = FW_BOLD;
  dc.SeleccionaFuente(f);
  EXPECT_GT(dc.ObtenExtensionTexto("mmmm").cx, 0);
  EXPECT_EQ(dc.ObtenMetricaTexto().peso, FW_BOLD);
}

TEST(ContextoDispositivo, CarasInstaladasYLetrasSimbolo) {
  // The answers name the fonts that stand in for the requested ones, so these checks depend on the
  // Liberation and DejaVu families being installed.
  EXPECT_EQ(ObtenCaraInstalada("ARIAL"), "Liberation Sans");
  EXPECT_EQ(ObtenCaraInstalada("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(ObtenCaraInstalada("Verdana"), "DejaVu Sans");
  EXPECT_EQ(ObtenCaraInstalada("MS Sans Serif"), "DejaVu Sans");
  // Letters turn into the Greek ones that the Symbol font shows in their place, while the space
  // and the digit pass unchanged.
  EXPECT_EQ(TraduceTextoSimbolos("gab 1"), "γαβ 1");
  Fuente simbolo;
  simbolo.cara = "Symbol";
  EXPECT_TRUE(EsFuenteSimbolos(simbolo));
}

TEST(ContextoDispositivo, AlineacionDelTexto) {
  struct Caso {
    uint32_t alineacion;
    bool aLaIzquierda; // ink left of x
    bool aLaDerecha;
    bool arriba; // ink above y
    bool abajo;
  };
  const Caso casos[] = {
      {TA_LEFT | TA_TOP, false, true, false, true},
      {TA_RIGHT | TA_TOP, true, false, false, true},
      {TA_CENTER | TA_BASELINE, true, true, true, false},
      {TA_LEFT | TA_BOTTOM, false, true, true, false},
  };
  for (const Caso &c : casos) {
    MapaBits mapa(200, 100);
    mapa.Rellena(kBlanco);
    ContextoDispositivo &dc = mapa.Contexto();
    Fuente f;
    f.alto = -20;
    dc.SeleccionaFuente(f);
    dc.PonModoFondo(TRANSPARENT);
    dc.PonAlineacionTexto(c.alineacion);
    // H has no part below the baseline, so with TA_BASELINE no ink may fall under y.
    dc.DibujaTexto(100, 50, "HHHH");
    bool izquierda = false, derecha = false, arriba = false, abajo = false;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (mapa.LeePixel(x, y) == kNegro) {
          // Columns 99 to 101 and rows 49 to 51 count for neither side, which leaves room for ink
          // that touches the reference point.
          izquierda |= x < 99;
          derecha |= x > 101;
          arriba |= y < 49;
          abajo |= y > 51;
        }
    EXPECT_EQ(izquierda, c.aLaIzquierda) << c.alineacion;
    EXPECT_EQ(derecha, c.aLaDerecha) << c.alineacion;
    EXPECT_EQ(arriba, c.arriba) << c.alineacion;
    EXPECT_EQ(abajo, c.abajo) << c.alineacion;
  }
}

TEST(ContextoDispositivo, TextoOpacoPintaElFondoDeLaCelda) {
  MapaBits mapa(100, 40);
  mapa.Rellena(kBlanco);
  ContextoDispositivo &dc = mapa.Contexto();
  Fuente f;
  f.alto = 20;
  dc.SeleccionaFuente(f);
  // No background mode is set here, so this relies on a new context being opaque.
  dc.PonColorFondo(kRojo);
  dc.DibujaTexto(0, 0, "ab");
  const SIZE s = dc.ObtenExtensionTexto("ab");
  EXPECT_EQ(mapa.LeePixel(0, 0), kRojo);
  // The background stops with the measured text: two pixels beyond its width or height the bitmap
  // is still white.
  EXPECT_EQ(mapa.LeePixel(s.cx + 2, 2), kBlanco);
  EXPECT_EQ(mapa.LeePixel(1, s.cy + 2), kBlanco);
}

TEST(ContextoDispositivo, TransferenciaYEstiradoDeBloques) {
  MapaBits fuente(4, 4);
  PintaDegradado(fuente);
  MapaBits destino(16, 16);
  destino.Rellena(kBlanco);
  ContextoDispositivo &dc = destino.Contexto();
  // Four pixels from 1 reach as far as 4, so (5, 5) has to stay white.
  EXPECT_TRUE(dc.TransfiereBloque(1, 1, 4, 4, fuente.Contexto(), 0, 0, SRCCOPY));
  EXPECT_EQ(destino.LeePixel(1, 1), fuente.LeePixel(0, 0));
  EXPECT_EQ(destino.LeePixel(4, 4), fuente.LeePixel(3, 3));
  EXPECT_EQ(destino.LeePixel(5, 5), kBlanco);
  // Doubling the size turns each source pixel into a 2 by 2 square: (8, 8) and (9, 9) both come
  // from (0, 0), and (15, 15) from (3, 3).
  EXPECT_TRUE(dc.EstiraBloque(8, 8, 8, 8, fuente.Contexto(), 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(destino.LeePixel(8, 8), fuente.LeePixel(0, 0));
  EXPECT_EQ(destino.LeePixel(9, 9), fuente.LeePixel(0, 0));
  EXPECT_EQ(destino.LeePixel(15, 15), fuente.LeePixel(3, 3));
  // SRCINVERT twice restores.
  const auto antes = CopiaBits(destino);
  dc.TransfiereBloque(0, 0, 4, 4, fuente.Contexto(), 0, 0, SRCINVERT);
  EXPECT_NE(CopiaBits(destino), antes);
  dc.TransfiereBloque(0, 0, 4, 4, fuente.Contexto(), 0, 0, SRCINVERT);
  EXPECT_EQ(CopiaBits(destino), antes);

  // A memory context draws into whichever bitmap is selected into it.
  auto memoria = dc.CreaContextoCompatible();
  // Selecting returns the bitmap selected before, null at first and &fuente when it is let go. The
  // context works on the caller's bitmap and not on a copy, as the red pixel shows.
  EXPECT_EQ(memoria->SeleccionaMapaBits(&fuente), nullptr);
  memoria->PonPixel(0, 0, kRojo);
  EXPECT_EQ(fuente.LeePixel(0, 0), kRojo);
  EXPECT_EQ(memoria->SeleccionaMapaBits(nullptr), &fuente);
}

TEST(ContextoDispositivo, PixelesYMapaDe16Bits) {
  MapaBits mapa(4, 4);
  EXPECT_EQ(mapa.LeePixel(0, 0), kNegro); // a new bitmap is black
  // The colour returned is the one stored, without the palette flag, so it can be compared with a
  // plain RGB.
  EXPECT_EQ(mapa.Contexto().PonPixel(1, 2, PALETTERGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(mapa.Contexto().ObtenPixel(1, 2), RGB(10, 20, 30));
  // Outside the bitmap nothing is written and the result is a value that no RGB colour can have,
  // as its top byte is not zero.
  EXPECT_EQ(mapa.Contexto().PonPixel(4, 0, kRojo), 0xFFFFFFFFu);
  EXPECT_EQ(mapa.LeePixel(4, 0), 0xFFFFFFFFu);
  EXPECT_EQ(mapa.LeePixel(0, -1), 0xFFFFFFFFu);
  MapaBits corto(2, 2, 16);
  corto.EscribePixel(0, 0, RGB(0xFF, 0x0F, 0x88));
  // At 16 bits each channel keeps its upper five bits: 0xFF becomes 0xF8, 0x0F becomes 0x08, and
  // 0x88 has nothing to lose.
  EXPECT_EQ(corto.LeePixel(0, 0), RGB(0xF8, 0x08, 0x88));
}

// Where no clip cuts a figure's box, one-pixel lines set their pixels straight into the bitmap and
// rectangles like the one before reuse its mask; under a clip region that cuts the box the figure
// has a mask of its own drawn by the painter. A clip that covers the whole bitmap in thin bands
// (so that it cuts every box) must leave the very same pixels, for solid
// and dashed pens, an opaque background in the gaps, the XOR mix, thin and wide pens, and figures
// partly outside the bitmap.
TEST(ContextoDispositivo, ContornosFinosIgualesConYSinRecorte) {
  const POINT estrella[] = {{10, 40}, {30, 2}, {50, 40}, {2, 15}, {60, 15}};
  const POINT fuera[] = {{-20, 30}, {40, -15}, {90, 70}, {30, 47}};
  // Draws one fixed series of figures with or without the clip. It repaints the gradient first, so
  // both bitmaps start alike and a difference at the end can come only from the way of drawing.
  auto dibuja = [&](MapaBits &mapa, bool recorte) {
    PintaDegradado(mapa);
    ContextoDispositivo &dc = mapa.Contexto();
    // The whole bitmap in bands one pixel high of two widths: every figure's box crosses bands.
    Region todo;
    for (int y = 0; y < mapa.Alto(); ++y) {
      // Widths alternate between 64 and 65 because bands of equal width would join into one
      // rectangle, which cuts no box. The extra column lies outside the bitmap, so the clip hides
      // no pixel.
      const Region banda = Region::Rectangulo(0, y, mapa.Ancho() + y % 2, y + 1);
      (void)todo.Combina(todo, banda, RGN_OR); // the kind of the growing region is not needed
    }
    if (recorte) {
      // A failure here leaves the lambda only; the test goes on to the comparisons.
      ASSERT_EQ(dc.SeleccionaRecorte(&todo), COMPLEXREGION);
    }
    for (int mezcla : {R2_COPYPEN, R2_XORPEN}) {
      dc.PonModoMezcla(mezcla);
      for (int estilo : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOTDOT}) {
        // The colour and several coordinates change with the style, so a figure does not simply
        // repaint the one drawn with the style before.
        dc.SeleccionaPluma(CreaPluma(estilo, 0, RGB(200, 120, 40 + estilo)));
        dc.SeleccionaBrocha(CreaBrochaSolida(RGB(17, 99, 201)));
        (void)dc.PonModoFondo(estilo == PS_DOT ? OPAQUE : TRANSPARENT); // the previous mode is not needed
        (void)dc.PonColorFondo(RGB(5, 250, 9));
        dc.MueveA(1 + estilo, 1);
        dc.LineaA(60, 30 + estilo);
        dc.Rectangulo(5 + estilo, 5, 25, 20 + estilo);
        dc.Elipse(20, 10 + estilo, 50, 40);
        dc.Poligono(estrella, 5);
        dc.Polilinea(fuera, 4);
        dc.Arco(RECT{8, 8, 40 + estilo, 44}, POINT{40, 8}, POINT{8, 30});
      }
      // Cells of a shading: rectangles of one size and state reuse one mask wherever they are, and
      // those of one colour (pen and brush alike, or no pen) whatever their colour.
      for (int ancho : {0, 2}) {
        for (int pluma : {PS_SOLID, PS_NULL}) {
          for (int k = 0; k < 12; ++k) {
            const COLORREF gris = RGB(90 + 10 * k, 90 + 10 * k, 90 + 10 * k);
            // At width 0 the pen keeps one colour while the brush changes from cell to cell; at
            // width 2 both take the same grey. So masks with two colours and with one are each
            // reused.
            dc.SeleccionaPluma(CreaPluma(pluma, ancho, ancho == 0 ? RGB(90, 90, 90 + mezcla) : gris));
            dc.SeleccionaBrocha(CreaBrochaSolida(gris));
            // Every cell is 5 by 5. The last, k = 11, spans columns 58 to 62 and still fits in the
            // 64, so the cells are whole and the two calls after the loop bring the edge cases.
            dc.Rectangulo(3 + 5 * k, 30 - k, 8 + 5 * k, 35 - k);
          }
          dc.Rectangulo(-2, 44, 3, 49); // the same size, partly outside
          dc.Rectangulo(40, 3, 41, 9);  // one pixel wide
        }
      }
    }
    (void)dc.SeleccionaRecorte(nullptr); // back to none, whatever there was
  };
  MapaBits directo(64, 48), pintor(64, 48);
  dibuja(directo, false);
  dibuja(pintor, true);
  // Makes sure the opaque gaps were drawn at all: had both ways left them out, the images would
  // still be equal.
  EXPECT_NE(CuentaPixeles(directo, RGB(5, 250, 9)), 0) << "the gaps of the dotted pen were painted";
  EXPECT_EQ(CopiaBits(directo), CopiaBits(pintor));
}
