/*
 * Passes calls on to the results palette through one global table, testing each entry first
 * because calling an empty std::function throws std::bad_function_call.
 */
#include "calculation/enlace_paleta_resultados.h"

#include <utility>

namespace {
FuncionesPaletaResultados g_funcionesPaleta;
}

void PonFuncionesPaletaResultados(FuncionesPaletaResultados funciones) {
  g_funcionesPaleta = std::move(funciones);
}
const FuncionesPaletaResultados &ObtenFuncionesPaletaResultados() { return g_funcionesPaleta; }

void CalculaDesdePaletaResultados() {
  if (g_funcionesPaleta.calcula) g_funcionesPaleta.calcula();
}

void PonModoDesdePaletaResultados(int32_t modo) {
  if (g_funcionesPaleta.ponModo) g_funcionesPaleta.ponModo(modo);
}
