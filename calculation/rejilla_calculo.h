// The calculation grids: square grids of nodes laid over a plan, one per measuring height, whose
// nodes hold the illuminance in hundredths of a lux (truncated; -100 = no value). This unit owns
// the grid records and the program's two grids (first and second measuring height), the table
// of cell sizes, the choice of a cell size for a plan, the sizing of the node array, the look-ups
// of values at plan points and the statistics of a filled grid. Lengths in metres, illuminance in
// lux. The grid calculation fills the nodes; the results window, the isolux tracer, the route
// statistics, the reports and the DXF export read them.
//
// Node (c, r) stands at (xmin + c·s, ymin + r·s), index r·columnas + c. The last column and row
// lie one step beyond xmax and ymax and are never reached by position. Index 0 doubles as the
// absent node: every look-up outside the bounds yields it, and it is never computed.
//
// The plan-dependent steps come in two forms: the core ones take what they need of the plan as
// arguments (its extent, the objective's illuminance); the wrappers without those arguments work
// on the current plan (ObtenPlanoActual) and its lighting objective.
#pragma once

#include <cstdint>
#include <vector>

struct CacheIsolux;

inline constexpr int32_t NumTamCelda = 14;
// Index 5 is exactly one third of a metre.
inline constexpr double TablaTamCelda[NumTamCelda] = {0.01, 0.05, 0.1, 0.2,  0.25, 1.0 / 3.0, 0.5,
                                                      1.0,  2.5,  5.0, 10.0, 25.0, 50.0,      100.0};
inline constexpr int32_t ValorNodoVacio = -100;
// The node array of a usable size never passes 65536 bytes (16384 nodes).
inline constexpr double MaxBytesRejilla = 65536.0;

struct ResultadosCalculo {
  double minimo = 0.0;           // lux; -1.0 before a calculation
  double reservado = 0.0;        // reset to -1.0 by the calculation
  double minimoRecorridos = 0.0; // lux, over the evacuation routes
  double uniformidad = 0.0;      // maximum / minimum, see CalculaUniformidad
  double lumenesPorMetroCuadrado = 0.0;
  double maximo = 0.0;         // lux, over the computed nodes
  double media = 0.0;          // lux, over the computed nodes
  double lumenesTotales = 0.0; // emergency lumens of the plan's luminaires
  double uniformidadMaximaRecorrido = 0.0;
  double mediaMinimaRecorrido = 0.0; // lux, the lowest route average
};

struct CeldaRejilla {
  double x0, y0, x1, y1, tamCelda, valor;
};

struct RejillaCalculo {
  double alturaPlano = 0.0;  // metres above the floor
  int32_t indiceMaximo = -1; // coarsest usable size index, -1 when none
  int32_t indiceMinimo = -1; // finest usable size index, -1 when none
  int32_t indiceActual = 13; // -1 when no size is usable
  double tamCelda = 100.0;   // -1.0 when no size is usable
  int32_t columnas = 0;
  int32_t filas = 0;
  double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
  uint32_t valida = 0;
  std::vector<int32_t> nodos; // empty = no node array
  ResultadosCalculo resultados;
  int32_t celdasCalculadas = 0;
  int32_t celdasObjetivo = 0;
  CacheIsolux *cacheIsolux = nullptr; // owned
};

// --- Grid records -------------------------------------------------------------------------------

// A new grid at the coarsest size (100 m), not valid, with an empty isolux cache and a placeholder
// node buffer whose first node is -100; nullptr when out of memory.
RejillaCalculo *CreaRejillaCalculo();
// Invalidates and frees the grid with its nodes, results and cache. Null is ignored.
void LiberaRejillaCalculo(RejillaCalculo *rejilla);
// Clears the valid flag and empties the isolux cache. Every edit that changes the lighting of
// the current plan calls it for both grids. Null is ignored.
void InvalidaRejilla(RejillaCalculo *rejilla);
// Valid flag set and the cell size still the table size of the current index.
bool EsRejillaValida(const RejillaCalculo *rejilla);

// --- The program's two grids -------------------------------------------------------------------

// Results of creating and sizing grids.
enum EstadoRejilla : int32_t {
  REJILLA_OK = 0,
  REJILLA_SIN_MEMORIA = 1,
  REJILLA_SIN_TAMANNO = 2, // no usable cell size
};
// Creates both grids (start-up). 0, or 1 when out of memory (nothing is then left allocated).
// Calling it again first releases the existing grids.
[[nodiscard]] int32_t IniciaRejillasCalculo();
// Frees both grids (shutdown). Harmless when they do not exist.
void LiberaRejillasCalculo();
// Grid 1 (first measuring height) or 2 (second); nullptr for any other number or before start-up.
RejillaCalculo *ObtenRejillaCalculo(int32_t numAltura);

// 1 when the objective's second measuring height is exactly -1.0 (none), else 2.
int32_t CuentaAlturasCalculo(double segundaAlturaPlano);
// The first grid is valid and, with two measuring heights, the second one too.
bool SonRejillasValidasConAlturas(int32_t numAlturas);

// --- Cell size ---------------------------------------------------------------------------------

