// Tolerant comparisons of doubles, angle normalisation and the checks of numeric edit texts.
// One absolute tolerance (TOLERANCIA) serves every comparison; it is not scaled by magnitude.
// Angles are in radians.
#pragma once

inline constexpr double TOLERANCIA = 1e-5;
inline constexpr double PI = 3.141592653589793;
inline constexpr double PI_MEDIOS = 1.5707963267948966;
inline constexpr double TRES_PI_MEDIOS = 4.71238898038469;
inline constexpr double DOS_PI = 6.283185307179586;

// |a - b| < TOLERANCIA.
bool EsIgual(double a, double b);
// a < b (exactly) or EsIgual(a, b).
bool EsMenorOIgual(double a, double b);
// a > b (exactly) or EsIgual(a, b).
bool EsMayorOIgual(double a, double b);

// The angle brought into [0, 2π); within the tolerance of a whole turn it becomes exactly 0.
// Any finite input ends (whole turns are computed, not counted out).
double NormalizaAngulo(double angulo);
// Quadrant 1..4 of the normalised angle; each quadrant includes its upper bound (tolerant) and
// quadrant 1 includes 0.
int ObtenCuadranteAngulo(double angulo);

// Whether the text begins with a number as a "%lf" scan reads it (leading blanks skipped, '.' as
// decimal separator, trailing text ignored), whatever the process locale. A null text is not one.
bool EsValorNumerico(const char *texto);
// As EsValorNumerico, and the value is > 0 / >= 0 (exact tests).
bool EsValorPositivo(const char *texto);
bool EsValorNoNegativo(const char *texto);
