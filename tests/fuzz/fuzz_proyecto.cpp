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
  // What was read must also write: the writer sees every record the reader let through.
  if (r == CARGA_PROYECTO_OK || r == CARGA_PROYECTO_VERSION_NUEVA)
    (void)GuardaProyecto(CarpetaFuzz() / "copia.prj", ObtenProyecto());
  LiberaProyectoYPlanoActual();
  return 0;
}
