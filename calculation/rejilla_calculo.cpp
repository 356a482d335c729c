/*
 * Chooses a cell size from the table, lays a node array over an extent, and reads values and
 * statistics back from it. CalculaRangoTamCeldaEnExtension comes first, because the choice of size
 * and the sizing depend on the indices it sets. Sizing then copies the table size into the grid
 * and resets the nodes. No function here raises the valid flag; they only clear or test it. The
 * look-ups share one chain, from position to index to value, and the statistics walk the cells
 * through that chain. The wrappers at the end supply the current plan's extent and objective.
 */
#include "calculation/rejilla_calculo.h"

#include "calculation/cache_isolux.h"
#include "core/config_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/redondeo.h"
#include "core/vista_plano.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

// Slot numAltura - 1 holds the grid of that height. IniciaRejillasCalculo leaves both slots filled
// or both null.
RejillaCalculo *g_rejillas[2] = {nullptr, nullptr};

// Above this the node array is not attempted: it cannot come from a usable size, and the count
// would no longer fit the 32-bit indices.
constexpr double MaxNodosDimensionables = 64.0 * 1024 * 1024;
// Sizes below this would make the divisions by tamCelda meaningless; the "no size" mark -1.0 falls
// below it too.
constexpr double TamCeldaMinimo = 1e-7;

// trunc(|a / s|) + 2 nodes along one side, in a width that cannot overflow.
double NodosLado(double longitud, double s) { return std::trunc(std::fabs(longitud / s)) + 2.0; }

// The check against the array's real length also covers an empty array, which reads as "no value"
// for every index.
int32_t ValorNodo(const RejillaCalculo *g, int32_t indice) {
  if (indice < 0 || static_cast<size_t>(indice) >= g->nodos.size()) return ValorNodoVacio;
  return g->nodos[static_cast<size_t>(indice)];
}

// Index 0 is refused before its value is read, since ObtenIndiceNodo answers 0 for points outside
// the grid.
bool EsNodoCalculado(const RejillaCalculo *g, int32_t indice) {
  return indice != 0 && ValorNodo(g, indice) != ValorNodoVacio;
}

bool TieneTamCeldaUsable(const RejillaCalculo *g) { return g->tamCelda >= TamCeldaMinimo; }

// Visits every cell of the grid once, by its centre, and calls `cuenta` with the value of each
// cell whose upper corner (x1, y1) is a computed node.
template <typename F>
void RecorreCeldas(const RejillaCalculo *g, F cuenta) {
  // Callers must check the cell size first: with an unusable one ValorRejillaEnPunto leaves the
  // record at zero and the steps have nothing to advance on. Each cell is charged to its upper
  // corner node, so a computed node counts once and count × s² is an area.
  const double s = g->tamCelda;
  CeldaRejilla celda{};
  // The walk starts one cell before the bounds and ends one after, so border cells are visited;
  // those whose upper corner lies outside are dropped by the index 0 test.
  double y = g->ymin - s;
  while (y <= g->ymax + s) {
    double x = g->xmin - s;
    while (x <= g->xmax + s) {
      const double valor = ValorRejillaEnPunto(g, x, y, &celda);
      if (EsNodoCalculado(g, ObtenIndiceNodo(g, celda.x1, celda.y1))) cuenta(valor);
      // Half a cell past the upper corner is the centre of the next cell, where rounding cannot
      // tip the point into a neighbour.
      const double siguiente = celda.x1 + s / 2;
      if (!(siguiente > x)) // far from the origin s/2 may vanish in the sum
        return;
      x = siguiente;
    }
    const double siguiente = celda.y1 + s / 2;
    if (!(siguiente > y)) return;
    y = siguiente;
  }
}

} // namespace

// --- Grid records -------------------------------------------------------------------------------

