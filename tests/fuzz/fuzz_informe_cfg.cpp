// INFORME.CFG: the report options read from their bytes, and from the user's file.
#include "entorno_fuzz.h"

#include "core/carpetas_configuracion.h"
#include "core/opciones_informe.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  const std::string bytes(reinterpret_cast<const char *>(datos), tamano);
  const OpcionesInforme leidas = LeeOpcionesInformeBytes(bytes);
  (void)SerializaOpcionesInforme(leidas);
  // fopen creates no folders, so the user's folder must exist first; without it the open fails and
  // the write is skipped.
  std::filesystem::create_directories(ObtenCarpetaUsuario());
  const auto ruta = std::filesystem::path(ObtenCarpetaUsuario()) / "INFORME.CFG";
  // Mode "wb" cuts the file to nothing first, so no bytes of a longer earlier input stay behind
  // this one.
  if (std::FILE *f = std::fopen(ruta.c_str(), "wb")) {
    std::fwrite(datos, 1, tamano, f);
    std::fclose(f);
  }
  OpcionesInforme opciones{};
  CargaOpcionesInforme(&opciones);
  RestableceOpcionesInforme();
  return 0;
}
