// A DXF drawing read into a fresh plan, as the import does, and its elements walked.
#include "entorno_fuzz.h"

#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/operaciones_plano.h"
#include "dxf/qorve_dxf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  LiberaProyectoYPlanoActual();
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  const auto ruta = EscribeEntradaFuzz("dibujo.dxf", datos, tamano);
  {
    QorveDXF lector(ruta, ObtenPlanoActual());
    if (lector.ObtenEstado() == PARSER_DXF_OK) (void)lector.Procesa();
  }
  ActualizaPixelesPlano(ObtenPlanoActual());
  LiberaProyectoYPlanoActual();
  return 0;
}
