// A photometric file checked, opened and sampled in every direction of a coarse sphere.
#include "entorno_fuzz.h"

#include "calculation/fotometria.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  (void)CompruebaBytesFotometria(std::string_view(reinterpret_cast<const char *>(datos), tamano));
  const auto ruta = EscribeEntradaFuzz("foto.nrl", datos, tamano);
  if (Fotometria *f = AbreFotometria(ruta)) {
    for (double theta = -10; theta <= 100; theta += 7.5)
      for (double phi = -30; phi <= 400; phi += 13.7) ObtenIntensidadLuminosa(f, theta, phi);
    CierraFotometria(f);
  }
  return 0;
}
