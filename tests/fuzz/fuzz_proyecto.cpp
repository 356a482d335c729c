// A project file loaded into the program's project, which is then written back out.
#include "entorno_fuzz.h"

#include "core/fichero_proyecto.h"
#include "core/gestor_proyectos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  LiberaProyectoYPlanoActual();
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  const auto ruta = EscribeEntradaFuzz("proyecto.prj", datos, tamano);
  const int r = CargaProyecto(ruta, ObtenProyecto());
  if (r == 0 || r == 7) GuardaProyecto(CarpetaFuzz() / "copia.prj", ObtenProyecto());
  LiberaProyectoYPlanoActual();
  return 0;
}
