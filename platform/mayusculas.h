// Letter case of UTF-8 texts, as the system's names compare on Windows: INI sections and keys,
// file names that come from data, currency codes. Covers ASCII, Latin-1, Latin Extended-A, Greek
// and Cyrillic capitals; other characters compare as they are. Independent of the user's locale.
#pragma once

#include <string>
#include <string_view>

char32_t MinusculaCodigo(char32_t cp);
char32_t MayusculaCodigo(char32_t cp);

// True when both texts are equal once folded to small letters.
bool IgualSinMayusculas(std::string_view a, std::string_view b);

std::string AMinusculas(std::string_view texto);
std::string AMayusculas(std::string_view texto);

// Letter case as Unicode folds it for caseless matching, in every script: its simple case folding,
// one character for one ("ΩΜΈΓΑ" and "ωμέγα", "Σ", "σ" and the final "ς", "TƯỜNG" and "tường",
// "Ș" and "ș" fold alike; "ß" stays "ß", apart from "ss", as CAD programs keep them apart). Bytes
// that are not UTF-8 fold to themselves and match only themselves. Independent of the locale.
std::string PliegaMayusculasUnicode(std::string_view texto);
// True when both texts are equal once folded so (PliegaMayusculasUnicode(a) ==
// PliegaMayusculasUnicode(b)), without building either.
bool IgualSinMayusculasUnicode(std::string_view a, std::string_view b);
