#include "calculation/enlace_paleta_resultados.h"

#include <utility>

namespace {
FuncionesPaletaResultados g_funciones;
}

void PonFuncionesPaletaResultados(FuncionesPaletaResultados funciones) { g_funciones = std::move(funciones); }
const FuncionesPaletaResultados &ObtenFuncionesPaletaResultados() { return g_funciones; }

void CalculaDesdePaletaResultados() {
  if (g_funciones.calcula) g_funciones.calcula();
}

void PonModoDesdePaletaResultados(int32_t modo) {
  if (g_funciones.ponModo) g_funciones.ponModo(modo);
}
