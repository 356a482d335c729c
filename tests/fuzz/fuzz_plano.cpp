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
  if (r == 0 || r == 5) GuardaPlano(plano, CarpetaFuzz() / "copia.pln");
  LiberaPlano(plano);
  return 0;
}
