// QORVE.CFG: the designer's data read at start-up from the user's file.
#include "entorno_fuzz.h"

#include "core/carpetas_configuracion.h"
#include "core/configuracion_general.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  std::filesystem::create_directories(ObtenCarpetaUsuario());
  const auto ruta = std::filesystem::path(ObtenCarpetaUsuario()) / "QORVE.CFG";
  // CargaConfiguracionGeneral takes no path, so the input has to be in the user's folder, written
  // and closed, before the load. The "wb" mode empties the file first, so no bytes of an earlier
  // input remain.
  if (std::FILE *f = std::fopen(ruta.c_str(), "wb")) {
    std::fwrite(datos, 1, tamano, f);
    std::fclose(f);
  }
  CargaConfiguracionGeneral();
  LiberaConfiguracionGeneral();
  return 0;
}
