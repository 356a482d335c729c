/*
 * Draws lines, rectangles, circles, polylines and two-tone edges in a given colour, for the most
 * part under a caller's mix mode. PlumaTemporal holds the pen and mode during a call and puts back
 * the earlier ones, so functions can be called in any order and leave the context as it was. The
 * crosses and 3D edges are composed from DibujaLineaROP, each stroke selecting and restoring for
 * itself. Under an XOR mode, repeating a call with the same arguments erases what it drew.
 */
#include "core/primitivas_rop.h"

#include <cmath>

namespace {
// Selects a pen and a mix mode for the life of the object.
class PlumaTemporal {
public:
  // Selecting returns the previous pen and mode, so the initialisers both change the context and
  // record what to restore.
  PlumaTemporal(ContextoDispositivo &dc, const Pluma &pluma, int rop)
      : dc_(dc), pluma_(dc.SeleccionaPluma(pluma)), mezcla_(dc.PonModoMezcla(rop)) {}
  ~PlumaTemporal() {
    // GDI reports a failed mode change as 0, which is not a mix mode, so there is nothing to put
    // back.
    if (mezcla_ != 0) dc_.PonModoMezcla(mezcla_);
    dc_.SeleccionaPluma(pluma_);
  }

private:
  ContextoDispositivo &dc_;
  Pluma pluma_;
  int mezcla_;
};

void Linea(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The old current position is restored, so a caller's own sequence of moves and lines is not
  // disturbed.
  POINT anterior = dc.MueveA(x1, y1);
  dc.LineaA(x2, y2);
  dc.MueveA(anterior.x, anterior.y);
}

// The high byte 2 is GDI's palette-relative marking, asking for the nearest palette match to black
// or white.
constexpr COLORREF kNegroPaleta = 0x02000000;
constexpr COLORREF kBlancoPaleta = 0x02FFFFFF;
} // namespace

void DibujaLineaROP(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color,
                    int rop) {
  // The guard needs a name: an unnamed temporary would restore the pen before the line is drawn.
  // Pen width 0 means one pixel in any map mode.
  PlumaTemporal p(dc, CreaPluma(PS_SOLID, 0, color), rop);
  Linea(dc, x1, y1, x2, y2);
}

void DibujaRectanguloROP(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         COLORREF color, int rop) {
  PlumaTemporal p(dc, CreaPluma(PS_SOLID, 0, color), rop);
  Linea(dc, x1, y1, x1, y2);
  Linea(dc, x1, y1, x2, y1);
  Linea(dc, x2, y2, x2, y1);
  Linea(dc, x2, y2, x1, y2);
}

void DibujaRectanguloRellenoROP(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                COLORREF color, int rop) {
  PlumaTemporal p(dc, CreaPluma(PS_SOLID, 0, color), rop);
  // The rectangle takes its border from the pen and its interior from the brush, so both get the
  // same colour.
  Brocha anterior = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  dc.Rectangulo(x1, y1, x2, y2);
  dc.SeleccionaBrocha(anterior);
}

void DibujaCirculoROP(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color,
                      int rop) {
  // The second point lies on the circle: centre (0, 0) and point (3, 4) give radius 5. Widening
  // before subtracting avoids integer overflow.
  const double dx = static_cast<double>(x1) - x2, dy = static_cast<double>(y1) - y2;
  const int32_t r = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
  PlumaTemporal p(dc, CreaPluma(PS_SOLID, 0, color), rop);
  // Equal start and end points make GDI draw the full ellipse.
  dc.Arco(RECT{x1 - r, y1 - r, x1 + r, y1 + r}, POINT{x1 + r, y1}, POINT{x1 + r, y1});
}

void DibujaPolilineaROP(ContextoDispositivo &dc, int n, const POINT *puntos, COLORREF color, int rop) {
  PlumaTemporal p(dc, CreaPluma(PS_SOLID, 0, color), rop);
  dc.Polilinea(puntos, n);
}

void DibujaPolilineaGrosorROP(ContextoDispositivo &dc, int n, const POINT *puntos, COLORREF color,
                              int32_t grosor, int rop) {
  PlumaTemporal p(dc, CreaPluma(PS_SOLID, grosor, color), rop);
  dc.Polilinea(puntos, n);
}

void DibujaPolilineaPlumaROP(ContextoDispositivo &dc, int n, const POINT *puntos, const Pluma &pluma,
                             int rop) {
  PlumaTemporal p(dc, pluma, rop);
  dc.Polilinea(puntos, n);
}

void DibujaSegmentoConAspas(ContextoDispositivo &dc, POINT p1, POINT p2, COLORREF color, int rop) {
  auto aspa = [&](POINT c) {
    DibujaLineaROP(dc, c.x - 4, c.y - 4, c.x + 4, c.y + 4, color, rop);
    DibujaLineaROP(dc, c.x - 4, c.y + 4, c.x + 4, c.y - 4, color, rop);
  };
  aspa(p1);
  DibujaLineaROP(dc, p1.x, p1.y, p2.x, p2.y, color, rop);
  aspa(p2);
}

void DibujaLineaHorizontal3D(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             bool negroPrimero) {
  // A sloping line draws nothing.
  if (y1 != y2) return;
  DibujaLineaROP(dc, x1, y1, x2, y2, negroPrimero ? kNegroPaleta : kBlancoPaleta, R2_COPYPEN);
  DibujaLineaROP(dc, x1, y1 + 1, x2, y2 + 1, negroPrimero ? kBlancoPaleta : kNegroPaleta, R2_COPYPEN);
}

void DibujaLineaVertical3D(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           bool negroPrimero) {
  if (x1 != x2) return;
  DibujaLineaROP(dc, x1, y1, x2, y2, negroPrimero ? kNegroPaleta : kBlancoPaleta, R2_COPYPEN);
  DibujaLineaROP(dc, x1 + 1, y1, x2 + 1, y2, negroPrimero ? kBlancoPaleta : kNegroPaleta, R2_COPYPEN);
}

void DibujaRectanguloRelleno3D(ContextoDispositivo &dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               COLORREF relleno, bool negroPrimero) {
  dc.RellenaRectangulo(RECT{x1, y1, x2, y2}, CreaBrochaSolida(relleno));
  // Each edge is two pixels thick, so the right and bottom ones start at -2 to stay inside the
  // fill: for a width of 20 they cover columns 18 and 19. Later edges overwrite earlier ones at
  // the corners.
  DibujaLineaVertical3D(dc, x1, y1, x1, y2 - 2, negroPrimero);
  DibujaLineaHorizontal3D(dc, x1, y1, x2 - 2, y1, negroPrimero);
  DibujaLineaHorizontal3D(dc, x1, y2 - 2, x2 - 2, y2 - 2, negroPrimero);
  DibujaLineaVertical3D(dc, x2 - 2, y1, x2 - 2, y2 - 2, negroPrimero);
}
