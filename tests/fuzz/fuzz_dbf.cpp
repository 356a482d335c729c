// dBASE tables: read from bytes, every value of every row looked at by index and by name.
#include "entorno_fuzz.h"

#include "platform/tabla_dbf.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  TablaDBF tabla;
  std::string error;
  if (!tabla.LeeBytes(std::string_view(reinterpret_cast<const char *>(datos), tamano), &error)) return 0;
  const auto &campos = tabla.ObtenCampos();
  for (int fila = 0; fila < tabla.ObtenNumFilas() && fila < 1000; ++fila)
    for (int c = 0; c <= static_cast<int>(campos.size()); ++c) {
      (void)tabla.Valor(fila, c);
      if (c < static_cast<int>(campos.size())) (void)tabla.Valor(fila, campos[static_cast<size_t>(c)].nombre);
    }
  (void)tabla.BuscaCampo("REFERENCIA");
  return 0;
}
