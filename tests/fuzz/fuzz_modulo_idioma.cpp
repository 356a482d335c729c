// Language modules: read, loaded into the program's tables, and every text of the table that the
// program formats with its own arguments formatted as it would be (one string argument for each
// %s, numbers for the rest), then the built-in texts restored.
#include "entorno_fuzz.h"

#include "core/tabla_cadenas.h"
#include "platform/formato.h"
#include "platform/modulo_idioma.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
  PreparaEntornoFuzz();
  auto modulo = ModuloIdioma::CreaDesdeTexto(std::string_view(reinterpret_cast<const char *>(datos), tamano));
  CargarTablaCadenas(modulo.get());
  // The texts the program formats with one string and with one number.
  for (int n : {436, 393, 258}) {
    const std::string firma = FirmaFormatoC(TextoCadena(n));
    if (firma == "s") (void)FormateaC(TextoCadena(n), "texto");
    if (firma == "i") (void)FormateaC(TextoCadena(n), 7);
    if (firma == "l") (void)FormateaC(TextoCadena(n), 7L);
  }
  (void)TextoRecurso("NOTATEXTO1");
  (void)modulo->LeeImagen("METAEJES");
  RestableceTablasTexto();
  return 0;
}
