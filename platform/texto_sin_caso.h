// Letter case of UTF-8 texts, the way the database and the system's look-ups compare names: without
// regard to case, accented letters included ("SEÑAL" equals "señal", "Ángulo" equals "ángulo").
// Covers Latin-1, Latin Extended-A, Greek and Cyrillic; other characters are left as they are.
// Independent of the process locale.
#pragma once

#include <string>
#include <string_view>

char32_t PasaCodigoAMinuscula(char32_t cp);
char32_t PasaCodigoAMayuscula(char32_t cp);
// The letter without its accent, in lower case ("É" → 'e', "ñ" → 'n'); other characters lower-cased.
char32_t QuitaAcentoCodigo(char32_t cp);

std::string PasaAMinusculas(std::string_view utf8);
std::string PasaAMayusculas(std::string_view utf8);

// Equality without regard to case (accents still count: "e" differs from "é").
bool SonIgualesSinCaso(std::string_view a, std::string_view b);

// Order without regard to case: first by the letters without accents, then with them, so that
// "Ángel" sorts among the A's and equal only to itself in any case. <0, 0, >0 as strcmp.
int ComparaSinCaso(std::string_view a, std::string_view b);
