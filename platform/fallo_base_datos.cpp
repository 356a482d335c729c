/*
 * Counts database calls down to a planned one that throws, then lets later calls pass.
 */
#include "platform/fallo_base_datos.h"

#include "platform/error_base_datos.h"

namespace {
int g_restantes = 0;
bool g_producido = false;
} // namespace

void PonFalloBaseDatos(int llamada) {
  g_restantes = llamada > 0 ? llamada : 0;
  g_producido = false;
}

bool FalloBaseDatosProducido() { return g_producido; }

void CuentaLlamadaBaseDatos() {
  if (g_restantes == 0) return;
  // Planned as 2: the first call leaves 1, the second throws.
  if (--g_restantes == 0) {
    g_producido = true;
    throw ErrorBaseDatos("fallo provocado de la base de datos");
  }
}
