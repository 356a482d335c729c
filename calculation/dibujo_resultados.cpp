// The results drawings: grey shading of the grid cells, isolux curves with their labels, routes
// with their numbers, the fills that frame the shading, the luminaire dots and the origin cross.
// They draw on whatever context the caller gives (the window's back buffer, a report page, a
// metafile) in the pixels of the current plan's view.
#include "calculation/dibujo_resultados.h"

#include "calculation/estadisticas_recorridos.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/tabla_isolux.h"
#include "calculation/trazado_isolux.h"
#include "core/colores_editor.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/referencias_producto.h"
#include "core/primitivas_plano.h"
#include "core/vista_plano.h"
#include "platform/formato.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Passed to NivelGris as emax, so the shading scale runs from the plan's objective up to this
// value.
constexpr double kMaximoTramas = 20.0; // lux that shade white
constexpr COLORREF kColorNivelObjetivo = 0x02FF8000;
constexpr COLORREF kColorPuntoLuminaria = 0x02000080;

// Without an objective this gives 0, which NivelGris raises to 0.001 lx, so practically every lit
// cell is shaded.
double LuxObjetivoPlano() {
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  return o ? o->iluminanciaPlano : 0.0;
}

// The cell size of a grid as the look-ups see it; 0 when it has none usable.
double TamCeldaRejilla(const RejillaCalculo *rejilla, double x, double y) {
  CeldaRejilla celda{0, 0, 0, 0, 0, 0};
  ValorRejillaEnPunto(rejilla, x, y, &celda);
  // The callers stop on 0, because the painting loops advance by the cell size and would not move
  // forward with a size of zero.
  return celda.tamCelda >= 1e-7 ? celda.tamCelda : 0.0;
}

// Rows of cells from y = desde while y ≤ hasta, each across the whole width; a cell is painted
// when one of its corners has a value and its grey is not 0.
void PintaFilas(ContextoDispositivo &dc, const RejillaCalculo *g, double desde, double hasta) {
  double lim[4];
  // The limits come as left, top, right, bottom in plan metres with y upwards: lim[1] is the
  // largest y and lim[3] the smallest.
  ObtenLimitesRejilla(g, lim);
  const double xmin = lim[0], xmax = lim[2], ymin = lim[3];
  const double c = TamCeldaRejilla(g, xmin, ymin);
  if (c <= 0.0) return;
  const Plano *plano = ObtenPlanoActual();
  const double emin = LuxObjetivoPlano();
  for (double y = desde; y <= hasta;) {
    // Fallback step for a row in which the inner loop looks up no cell; otherwise the last cell of
    // the row sets the next y.
    double siguienteY = y + c;
    for (double x = xmin - c; x <= xmax + c;) {
      CeldaRejilla k{0, 0, 0, 0, c, 0};
      const double e = ValorRejillaEnPunto(g, x, y, &k);
      // The grey is worked out first, so the four corner look-ups are made only for cells bright
      // enough to paint. A corner value of -1 means the node has no value.
      const uint8_t gris = DibujoResultados::NivelGris(emin, kMaximoTramas, e);
      if (gris != 0 &&
          (ValorCeldaEnPunto(g, k.x0, k.y0) != -1.0 || ValorCeldaEnPunto(g, k.x0, k.y1) != -1.0 ||
           ValorCeldaEnPunto(g, k.x1, k.y1) != -1.0 || ValorCeldaEnPunto(g, k.x1, k.y0) != -1.0))
        DibujoResultados::RellenaCelda(dc, gris, PasaXPlanoAPantalla(plano, k.x0),
                                       PasaYPlanoAPantalla(plano, k.y0), PasaXPlanoAPantalla(plano, k.x1),
                                       PasaYPlanoAPantalla(plano, k.y1));
      // The middle of the next cell, so that the rounding of the corners never repeats one.
      x = k.x1 + c / 2;
      // With cells of 0.5 m, a cell ending at y1 = 1.5 sends the next row to y = 1.75, well inside
      // the cell from 1.5 to 2.0.
      siguienteY = k.y1 + c / 2;
    }
    y = siguienteY;
  }
}

} // namespace

// The scale jumps from 0 to 64 at emin, so the darkest shaded cell still stands out from an
// unshaded one. The test is written as !(e >= emin) so that NaN also gives 0. The logarithms are
// reached only with emin <= e < emax, so the divisor is never zero even when the objective exceeds
// emax. With emin = 1, emax = 20 and e = 5 the result is 64 + 192 · 1.609 / 2.996 = 167.1, cut to
// 167.
uint8_t DibujoResultados::NivelGris(double emin, double emax, double e) {
  if (emin < 0.001) emin = 0.001;
  if (emax < 0.002) emax = 0.002;
  if (!(e >= emin)) return 0;
  if (e >= emax) return 255;
  const double lmin = std::log(emin);
  return static_cast<uint8_t>(std::trunc(64.0 + 192.0 * (std::log(e) - lmin) / (std::log(emax) - lmin)));
}

