#include "core/texto_nombrado.h"

#include "core/idioma.h"

const char *TextoNombrado(const char *nombre, const char *espannol) {
  const ModuloIdioma *modulo = ObtenModuloIdioma();
  if (nombre && modulo) {
    // The module keeps each text as a whole string: the view ends where the text does.
    if (auto texto = modulo->BuscaTexto(nombre)) return texto->data();
  }
  return espannol ? espannol : "";
}
