// The grid calculation: fills the current plan's grids (one or two measuring heights) with the
// illuminance of every calculable luminaire at every node that stands on a calculation area or a
// pedestal, as the tracer shows it; shows the progress in the work area's status bar about a
// hundred times, lets the user stop with Esc (question string 30), and derives the statistics of
// each grid and of the plan. Lux, metres.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Plano;
class BombaCalculo;
class Trazador;

// 0 done, 1 interrupted by the user (both grids invalid), -1 failure (a node array missing, no
// raster of the plan could be had, or out of memory). The photometry list must be loaded and the
// grids dimensioned.
enum EstadoCalculo : int32_t {
  CALCULO_HECHO = 0,
  CALCULO_INTERRUMPIDO = 1,
  CALCULO_FALLO = -1,
  CALCULO_SIN_REJILLAS = 2, // CalculaPlanoActual: the grids could not be dimensioned
};
[[nodiscard]] int32_t CalculaRejillas();
// The same with a tracer of the caller's (null: nothing visible) and an event pump of the caller's
// (null: no Esc check). Without shadows the lines of sight are not walked (the benchmark measures
// what they cost); the nodes are still classified by the tracer.
[[nodiscard]] int32_t CalculaRejillasCon(const Trazador *trazador, BombaCalculo *bomba,
                                         bool conSombras = true);
// One value per measuring height at (x, y) with base height z0, all calculable luminaires summed,
// the running statistics of the grids updated. Empty when it cannot be allocated.
std::vector<double> CalculaIluminanciaNodo(double x, double y, double z0);
// The emergency lumens of the plan's products (found references, not unconnected type 5).
double CalculaFlujoEmergenciaPlano(Plano *plano);
// 1 when Esc was pressed and the user confirmed the interruption (both grids invalidated), else 0.
int32_t CompruebaInterrupcionCalculo(BombaCalculo *bomba);
// The percentage of the progress text (node of total), whole, right-aligned in four places, halves
// rounded away from zero; "   0" for a total of 0 or less.
std::string FormateaPorcentajeProgreso(int64_t nodo, int64_t total);

// What the results palette's Calcular does: loads the photometry of the plan's products,
// dimensions the grids (string 20 or 500 on failure), calculates (string 356 on failure) and
// releases the photometry. The result of CalculaRejillas, or 2 when the grids could not be
// dimensioned.
[[nodiscard]] int32_t CalculaPlanoActual();
