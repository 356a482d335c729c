#include "core/texto_nombrado.h"

#include "core/idioma.h"
#include "platform/formato.h"

const char *TextoNombrado(const char *nombre, const char *espannol) {
  return TextoNombrado(ObtenModuloIdioma(), nombre, espannol);
}

const char *TextoNombrado(const ModuloIdioma *modulo, const char *nombre, const char *espannol) {
  if (!espannol) espannol = "";
  if (!nombre || !modulo) return espannol;
  const auto texto = modulo->BuscaTexto(nombre);
  // A text the program formats with its own arguments: a translation that takes other ones would
  // read what the program never passes, so the Spanish wording stays.
  if (!texto || FirmaFormatoC(*texto) != FirmaFormatoC(espannol)) return espannol;
  // The module keeps each text as a whole string: the view ends where the text does.
  return texto->data();
}