RejillaCalculo *CreaRejillaCalculo() {
  auto *g = new (std::nothrow) RejillaCalculo;
  if (!g) return nullptr;
  try {
    // While columnas and filas are 0 every look-up ends at index 0, so only the first node has to
    // say "no value"; the other zeros are not reached by position.
    g->nodos.assign(40960 / sizeof(int32_t), 0);
    g->nodos[0] = ValorNodoVacio;
  } catch (const std::bad_alloc &) {
    delete g;
    return nullptr;
  }
  g->cacheIsolux = CreaCacheIsolux();
  if (!g->cacheIsolux) {
    delete g;
    return nullptr;
  }
  return g;
}

void LiberaRejillaCalculo(RejillaCalculo *rejilla) {
  if (!rejilla) return;
  InvalidaRejilla(rejilla);
  LiberaCacheIsolux(rejilla->cacheIsolux);
  delete rejilla;
}

// The traced lines derive from the nodes, so they go together with the flag. Nodes and results
// stay in place: look-ups that do not test validity still return the old figures.
void InvalidaRejilla(RejillaCalculo *rejilla) {
  if (!rejilla) return;
  rejilla->valida = 0;
  VaciaCacheIsolux(rejilla->cacheIsolux);
}

// Exact comparison works because tamCelda is copied from the table, not computed. Moving
// indiceActual from 7 to 6 while tamCelda is still 1.0 therefore makes the grid invalid until it
// is sized again at 0.5.
bool EsRejillaValida(const RejillaCalculo *rejilla) {
  return rejilla && rejilla->valida != 0 && rejilla->indiceActual >= 0 &&
         rejilla->indiceActual < NumTamCelda && rejilla->tamCelda == TablaTamCelda[rejilla->indiceActual];
}

// --- The program's two grids -------------------------------------------------------------------

int32_t IniciaRejillasCalculo() {
  LiberaRejillasCalculo();
  g_rejillas[0] = CreaRejillaCalculo();
  g_rejillas[1] = CreaRejillaCalculo();
  // One grid without the other is of no use, so a single failure releases both.
  if (!g_rejillas[0] || !g_rejillas[1]) {
    LiberaRejillasCalculo();
    return 1;
  }
  return 0;
}

void LiberaRejillasCalculo() {
  // Taken by reference, so that the null is written into the array itself and a second call finds
  // nothing to free.
  for (RejillaCalculo *&g : g_rejillas) {
    LiberaRejillaCalculo(g);
    g = nullptr;
  }
}

RejillaCalculo *ObtenRejillaCalculo(int32_t numAltura) {
  return (numAltura == 1 || numAltura == 2) ? g_rejillas[numAltura - 1] : nullptr;
}

// Only the exact mark means absence: a second height of 0.0 m still gives 2.
int32_t CuentaAlturasCalculo(double segundaAlturaPlano) { return segundaAlturaPlano == -1.0 ? 1 : 2; }

bool SonRejillasValidasConAlturas(int32_t numAlturas) {
  if (!EsRejillaValida(g_rejillas[0])) return false;
  return numAlturas < 2 || EsRejillaValida(g_rejillas[1]);
}

// --- Cell size ---------------------------------------------------------------------------------

double ObtenTamCeldaTabla(int32_t indice) {
  return (indice >= 0 && indice < NumTamCelda) ? TablaTamCelda[indice] : -1.0;
}