// The byte is repeated in the three colour channels under the same high byte as the other colour
// constants here: 0xA7 becomes 0x02A7A7A7.
COLORREF DibujoResultados::ColorGrisCelda(uint8_t g) {
  return static_cast<COLORREF>(g) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(g) << 16 |
         0x02000000;
}

void DibujoResultados::RellenaCelda(ContextoDispositivo &dc, uint8_t gris, int32_t x0, int32_t y0, int32_t x1,
                                    int32_t y1) {
  const COLORREF color = ColorGrisCelda(gris);
  // Selecting returns the previous pen and brush, which are put back after the rectangle, so the
  // caller's selections survive each cell.
  const Pluma pluma = dc.SeleccionaPluma(CreaPluma(PS_SOLID, 2, color));
  const Brocha brocha = dc.SeleccionaBrocha(CreaBrochaSolida(color));
  dc.Rectangulo(x0, y0, x1, y1);
  dc.SeleccionaBrocha(brocha);
  dc.SeleccionaPluma(pluma);
}

void DibujoResultados::DibujaTramas(ContextoDispositivo &dc, const RejillaCalculo *g) {
  if (!g) return;
  double lim[4];
  ObtenLimitesRejilla(g, lim);
  const double c = TamCeldaRejilla(g, lim[0], lim[3]);
  if (c <= 0.0) return;
  // One extra cell is taken beyond the limits at both ends, as PintaFilas does in x, because a
  // cell outside them still counts when one of its corners has a value.
  PintaFilas(dc, g, lim[3] - c, lim[1] + c);
}

// Paints a band of rows, so that the shading can be done in parts. Note the order of the
// parameters: the last row comes before the first.
void DibujoResultados::DibujaTramasFilas(ContextoDispositivo &dc, int32_t hasta, int32_t desde,
                                         const RejillaCalculo *g) {
  if (!g) return;
  double lim[4];
  ObtenLimitesRejilla(g, lim);
  const double ymin = lim[3];
  const double c = TamCeldaRejilla(g, lim[0], ymin);
  if (c <= 0.0) return;
  // With ymin = 2 and c = 0.5, rows 1 to 3 run from y = 2.0 to 3.5, and a following call with
  // desde = 4 starts at 3.5, where that band ended. Row 0 is the extra row below the grid,
  // starting at 1.5.
  PintaFilas(dc, g, desde == 0 ? ymin - c : ymin + (desde - 1) * c, ymin + hasta * c);
}

void DibujoResultados::DibujaIsolux(ContextoDispositivo &dc, COLORREF color, RejillaCalculo *g, bool informe,
                                    COLORREF fondo, const ColorNivel &colorNivel) {
  if (!g || g->resultados.maximo == 0.0) return;
  TablaIsolux tabla = ObtenTablaIsolux(ObtenPlanoActual());
  if (!tabla) return;
  // The table ends at its first level that is not positive. A report without a colorNivel function
  // falls back to the single colour.
  for (int i = 0; tabla[i] > 0; ++i)
    DibujaCurvasNivel(dc, informe && colorNivel ? colorNivel(tabla[i]) : color, g, informe, fondo, tabla[i]);
  if (informe) return;
  // The objective's levels are drawn after the table's, so they stay on top where a level appears
  // in both. Levels of 0 or less are not set and are skipped.
  if (const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual())
    for (double nivel : {o->iluminanciaPlano, o->minimoRecorridos, o->iluminanciaPuntosSeguridad})
      if (nivel > 0) DibujaCurvasNivel(dc, kColorNivelObjetivo, g, false, fondo, nivel);
}

void DibujoResultados::DibujaCurvasNivel(ContextoDispositivo &dc, COLORREF color, RejillaCalculo *g,
                                         bool informe, COLORREF fondo, double nivel) {
  const Plano *plano = ObtenPlanoActual();
  dc.GuardaEstado();
  dc.SeleccionaFuente(Fuente{.alto = informe ? 24 : 12, .cara = "Arial"});
  if (!informe) dc.PonColorTexto(color);
  dc.PonColorFondo(fondo);
  if (informe) dc.PonModoFondo(TRANSPARENT);
  dc.PonAlineacionTexto(TA_BOTTOM | TA_CENTER);
  dc.PonModoMezcla(R2_COPYPEN);
  // A pen of width 0 is one pixel wide in GDI whatever the mapping of the context.
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, informe ? 3 : 0, color));
  const int32_t indice = IndiceNivelIsolux(nivel);
  // Every curve of the level is fetched, so that the next level starts from its own first.
  bool sinMemoria = false;
  while (Lista *curva = ObtenSiguienteIsolux(g, nivel)) {
    // After a failed allocation the remaining curves are still fetched but not drawn; leaving the
    // loop early would break the sequence for the next level.
    if (sinMemoria) continue;
    const int32_t n = ListaObtenNumElementos(curva);
    if (n < 2) continue;
    std::vector<POINT> pixeles;
    try {
      // Reserving here keeps the allocation inside the try, so the push_back calls below need no
      // further memory.
      pixeles.reserve(static_cast<size_t>(n) + 4);
    } catch (const std::bad_alloc &) {
      sinMemoria = true;
      continue;
    }
    for (const Punto *p : Elementos<const Punto>(curva)) {
      pixeles.push_back(POINT{PasaXPlanoAPantalla(plano, p->x), PasaYPlanoAPantalla(plano, p->y)});
    }
    dc.Polilinea(pixeles.data(), static_cast<int>(pixeles.size()));
    if (n > 4 && !informe) {
      // Neighbouring levels label their curves at the quarter and the middle in turn.
      const POINT &e = pixeles[static_cast<size_t>(indice % 2 == 1 ? n / 4 : n / 2)];
      // For a curve of 40 points the label goes at point 10 when the index is odd and at point 20
      // when it is even. The text is aligned by its bottom, so moving it down by half the 12-pixel
      // font centres it on the curve.
      dc.DibujaTexto(e.x, e.y + 6, FormateaC(" %3.2lf ", nivel));
    }
  }
  dc.RestauraEstado(-1);
}

