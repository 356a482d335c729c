/*
 * Passes calls from the calculation to functions held in one global table, so this code does not
 * depend on the user interface's own code. Each wrapper tests its entry before using it, because
 * calling an empty std::function throws std::bad_function_call. Until the table is filled, the
 * wrappers do nothing or answer false or null.
 */
#include "calculation/enlace_interfaz_calculo.h"

#include <utility>

namespace {
FuncionesInterfazCalculo g_funciones;
}

// Entries left empty in the new table do not keep their former function.
void PonFuncionesInterfazCalculo(FuncionesInterfazCalculo funciones) { g_funciones = std::move(funciones); }
// The reference is to the table itself, so it shows later replacements too.
const FuncionesInterfazCalculo &ObtenFuncionesInterfazCalculo() { return g_funciones; }

bool HayAreaTrabajo() { return g_funciones.hayAreaTrabajo && g_funciones.hayAreaTrabajo(); }
Trazador *ObtenTrazadorActivo() {
  return g_funciones.obtenTrazadorActivo ? g_funciones.obtenTrazadorActivo() : nullptr;
}
void DescartaPlanoVentanas() {
  if (g_funciones.descartaPlanoVentanas) g_funciones.descartaPlanoVentanas();
}
void PonTextoBarraEstadoCalculo(const char *texto, int32_t panel) {
  if (g_funciones.ponTextoBarraEstado) g_funciones.ponTextoBarraEstado(texto, panel);
}
void BorraBarraEstadoCalculo() {
  if (g_funciones.borraBarraEstado) g_funciones.borraBarraEstado();
}
bool EsCalculoInteractivo() { return g_funciones.esCalculoInteractivo && g_funciones.esCalculoInteractivo(); }
void DibujaFilasResultados(int32_t filaInicial, int32_t filaFinal) {
  if (g_funciones.dibujaFilasResultados) g_funciones.dibujaFilasResultados(filaInicial, filaFinal);
}
void DibujaPictogramaRotuloVentana(ContextoDispositivo &dc, int32_t bitCara, int32_t monocromo,
                                   ProductoColocado *producto) {
  if (g_funciones.dibujaPictogramaRotulo)
    g_funciones.dibujaPictogramaRotulo(dc, bitCara, monocromo, producto);
}
void DibujaRotuloNumeradoVentana(ContextoDispositivo &dc, int32_t bitCara, int32_t *contador,
                                 ProductoColocado *producto) {
  if (g_funciones.dibujaRotuloNumerado) g_funciones.dibujaRotuloNumerado(dc, bitCara, contador, producto);
}