// For 20 × 10 m, 0.1 gives 202 × 102 nodes, 82416 bytes, too many; 0.2 gives 102 × 52, 21216
// bytes, so index 3 is the finest. At 1.0 there are 22 × 12 = 264 nodes, at 2.5 only 10 × 6 = 60,
// so index 7 is the coarsest.
double CalculaRangoTamCeldaEnExtension(RejillaCalculo *g, double izquierda, double arriba, double derecha,
                                       double abajo) {
  if (!g) return -1.0;
  g->indiceMinimo = -1;
  g->indiceMaximo = -1;
  for (int32_t i = 0; i < NumTamCelda; ++i) {
    const double s = TablaTamCelda[i];
    const double columnas = NodosLado(derecha - izquierda, s);
    const double filas = NodosLado(arriba - abajo, s);
    const double bytes = columnas * 4.0 * filas; // NaN for a broken extent: never fits
    const bool cabe = bytes <= MaxBytesRejilla;
    // Both ends start together, so a small plan that never passes 100 nodes keeps a range of one
    // index. An extent of 0 has 2 × 2 nodes at every size and stays at index 0.
    if (g->indiceMinimo == -1 && cabe) g->indiceMinimo = g->indiceMaximo = i;
    if (columnas * filas > 100.0 && cabe) g->indiceMaximo = i;
  }
  if (g->indiceMinimo == -1) {
    g->indiceActual = -1;
    return -1.0;
  }
  // An index left at -1 by an earlier failure rises to the finest one here. tamCelda is not
  // touched, so a changed index takes effect at the next sizing.
  if (g->indiceActual < g->indiceMinimo)
    g->indiceActual = g->indiceMinimo;
  else if (g->indiceActual > g->indiceMaximo)
    g->indiceActual = g->indiceMaximo;
  return TablaTamCelda[g->indiceActual];
}

bool RangoTamCeldaSinCalcular(const RejillaCalculo *g) {
  return g && g->indiceMinimo == -1 && g->indiceMaximo == -1 && g->indiceActual != -1;
}

int32_t PonNivelResolucion(int32_t nivel) {
  RejillaCalculo *g1 = g_rejillas[0];
  if (nivel < 0 || !g1) return 0;
  // Levels count from the finest usable index: with a range of 3 to 7, level 2 is index 5, a third
  // of a metre.
  const int32_t objetivo = g1->indiceMinimo + nivel;
  if (objetivo == g1->indiceActual) return 0;
  const int32_t indice = objetivo <= g1->indiceMaximo ? objetivo : g1->indiceMaximo;
  // Only the index moves, the same for both grids so that both heights use one cell size; each
  // grid takes the new size when it is next laid out.
  for (RejillaCalculo *g : g_rejillas)
    if (g) g->indiceActual = indice;
  return 1;
}

void PonTamCeldaCercano(RejillaCalculo *g, double tam) {
  if (!g) return;
  if (g->indiceMinimo < 0 || g->indiceMaximo < 0) {
    g->tamCelda = -1.0;
    g->indiceActual = -1;
    return;
  }
  if (TablaTamCelda[g->indiceMinimo] > tam) {
    g->indiceActual = g->indiceMinimo;
  } else if (TablaTamCelda[g->indiceMaximo] < tam) {
    g->indiceActual = g->indiceMaximo;
  } else {
    // The search goes down while the size exceeds the request, then up while it falls short. In a
    // range of 3 to 7 starting at 7, a request of 0.3 descends to 0.25 and climbs back to 1/3.
    int32_t i = g->indiceActual;
    if (i < g->indiceMinimo || i > g->indiceMaximo) i = g->indiceMinimo;
    while (tam < TablaTamCelda[i] && i > g->indiceMinimo) --i;
    while (TablaTamCelda[i] < tam && i < g->indiceMaximo) ++i;
    g->indiceActual = i;
  }
  // With the size already copied, the next sizing sees no change and does not report one. The grid
  // should be invalid before this call, or that sizing returns early and keeps the old node
  // layout.
  g->tamCelda = TablaTamCelda[g->indiceActual];
}

