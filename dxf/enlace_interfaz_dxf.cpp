/*
 * Holds one process-wide table of callbacks, replaced whole and read back by reference.
 */
#include "dxf/enlace_interfaz_dxf.h"

#include <utility>

namespace {
FuncionesInterfazDXF g_funcionesDXF;
}

void PonFuncionesInterfazDXF(FuncionesInterfazDXF funciones) { g_funcionesDXF = std::move(funciones); }
const FuncionesInterfazDXF &ObtenFuncionesInterfazDXF() { return g_funcionesDXF; }
