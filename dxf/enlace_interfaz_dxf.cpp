#include "dxf/enlace_interfaz_dxf.h"

namespace {
FuncionesInterfazDXF g_funciones;
}

void PonFuncionesInterfazDXF(const FuncionesInterfazDXF &funciones) { g_funciones = funciones; }
const FuncionesInterfazDXF &ObtenFuncionesInterfazDXF() { return g_funciones; }
