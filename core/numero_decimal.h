// The number a user types in an edit of the program's dialogs and palettes: a finite decimal
// number, with a decimal comma read as a decimal point. Leading and trailing blanks are allowed;
// anything else (a second number, letters, "inf", "nan", a hexadecimal number) makes the text no
// number, so that no edit ever hands an infinite or undefined value to the plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// [sign] digits [. digits] [e|E [sign] digits], at least one digit before the exponent, and the
// value finite (an exponent too large is refused). nullopt for anything else, the empty text and
// a text of blanks.
std::optional<double> LeeNumeroDecimal(std::string_view texto);

// The largest magnitude a typed measure (a position, a length, a height, an illuminance, an
// angle in degrees) may have: far beyond any building or plan, and small enough that every value
// derived from it stays finite and the plan it goes into reads back.
inline constexpr double kValorTecleadoMaximo = 1e12;

// The number typed in a field of the program: LeeNumeroDecimal's value when it lies in
// [minimo, maximo], nullopt for any other text. Every edit that takes a number reads it through
// this (or LeeEnteroCampo); the field then shows its own message for nullopt.
std::optional<double> LeeNumeroCampo(std::string_view texto, double minimo = -kValorTecleadoMaximo,
                                     double maximo = kValorTecleadoMaximo);

// A whole count typed in a field: the number read as LeeNumeroCampo reads it, its fraction
// dropped, when the result lies in [minimo, maximo]; nullopt otherwise. Nothing out of range is
// ever converted to an integer.
std::optional<int32_t> LeeEnteroCampo(std::string_view texto, int32_t minimo, int32_t maximo);
