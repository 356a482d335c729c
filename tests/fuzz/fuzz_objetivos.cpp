// Objective definition files: the lighting and the signage objective lists, read and written back.
#include "entorno_fuzz.h"

#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  const auto ruta = EscribeEntradaFuzz("objetivos.def", datos, tamano);
  if (Lista *l = LeeListaObjetivosIluminacion(ruta)) {
    (void)EscribeListaObjetivosIluminacion(CarpetaFuzz() / "copia_iluminacion.def",
                                           l); // only no crash counts
    ListaDestruye(l);
  }
  if (Lista *l = LeeListaObjetivosSennalizacion(ruta)) {
    (void)EscribeListaObjetivosSennalizacion(CarpetaFuzz() / "copia_sennalizacion.def",
                                             l); // only no crash counts
    ListaDestruye(l);
  }
  return 0;
}
