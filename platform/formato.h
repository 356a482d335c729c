// Number formatting and parsing that never depends on the user's locale: the decimal point is
// always '.', as the system's files and texts expect.
#pragma once

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

// printf-style formatting in the C locale, into a string of any length. The pattern must be the
// program's own (a string-table text or a literal), never user text.
std::string FormateaC(const char *patron, ...) __attribute__((format(printf, 1, 2)));
std::string FormateaCV(const char *patron, va_list args);
// What a printf pattern takes, one letter per argument in order: 'i' int (d i o u x X c, and a '*'
// width or precision), 'l' long, 'L' long long / intmax_t, 'z' size_t / ptrdiff_t, 'f' double,
// 'F' long double, 's' char string, 'S' wide string, 'p' pointer; '%%' takes nothing. A
// conversion printf cannot take safely (%n, a numbered argument, an unknown letter, a '%' at the
// end) gives '?'. Two patterns with the same answer can format the same arguments.
std::string FirmaFormatoC(std::string_view patron);

// A double with a fixed number of decimals, halves rounded away from zero (not printf's
// half-to-even on the binary value): 2.5 with 0 decimals gives "3", -0.125 with 2 gives "-0.13".
std::string FormateaDecimales(double valor, int decimales);

// Whole-text parses in the C locale; surrounding blanks are allowed, anything else fails.
std::optional<double> LeeDouble(std::string_view texto);
std::optional<long long> LeeEntero(std::string_view texto);
// strtod-like lenient parse: the longest valid prefix, 0 when there is none (atof's contract).
double LeeDoublePrefijo(std::string_view texto);
long LeeEnteroPrefijo(std::string_view texto);