int32_t DimensionaRejillaEnExtension(RejillaCalculo *g, double izquierda, double arriba, double derecha,
                                     double abajo, bool *tamCeldaCambiado) {
  if (tamCeldaCambiado) *tamCeldaCambiado = false;
  if (!g || g->indiceActual < 0 || g->indiceActual >= NumTamCelda) return 2;
  const double tabla = TablaTamCelda[g->indiceActual];
  // Returning here preserves the computed nodes; past this point they are discarded.
  if (g->valida && g->tamCelda == tabla) return 0;
  if (g->tamCelda != tabla) {
    if (tamCeldaCambiado) *tamCeldaCambiado = true;
    g->tamCelda = tabla;
  }
  const double s = g->tamCelda;
  // The bounds enclose the extent on multiples of the cell size, with a margin cell on the side
  // of an edge that lies on a multiple.
  auto inferior = [s](double e) {
    // trunc rounds towards zero, hence a branch per sign. With s = 1, a lower edge of 3.4 gives 3,
    // 0 gives -1 and -2.5 gives -3.
    const double q = e / s;
    return (e > 0 ? std::trunc(q + 1) : std::trunc(q)) * s - s;
  };
  auto superior = [s](double e) {
    // Mirror of the lower bound: with s = 1, an upper edge of 3.4 gives 4, 0 gives 1 and -2.5
    // gives -2.
    const double q = e / s;
    return (e >= 0 ? std::trunc(q) : std::trunc(q - 1)) * s + s;
  };
  g->xmin = inferior(izquierda);
  g->ymin = inferior(abajo);
  g->xmax = superior(derecha);
  g->ymax = superior(arriba);
  // An extent from 0 to 10 with s = 1 has bounds -1 and 11, so 12 steps and 14 columns. The spare
  // column means that a quotient rounded just under 12 still leaves a node for xmax.
  const double columnas = NodosLado(g->xmax - g->xmin, s);
  const double filas = NodosLado(g->ymax - g->ymin, s);
  g->nodos.clear();
  // The negated comparison also catches NaN from a broken extent, before the casts to int32_t.
  if (!(columnas * filas <= MaxNodosDimensionables)) {
    g->nodos.shrink_to_fit();
    g->columnas = g->filas = 0;
    return 1;
  }
  g->columnas = static_cast<int32_t>(columnas);
  g->filas = static_cast<int32_t>(filas);
  try {
    g->nodos.assign(static_cast<size_t>(g->columnas) * static_cast<size_t>(g->filas), ValorNodoVacio);
  } catch (const std::bad_alloc &) {
    // columnas and filas keep their new values, but look-ups still find no value because ValorNodo
    // checks the array's length.
    g->nodos = std::vector<int32_t>();
    return 1;
  }
  return 0;
}

// --- Look-ups ----------------------------------------------------------------------------------

void ObtenLimitesRejilla(const RejillaCalculo *g, double limites[4]) {
  limites[0] = g->xmin;
  limites[1] = g->ymax;
  limites[2] = g->xmax;
  limites[3] = g->ymin;
}

int32_t ObtenIndiceNodo(const RejillaCalculo *g, double x, double y) {
  // Written so that NaN also lands outside.
  if (!TieneTamCeldaUsable(g) || !(x >= g->xmin && x <= g->xmax && y >= g->ymin && y <= g->ymax)) return 0;
  const double c = RedondeaEntero((x - g->xmin) / g->tamCelda);
  const double r = RedondeaEntero((y - g->ymin) / g->tamCelda);
  // Computed in double so that the product cannot overflow before the range test. With xmin = ymin
  // = -1, s = 1 and 14 columns, the point (2.4, 0.3) is column 3, row 1, index 17.
  const double indice = r * g->columnas + c;
  if (!(indice >= 0 && indice < static_cast<double>(g->columnas) * g->filas)) return 0;
  return static_cast<int32_t>(indice);
}

double ObtenXNodo(const RejillaCalculo *g, int32_t indice) {
  // A grid not yet laid out has no columns, and the remainder below would divide by zero.
  if (g->columnas <= 0) return g->xmin;
  return (indice % g->columnas) * g->tamCelda + g->xmin;
}

double ObtenYNodo(const RejillaCalculo *g, int32_t indice) {
  if (g->columnas <= 0) return g->ymin;
  return (indice / g->columnas) * g->tamCelda + g->ymin;
}