// Table size of an index; -1.0 outside 0..13.
double ObtenTamCeldaTabla(int32_t indice);
// The usable size range for a plan of the given extent (metres; all four 0 for a plan without
// elements): the finest index whose node array fits 65536 bytes, the coarsest that still fits and
// gives more than 100 nodes (or the finest when none does). Clamps the current index into it and
// returns its size, or -1.0 (index -1) when nothing fits.
double CalculaRangoTamCeldaEnExtension(RejillaCalculo *rejilla, double izquierda, double arriba,
                                       double derecha, double abajo);
// The grid never had its range computed: it still has the values it was created with, no allowed
// indices and a current one (a computed range that found none leaves the current one at -1 too).
bool RangoTamCeldaSinCalcular(const RejillaCalculo *rejilla);
// Both grids take the first grid's finest index plus the level, clamped to its coarsest. 0 when
// the level is negative or the first grid is already there, else 1.
int32_t PonNivelResolucion(int32_t nivel);
// The smallest usable table size at or above the request (the finest when the request is below
// it, the coarsest when above); cell size -1.0 and index -1 when no size is usable.
void PonTamCeldaCercano(RejillaCalculo *rejilla, double tam);

// Lays the grid over the extent for its current index and resizes the node array, every node
// -100. 0 done (also when the grid was already valid at this size: nothing changes), 1 out of
// memory (no node array is left), 2 no usable size. *tamCeldaCambiado tells the caller that the
// cell size changed, so that it stores the new size in the plan and marks it modified.
[[nodiscard]] int32_t DimensionaRejillaEnExtension(RejillaCalculo *rejilla, double izquierda, double arriba,
                                                   double derecha, double abajo, bool *tamCeldaCambiado);

// --- Look-ups ----------------------------------------------------------------------------------

// The bounds in the order xmin, ymax, xmax, ymin.
void ObtenLimitesRejilla(const RejillaCalculo *rejilla, double limites[4]);
// Index of the node nearest to the point; 0 outside the bounds or the array.
int32_t ObtenIndiceNodo(const RejillaCalculo *rejilla, double x, double y);
double ObtenXNodo(const RejillaCalculo *rejilla, int32_t indice);
double ObtenYNodo(const RejillaCalculo *rejilla, int32_t indice);
// Mean in lux of the computed corners of the cell around the point (0.0 when none is computed or
// the cell size is below 1e-7); fills the cell record when one is given and the size is usable.
double ValorRejillaEnPunto(const RejillaCalculo *rejilla, double x, double y, CeldaRejilla *celda);
// The nearest node's value in lux; -1.0 for a node without value (outside the bounds).
double ValorCeldaEnPunto(const RejillaCalculo *rejilla, double x, double y);
ResultadosCalculo *ObtenResultadosRejilla(RejillaCalculo *rejilla);

// --- Statistics --------------------------------------------------------------------------------

// Smallest value over the cells with a computed upper corner, stored as the results' minimum;
// 0.0 when no cell counts, without node array or with a cell size below 1e-7.
double CalculaMinimoRejilla(RejillaCalculo *rejilla);
// Recounts the computed cells and those reaching the objective's illuminance (lux, ≥); returns
// the computed count.
double CuentaCeldasRejillaObjetivo(RejillaCalculo *rejilla, double luxObjetivo);
// Computed cells × s² (m²) of a valid grid; -1.0 for an invalid grid, whose surface is the plan's
// view window instead.
double CalculaSuperficieCeldasRejilla(RejillaCalculo *rejilla, double luxObjetivo);
// Cells reaching the objective × s² of a valid grid; 0.0 for an invalid one.
double CalculaSuperficieCumpleObjetivoEn(RejillaCalculo *rejilla, double luxObjetivo);
// Maximum over the divisor: the minimum when above the objective's illuminance, else that
// illuminance; with a divisor of 0, 1.0 when the maximum is 0 too, else 999.0.
double CalculaUniformidad(double minimo, double maximo, double luxObjetivo);
// For a valid grid: its uniformity from its own results, written into them and returned; -1.0
// (nothing written) for an invalid grid.
double CalculaUniformidadRejillaObjetivo(RejillaCalculo *rejilla, double luxObjetivo);

// --- On the current plan -----------------------------------------------------------------------

// 1 when the current plan's objective has no second measuring height (exactly -1.0, or no
// objective), else 2.
int32_t ObtenNumAlturasCalculo();
// The first grid is valid and, when the current plan has two measuring heights, the second too.
bool SonRejillasValidas();
// The usable size range for the current plan (a plan without elements counts as an extent of 0).
double CalculaRangoTamCelda(RejillaCalculo *rejilla);
// Lays the grid over the current plan: 0 done, 1 out of memory (string 20), 2 no usable size
// (string 500). A new cell size is stored in the plan's settings and the plan marked modified.
[[nodiscard]] int32_t DimensionaRejilla(RejillaCalculo *rejilla);
// The statistics against the current plan objective's plane illuminance.
double CuentaCeldasRejilla(RejillaCalculo *rejilla);
// Computed cells × s² (m²) of a valid grid; for an invalid grid the area of the current plan's
// view window.
double CalculaSuperficieRejilla(RejillaCalculo *rejilla);
double CalculaSuperficieCumpleObjetivo(RejillaCalculo *rejilla);
// For a valid grid: its uniformity, written into its results and, when the plan has one
// measuring height, into the plan's results too.
void CalculaUniformidadRejilla(RejillaCalculo *rejilla);
// The plan's own uniformity from its own minimum and maximum, only when both grids are valid.
void CalculaUniformidadPlano();
