// INI files: keys read from a few sections, one written and one section deleted.
#include "entorno_fuzz.h"

#include "core/gestor_fich_config.h"
#include "platform/perfil_privado.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  // EscribeEntradaFuzz truncates the file, so the edits made to it below do not carry over into
  // the next input.
  const auto ruta = EscribeEntradaFuzz("prueba.ini", datos, tamano);
  // Four sections by four keys give sixteen lookups for each input.
  for (const char *seccion : {"QORVE", "GENERAL", "", "a"})
    for (const char *clave : {"IDIOMA", "DIRECTORIO", "", "a"}) LeeValorPerfil(ruta, seccion, clave, "x");
  GestorFichConfig ini(ruta.c_str());
  char buffer[64];
  ini.LeeValor("QORVE", "IDIOMA", buffer, sizeof buffer);
  ini.LeeValor("GENERAL", "IDIOMA", 16);
  (void)EscribeValorPerfil(ruta, "QORVE", "IDIOMA", "EN");
  (void)EscribeValorPerfil(ruta, "a", "a", std::nullopt);
  (void)BorraSeccionPerfil(ruta, "GENERAL");
  // This read comes after the three edits above, so it is made on the path they were given to
  // change.
  LeeValorPerfil(ruta, "QORVE", "IDIOMA");
  return 0;
}