double ValorRejillaEnPunto(const RejillaCalculo *g, double x, double y, CeldaRejilla *celda) {
  if (!TieneTamCeldaUsable(g)) return 0.0;
  const double s = g->tamCelda;
  // Cells are aligned on multiples of s, as the bounds are, so their corners coincide with nodes.
  // With s = 1, 2.5 lies between 2 and 3, -2.5 between -3 and -2, and 0 between -1 and 0.
  auto esquinas = [s](double v, double &v0, double &v1) {
    const double q = v / s;
    if (v > 0) {
      v0 = std::trunc(q) * s;
      v1 = std::trunc(q + 1) * s;
    } else {
      v0 = std::trunc(q - 1) * s;
      v1 = std::trunc(q) * s;
    }
  };
  double x0, x1, y0, y1;
  esquinas(x, x0, x1);
  esquinas(y, y0, y1);
  double valor = 0.0;
  if (!g->nodos.empty()) {
    double suma = 0.0;
    int contadas = 0;
    for (const auto &[cx, cy] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
      const int32_t indice = ObtenIndiceNodo(g, cx, cy);
      if (EsNodoCalculado(g, indice)) {
        suma += ValorNodo(g, indice) * 0.01;
        ++contadas;
      }
    }
    // Absent corners do not pull the mean down: two computed corners of 500 and 300 give 4.0 lux,
    // not 2.0.
    if (contadas > 0) valor = suma / contadas;
  }
  if (celda) *celda = {x0, y0, x1, y1, s, valor};
  return valor;
}

double ValorCeldaEnPunto(const RejillaCalculo *g, double x, double y) {
  return ValorNodo(g, ObtenIndiceNodo(g, x, y)) * 0.01;
}

ResultadosCalculo *ObtenResultadosRejilla(RejillaCalculo *g) { return g ? &g->resultados : nullptr; }

// --- Statistics --------------------------------------------------------------------------------

double CalculaMinimoRejilla(RejillaCalculo *g) {
  // Compares cell means, not single nodes, so the result can lie above the darkest node. Validity
  // is not tested, only that size and nodes exist.
  double minimo = std::numeric_limits<double>::infinity();
  if (TieneTamCeldaUsable(g) && !g->nodos.empty())
    RecorreCeldas(g, [&minimo](double v) { minimo = v < minimo ? v : minimo; });
  // Nothing counted: no light anywhere.
  if (minimo == std::numeric_limits<double>::infinity()) minimo = 0.0;
  g->resultados.minimo = minimo;
  return minimo;
}

double CuentaCeldasRejillaObjetivo(RejillaCalculo *g, double luxObjetivo) {
  // Reset before the test, so a grid without nodes does not keep an earlier count.
  g->celdasCalculadas = 0;
  g->celdasObjetivo = 0;
  if (!TieneTamCeldaUsable(g) || g->nodos.empty()) return 0.0;
  RecorreCeldas(g, [g, luxObjetivo](double v) {
    ++g->celdasCalculadas;
    if (v >= luxObjetivo) ++g->celdasObjetivo;
  });
  return g->celdasCalculadas;
}

double CalculaSuperficieCeldasRejilla(RejillaCalculo *g, double luxObjetivo) {
  if (!EsRejillaValida(g)) return -1.0;
  return CuentaCeldasRejillaObjetivo(g, luxObjetivo) * g->tamCelda * g->tamCelda;
}

// The recount comes first because celdasObjetivo may belong to another threshold. Forty cells of
// 0.5 m make 10 m².
double CalculaSuperficieCumpleObjetivoEn(RejillaCalculo *g, double luxObjetivo) {
  if (!EsRejillaValida(g)) return 0.0;
  CuentaCeldasRejillaObjetivo(g, luxObjetivo);
  return g->celdasObjetivo * g->tamCelda * g->tamCelda;
}

// With a maximum of 20 and an objective of 1, a minimum of 0.5 gives 20 / 1 = 20 and a minimum of
// 2 gives 20 / 2 = 10.
double CalculaUniformidad(double minimo, double maximo, double luxObjetivo) {
  const double divisor = minimo > luxObjetivo ? minimo : luxObjetivo;
  if (divisor <= 0.0) return maximo == 0.0 ? 1.0 : 999.0;
  return maximo / divisor;
}

