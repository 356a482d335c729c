// The number a user types in an edit of the program's dialogs and palettes: a finite decimal
// number, with a decimal comma read as a decimal point. Leading and trailing blanks are allowed;
// anything else (a second number, letters, "inf", "nan", a hexadecimal number) makes the text no
// number, so that no edit ever hands an infinite or undefined value to the plan.
#pragma once

#include <optional>
#include <string_view>

// [sign] digits [. digits] [e|E [sign] digits], at least one digit before the exponent, and the
// value finite (an exponent too large is refused). nullopt for anything else, the empty text and
// a text of blanks.
std::optional<double> LeeNumeroDecimal(std::string_view texto);
