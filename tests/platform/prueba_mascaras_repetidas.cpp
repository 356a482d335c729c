// The short cuts of the bitmap back end: small polygons drawn again with the same points (relative
// to their box) and state reuse their mask, rectangles of a few sizes keep one mask each, solid
// fills and level or plumb solid lines are set straight into the image. Each must leave exactly
// the pixels of the painter's own path, which a clip region that covers the whole bitmap in thin
// bands forces (it cuts every figure's box). The figures are drawn again with one thing changed at
// a time (colour, pen, fill mode, background, one point) so that a reused mask that ignores it
// shows.
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/region.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A bitmap whose every pixel differs, so that a wrong pixel anywhere shows.
void PintaDegradado(MapaBits &m) {
  for (int y = 0; y < m.Alto(); ++y)
    for (int x = 0; x < m.Ancho(); ++x)
      m.EscribePixel(
          x, y, RGB(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y)));
}

// The first pixel where two bitmaps differ, as text ("" when none).
std::string PrimeraDiferencia(const MapaBits &a, const MapaBits &b) {
  for (int y = 0; y < a.Alto(); ++y)
    for (int x = 0; x < a.Ancho(); ++x)
      if (a.LeePixel(x, y) != b.LeePixel(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

// Draws the scene on a gradient twice: straight (the short cuts) and under a clip of one-pixel
// bands that covers the bitmap (the painter's path for every figure); both must be equal.
void ComparaConPintor(int ancho, int alto, const std::function<void(ContextoDispositivo &)> &escena) {
  auto dibuja = [&](MapaBits &mapa, bool recorte) {
    PintaDegradado(mapa);
    ContextoDispositivo &dc = mapa.Contexto();
    if (recorte) {
      Region todo;
      for (int y = 0; y < mapa.Alto(); ++y) {
        const Region banda = Region::Rectangulo(0, y, mapa.Ancho() + y % 2, y + 1);
        (void)todo.Combina(todo, banda, RGN_OR); // the kind of the growing region is not needed
      }
      ASSERT_EQ(dc.SeleccionaRecorte(&todo), COMPLEXREGION);
    }
    escena(dc);
    (void)dc.SeleccionaRecorte(nullptr); // back to none, whatever there was
  };
  MapaBits directo(ancho, alto), pintor(ancho, alto);
  dibuja(directo, false);
  dibuja(pintor, true);
  EXPECT_EQ(PrimeraDiferencia(directo, pintor), "");
}

struct EstadoFigura {
  const char *nombre;
  Pluma pluma;
  Brocha brocha;
  int modoFondo = OPAQUE;
  COLORREF colorFondo = RGB(250, 250, 250);
  int relleno = ALTERNATE;
};

} // namespace

// The faces of a product, a star crossing itself, an edge-on face of three points and a figure of
// two polygons, each at three places (two inside, one partly outside) and then with one point
// moved inside the same box, in every state of the table one after the other, copied and XORed.
TEST(MascarasRepetidas, PoligonosRepetidosIgualesAlPintor) {
  const EstadoFigura estados[] = {
      {"black pen, red brush", CreaPluma(PS_SOLID, 0, RGB(0, 0, 0)), CreaBrochaSolida(RGB(255, 0, 0))},
      {"brush colour changed", CreaPluma(PS_SOLID, 0, RGB(0, 0, 0)), CreaBrochaSolida(RGB(0, 180, 0))},
      {"pen colour changed", CreaPluma(PS_SOLID, 0, RGB(0, 0, 255)), CreaBrochaSolida(RGB(0, 180, 0))},
      {"pen and brush alike", CreaPluma(PS_SOLID, 0, RGB(0, 180, 0)), CreaBrochaSolida(RGB(0, 180, 0))},
      {"wide pen", CreaPluma(PS_SOLID, 2, RGB(0, 0, 255)), CreaBrochaSolida(RGB(0, 180, 0))},
      {"dashed pen on opaque", CreaPluma(PS_DOT, 0, RGB(0, 0, 255)), CreaBrochaSolida(RGB(0, 180, 0))},
      {"other background", CreaPluma(PS_DOT, 0, RGB(0, 0, 255)), CreaBrochaSolida(RGB(0, 180, 0)), OPAQUE,
       RGB(9, 9, 9)},
      {"transparent background", CreaPluma(PS_DOT, 0, RGB(0, 0, 255)), CreaBrochaSolida(RGB(0, 180, 0)),
       TRANSPARENT},
      {"no pen", CreaPluma(PS_NULL, 0, RGB(0, 0, 255)), CreaBrochaSolida(RGB(0, 180, 0))},
      {"no brush", CreaPluma(PS_SOLID, 0, RGB(0, 0, 255)), CreaBrochaNula()},
      {"winding fill", CreaPluma(PS_SOLID, 0, RGB(0, 0, 255)), CreaBrochaSolida(RGB(0, 180, 0)), OPAQUE,
       RGB(250, 250, 250), WINDING},
  };
  const std::vector<POINT> cara = {{0, 0}, {11, 3}, {10, 7}, {-1, 4}, {0, 0}};
  const std::vector<POINT> estrella = {{10, 20}, {20, 1}, {30, 20}, {1, 8}, {39, 8}};
  const std::vector<POINT> estrellaMovida = {{10, 20}, {20, 1}, {29, 19}, {1, 8}, {39, 8}};
  const std::vector<POINT> caraVolteada = {{0, 7}, {11, 4}, {10, 0}, {-1, 3}, {0, 7}};
  const std::vector<POINT> canto = {{0, 0}, {9, 4}, {18, 8}};
  const std::vector<POINT> dos = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {4, 4}, {14, 4}, {14, 12}, {4, 12}};
  const POINT lugares[] = {{5, 5}, {50, 31}, {-6, 52}};
  for (int mezcla : {R2_COPYPEN, R2_XORPEN}) {
    SCOPED_TRACE(mezcla == R2_COPYPEN ? "copy" : "xor");
    ComparaConPintor(96, 64, [&](ContextoDispositivo &dc) {
      dc.PonModoMezcla(mezcla);
      for (const EstadoFigura &e : estados) {
        dc.SeleccionaPluma(e.pluma);
        dc.SeleccionaBrocha(e.brocha);
        dc.PonModoFondo(e.modoFondo);
        dc.PonColorFondo(e.colorFondo);
        dc.PonModoRellenoPoligono(e.relleno);
        for (const POINT &l : lugares) {
          auto mueve = [&](const std::vector<POINT> &figura) {
            std::vector<POINT> v = figura;
            for (POINT &q : v) q = POINT{q.x + l.x, q.y + l.y};
            return v;
          };
          for (const auto *figura : {&cara, &caraVolteada, &estrella, &estrellaMovida, &canto}) {
            const std::vector<POINT> v = mueve(*figura);
            dc.Poligono(v.data(), static_cast<int>(v.size()));
          }
          const std::vector<POINT> v = mueve(dos);
          const int cuentas[] = {4, 4};
          dc.PoliPoligono(v.data(), cuentas, 2);
        }
      }
    });
  }
}

// Solid fills of rectangles and regions, level and plumb lines of solid and dashed pens in both
// directions (inside, partly and far outside, of no length), and rectangles of three sizes in turn
// with their colours changing.
TEST(MascarasRepetidas, RellenosLineasRectasYRectangulosIgualesAlPintor) {
  ComparaConPintor(80, 60, [](ContextoDispositivo &dc) {
    dc.RellenaRectangulo(RECT{3, 4, 30, 20}, CreaBrochaSolida(RGB(10, 200, 30)));
    dc.RellenaRectangulo(RECT{-10, 50, 20, 70}, CreaBrochaSolida(RGB(200, 10, 30)));
    dc.RellenaRectangulo(RECT{70, 2, 95, 9}, CreaBrochaSolida(RGB(20, 20, 230)));
    dc.RellenaRectangulo(RECT{100, 100, 120, 120}, CreaBrochaSolida(RGB(1, 2, 3))); // wholly outside
    dc.RellenaRectangulo(RECT{35, 4, 60, 20}, CreaBrochaTrama(HS_CROSS, RGB(90, 0, 90)));
    const POINT contorno[] = {{40, 25}, {70, 30}, {55, 58}, {38, 45}};
    Region region = Region::Poligono(contorno, 4, ALTERNATE);
    (void)region.Combina(region, Region::Rectangulo(60, 40, 90, 48), RGN_OR); // partly outside
    dc.RellenaRegion(region, CreaBrochaSolida(RGB(240, 120, 0)));
    dc.PonModoMezcla(R2_XORPEN);
    dc.RellenaRegion(region, CreaBrochaSolida(RGB(15, 100, 200)));
    dc.PonModoMezcla(R2_COPYPEN);
    const POINT lineas[][2] = {{{2, 30}, {40, 30}},       {{40, 32}, {2, 32}},       {{10, 2}, {10, 50}},
                               {{12, 50}, {12, 2}},       {{-20, 34}, {120, 34}},    {{77, -30}, {77, 90}},
                               {{-5000, 36}, {5000, 36}}, {{79, 5000}, {79, -5000}}, {{20, 40}, {20, 40}},
                               {{5, 62}, {60, 62}},       {{82, 10}, {82, 40}},      {{30, 45}, {60, 55}}};
    for (int estilo : {PS_SOLID, PS_DASH}) {
      dc.SeleccionaPluma(CreaPluma(estilo, 0, estilo == PS_SOLID ? RGB(220, 30, 200) : RGB(0, 0, 0)));
      for (const auto &l : lineas) {
        dc.MueveA(l[0].x, l[0].y);
        dc.LineaA(l[1].x, l[1].y);
      }
    }
    const POINT quebrada[] = {{4, 55}, {30, 55}, {30, 44}, {50, 44}, {50, 44}, {50, 58}};
    dc.Polilinea(quebrada, 6);
    // Sizes in turn: as wide and higher, and the same size with and without a pen.
    for (int k = 0; k < 18; ++k) {
      const int lado = 3 + k % 3;
      const COLORREF gris = RGB(60 + 10 * k, 60 + 10 * k, 60 + 10 * k);
      dc.SeleccionaPluma(CreaPluma(k % 5 == 4 ? PS_NULL : PS_SOLID, 2, gris));
      dc.SeleccionaBrocha(CreaBrochaSolida(gris));
      dc.Rectangulo(4 * k, 22 + (k % 4), 4 * k + lado, 22 + (k % 4) + lado + 3 * (k % 2));
    }
  });
}