int32_t DibujoResultados::DibujaRecorridos(ContextoDispositivo &dc) {
  Plano *plano = ObtenPlanoActual();
  dc.GuardaEstado();
  dc.SeleccionaFuente(Fuente{.alto = 16, .cara = "Verdana"});
  dc.PonColorFondo(ColorNegro);
  dc.PonAlineacionTexto(TA_BOTTOM | TA_CENTER);
  const int32_t n = CuentaRecintosTipo(plano->recintos, RECINTO_RECORRIDO);
  // Changes the shared current route, not just the drawing. The check for n is needed because
  // std::clamp is undefined when the upper bound (0) is below the lower one (1).
  if (n != 0) PonRecorridoActual(std::clamp(ObtenRecorridoActual(), 1, n));
  for (int32_t i = 1; i <= n; ++i) {
    const Recinto *r = ObtenRecintoTipo(plano->recintos, RECINTO_RECORRIDO, i);
    // A route that cannot be drawn is skipped but keeps its number, and it still counts in the
    // value returned.
    if (!r || r->numPuntos < 1 || !r->pixeles) continue;
    const COLORREF color = i == ObtenRecorridoActual() ? ColorSeleccion : ColorRecorrido;
    dc.PonColorTexto(color);
    DibujaRecinto(dc, r, color, false, R2_COPYPEN, 2);
    // The label goes at the middle vertex: index 2 of 5 points, or the first point when there are
    // fewer than 3. The 8 pixels below are half the font height, to centre the number on it.
    const PixelRecinto &p = r->pixeles[r->numPuntos < 3 ? 0 : r->numPuntos / 2];
    dc.DibujaTexto(p.x, p.y + 8, FormateaC(" %d ", static_cast<int>(i)));
  }
  dc.RestauraEstado(-1);
  return n;
}

// The areas are filled first; in the opposite order they would cover the pedestals standing inside
// them.
void DibujoResultados::DibujaRecintosFondo(ContextoDispositivo &dc) {
  DibujaRecintosTipo(dc, RECINTO_AREA, ColorNegro, true, false);
  DibujaRecintosTipo(dc, RECINTO_PEANA, ColorPedestal, true, false);
}

// Obstacles are filled, while walls are only outlined in the same colour.
void DibujoResultados::DibujaObstaculos(ContextoDispositivo &dc) {
  DibujaRecintosTipo(dc, RECINTO_OBSTACULO, ColorObstaculo, true, false);
  DibujaRecintosTipo(dc, RECINTO_PARED, ColorObstaculo, false, false);
}

void DibujoResultados::DibujaPuntosLuminarias(ContextoDispositivo &dc) {
  const Plano *plano = ObtenPlanoActual();
  for (const ProductoColocado *p : Elementos<const ProductoColocado>(plano->productos)) {
    // Products that do not take part in the calculation get no dot.
    if (EsProductoCalculable(p))
      dc.PonPixel(PasaXPlanoAPantalla(plano, p->x), PasaYPlanoAPantalla(plano, p->y), kColorPuntoLuminaria);
  }
}

// The arms reach 0.5 m to each side of the plan's (0, 0), so the cross is 1 m wide and grows and
// shrinks with the view's scale.
void DibujoResultados::DibujaOrigen(ContextoDispositivo &dc) {
  const Plano *plano = ObtenPlanoActual();
  dc.MueveA(PasaXPlanoAPantalla(plano, -0.5), PasaYPlanoAPantalla(plano, 0));
  dc.LineaA(PasaXPlanoAPantalla(plano, 0.5), PasaYPlanoAPantalla(plano, 0));
  dc.MueveA(PasaXPlanoAPantalla(plano, 0), PasaYPlanoAPantalla(plano, -0.5));
  dc.LineaA(PasaXPlanoAPantalla(plano, 0), PasaYPlanoAPantalla(plano, 0.5));
}
