// Order of UTF-8 texts without regard to letter case, as the project database's text collation
// compares them: first by the letters without accents, then with them, so that "Ángel" sorts
// among the A's and is equal only to itself in any letter case ("SEÑAL" equals "señal", "senal"
// does not). Case folding is that of platform/mayusculas.h. Independent of the process locale.
#pragma once

#include <string_view>

// The letter without its accent, in small letters ("É" → 'e', "ñ" → 'n'); any other character
// folded to small letters.
char32_t QuitaAcentoCodigo(char32_t cp);

// <0, 0, >0 as strcmp. Zero exactly when IgualSinMayusculas holds.
int ComparaSinCaso(std::string_view a, std::string_view b);
