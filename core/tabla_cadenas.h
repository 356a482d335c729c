// The texts the program shows, in the current language: the string table (by number) and the
// named texts (long paragraphs, by name). Both tables are program-wide. The string table starts
// with the built-in Spanish texts and the named texts with their placeholders; loading a language
// module replaces every entry the module defines and keeps the others as they were, so a number a
// translation lacks keeps the wording of the language loaded before it.
//
// Returned texts belong to the tables and stay valid until the next load (a language switch);
// callers that format them do so into buffers of their own.
#pragma once

#include "platform/modulo_idioma.h"

#include <cstdint>
#include <vector>

// The current text of a number; the empty text (never null) when the table does not hold it.
// Numbers 280 to 286 (the currency rows) are not in the table: the currency table reads them from
// the module itself.
const char *TextoCadena(int numero);
// The current named text; the name itself when the name is not in the table (names compare
// exactly); the empty text for a null name.
const char *TextoRecurso(const char *nombre);
// The same, with the text to give when the name is not in the table.
const char *TextoRecurso(const char *nombre, const char *defecto);

// Loads every number of the table from the module (texts cut to 255 characters; an empty or
// missing text keeps the entry's text), then CargarTextosRecurso. A text whose printf conversions
// (their count and kinds, see FirmaFormatoC) differ from the built-in text's would format the
// program's arguments wrongly: it is refused and the entry keeps its text. Returns the numbers
// refused, in table order.
std::vector<uint32_t> CargarTablaCadenas(const ModuloIdioma *modulo);
// Loads every named text that the module holds.
void CargarTextosRecurso(const ModuloIdioma *modulo);

// Back to the built-in Spanish texts and the placeholders (start of a test).
void RestableceTablasTexto();
