// A chunk file of any form type walked chunk by chunk, groups entered, every chunk's data read.
#include "entorno_fuzz.h"

#include "core/fichero_bloques.h"

#include <cstring>
#include <memory>

namespace {
void Recorre(BloqueFichero &padre, int profundidad) {
  while (auto hijo = LeeCabeceraBloque(padre)) {
    // Groups hold chunks; anything else is data.
    if (profundidad < 8 &&
        (EsEtiqueta(*hijo, "LIST") || EsEtiqueta(*hijo, "CAT ") || EsEtiqueta(*hijo, "FORM"))) {
      Recorre(*hijo, profundidad + 1);
      continue;
    }
    if (LeeDatosBloque(*hijo) != 0) return;
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  const auto ruta = EscribeEntradaFuzz("bloques.bin", datos, tamano);
  // The form type is whatever the file says, so that any type is walked.
  char tipo[5] = {};
  if (tamano >= 12) std::memcpy(tipo, datos + 8, 4);
  BloqueFichero raiz{};
  if (AbreFicheroBloquesLectura(tipo, ruta, raiz) == 0) {
    Recorre(raiz, 0);
    CierraFicheroBloquesLectura();
  }
  AbandonaFicheroBloques();
  return 0;
}
