// A plan file loaded into a plan, which is then written back out.
#include "entorno_fuzz.h"

#include "core/fichero_plano.h"
#include "core/plano.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  const auto ruta = EscribeEntradaFuzz("plano.pln", datos, tamano);
  Plano *plano = CreaPlano();
  if (!plano) return 0;
  const int r = CargaPlano(plano, ruta);
  // What was read must also write: the writer sees every record the reader let through.
  if (r == CARGA_PLANO_OK || r == CARGA_PLANO_VERSION_NUEVA)
    (void)GuardaPlano(plano, CarpetaFuzz() / "copia.pln");
  LiberaPlano(plano);
  return 0;
}
