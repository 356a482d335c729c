// Two RTF documents joined, the input split in two at its first zero byte (the document and the
// one appended to it), each also joined to a small document of the program's.
#include "entorno_fuzz.h"

#include "rtf/annade_fichero_rtf.h"

#include <algorithm>
#include <cstdio>

namespace {
void Escribe(const std::filesystem::path &ruta, const uint8_t *datos, size_t tamano) {
  if (std::FILE *f = std::fopen(ruta.c_str(), "wb")) {
    if (tamano) std::fwrite(datos, 1, tamano, f);
    std::fclose(f);
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  const uint8_t *corte = std::find(datos, datos + tamano, 0);
  const size_t primero = static_cast<size_t>(corte - datos);
  const size_t resto = primero < tamano ? tamano - primero - 1 : 0;
  static const char propio[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Informe\\par}";
  const auto destino = CarpetaFuzz() / "destino.rtf", origen = CarpetaFuzz() / "origen.rtf";

  Escribe(destino, datos, primero);
  Escribe(origen, corte + (primero < tamano ? 1 : 0), resto);
  (void)AnnadeFicheroRTF(destino, origen);

  Escribe(destino, reinterpret_cast<const uint8_t *>(propio), sizeof propio - 1);
  Escribe(origen, datos, tamano);
  (void)AnnadeFicheroRTF(destino, origen);

  Escribe(destino, datos, tamano);
  Escribe(origen, reinterpret_cast<const uint8_t *>(propio), sizeof propio - 1);
  (void)AnnadeFicheroRTF(destino, origen);
  return 0;
}