// Reads the stored minimum and maximum, so both must be up to date before the call.
double CalculaUniformidadRejillaObjetivo(RejillaCalculo *g, double luxObjetivo) {
  if (!EsRejillaValida(g)) return -1.0;
  g->resultados.uniformidad = CalculaUniformidad(g->resultados.minimo, g->resultados.maximo, luxObjetivo);
  return g->resultados.uniformidad;
}

// --- On the current plan -----------------------------------------------------------------------

namespace {

// Without an objective the threshold is 0.0, and the uniformity then divides by the plain minimum.
double LuxObjetivoPlanoActual() {
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  return o ? o->iluminanciaPlano : 0.0;
}

} // namespace

int32_t ObtenNumAlturasCalculo() {
  const ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
  return o ? CuentaAlturasCalculo(o->alturaSegundoPlano) : 1;
}

bool SonRejillasValidas() { return SonRejillasValidasConAlturas(ObtenNumAlturasCalculo()); }

double CalculaRangoTamCelda(RejillaCalculo *rejilla) {
  double e[4] = {0.0, 0.0, 0.0, 0.0};
  if (ObtenNumRecintosPlano() != 0) CalculaExtensionPlano(ObtenPlanoActual(), e);
  return CalculaRangoTamCeldaEnExtension(rejilla, e[0], e[1], e[2], e[3]);
}

int32_t DimensionaRejilla(RejillaCalculo *rejilla) {
  if (!rejilla || rejilla->indiceActual < 0) return 2;
  Plano *plano = ObtenPlanoActual();
  double e[4];
  CalculaExtensionPlano(plano, e);
  bool cambiado = false;
  const int32_t r = DimensionaRejillaEnExtension(rejilla, e[0], e[1], e[2], e[3], &cambiado);
  // Done whatever the result in r: the grid already carries the new size, even if the node array
  // could not be allocated.
  if (cambiado) {
    PonTamCeldaCalculo(plano, rejilla->tamCelda);
    plano->modificado = 1;
  }
  return r;
}

double CuentaCeldasRejilla(RejillaCalculo *rejilla) {
  return rejilla ? CuentaCeldasRejillaObjetivo(rejilla, LuxObjetivoPlanoActual()) : 0.0;
}

double CalculaSuperficieRejilla(RejillaCalculo *rejilla) {
  if (!EsRejillaValida(rejilla)) {
    const Plano *p = ObtenPlanoActual();
    return std::fabs(p->vistaDerecha - p->vistaIzquierda) * std::fabs(p->vistaArriba - p->vistaAbajo);
  }
  return CalculaSuperficieCeldasRejilla(rejilla, LuxObjetivoPlanoActual());
}

double CalculaSuperficieCumpleObjetivo(RejillaCalculo *rejilla) {
  return rejilla ? CalculaSuperficieCumpleObjetivoEn(rejilla, LuxObjetivoPlanoActual()) : 0.0;
}

void CalculaUniformidadRejilla(RejillaCalculo *rejilla) {
  const double u = CalculaUniformidadRejillaObjetivo(rejilla, LuxObjetivoPlanoActual());
  if (u < 0.0) return;
  ResultadosCalculo *plan = ObtenResultadosPlanoActual();
  // With two heights one grid cannot speak for the plan; CalculaUniformidadPlano writes that
  // figure.
  if (plan && ObtenNumAlturasCalculo() == 1) plan->uniformidad = u;
}

// The plan's minimum and maximum must already be set, as they are only read here.
void CalculaUniformidadPlano() {
  if (!EsRejillaValida(ObtenRejillaCalculo(1)) || !EsRejillaValida(ObtenRejillaCalculo(2))) return;
  ResultadosCalculo *plan = ObtenResultadosPlanoActual();
  if (plan) plan->uniformidad = CalculaUniformidad(plan->minimo, plan->maximo, LuxObjetivoPlanoActual());
}
