// Message-bus request frames as they arrive on the socket: read one after another, each valid
// one encoded again.
#include "entorno_fuzz.h"

#include "platform/trama_bus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  size_t pos = 0;
  while (pos < tamano) {
    MensajeBus mensaje{};
    size_t consumidos = 0;
    if (LeeTramaPeticion(datos + pos, tamano - pos, mensaje, consumidos) != EstadoTrama::VALIDA ||
        consumidos == 0)
      break;
    CodificaTramaPeticion(mensaje);
    pos += consumidos;
  }
  return 0;
}
