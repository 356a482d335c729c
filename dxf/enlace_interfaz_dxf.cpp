#include "dxf/enlace_interfaz_dxf.h"

#include <utility>

namespace {
FuncionesInterfazDXF g_funciones;
}

void PonFuncionesInterfazDXF(FuncionesInterfazDXF funciones) { g_funciones = std::move(funciones); }
const FuncionesInterfazDXF &ObtenFuncionesInterfazDXF() { return g_funciones; }
