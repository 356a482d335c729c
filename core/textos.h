// Small helpers on texts used across the program: fields split by a separator (lines of a named
// text, fields of a currency override, lists kept in INI values), characters removed or replaced,
// blanks trimmed, the file name of a path. Texts are UTF-8; a "blank" is a space or a tab.
// Null texts are accepted everywhere and give the documented empty result.
#pragma once

#include <optional>
#include <string>

// The characters of an optional text, for the functions that take a C string; null when it is
// absent.
inline const char *TextoONulo(const std::optional<std::string> &t) { return t ? t->c_str() : nullptr; }

// Number of fields: separators found + 1; 0 for a null or empty text. An empty separator never
// splits (1 field).
int CuentaCampos(const char *texto, const char *separador);
// The n-th field (1-based); nullopt when the text has fewer fields, n < 1 or the text is null.
std::optional<std::string> ObtenCampo(const char *texto, const char *separador, int n);
// A copy without any occurrence of the character; nullopt for a null text.
std::optional<std::string> QuitaCaracter(const char *texto, char c);
// Replaces in place every occurrence of `de` by `a`; nothing when the text is null or either
// character is 0.
void ReemplazaCaracter(char *texto, char de, char a);
void ReemplazaCaracter(std::string &texto, char de, char a);
// The part after the last '/'; the whole text when it holds none; empty for null.
std::string NombreFicheroDeRuta(const char *ruta);
// Removes trailing blanks in place; the first character is never removed.
void QuitaBlancosFinales(char *texto);
void QuitaBlancosFinales(std::string &texto);
// Upper-cases in place (letters whose capital takes the same number of bytes); 0, or -1 for null.
int PasaAMayusculas(char *texto);
// A copy without leading and trailing blanks (an all-blank text gives the empty text); nullopt
// for null.
std::optional<std::string> QuitaBlancos(const char *texto);
