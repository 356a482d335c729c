// Rounding helpers: whole numbers for pixel coordinates and displayed values, and multiples of a
// step (plan coordinates are stored rounded to 0.01 m). Each keeps its own rule for halves; a
// step of exactly 0 (an exact test, not a tolerant one) returns the value unchanged.
#pragma once

#include <cstdint>

// floor(x) when x - floor(x) < 0.5, else ceil(x): halves go towards +∞ (2.5 → 3, -2.5 → -2).
double RedondeaEntero(double x);
// The nearest multiple of the step; a remainder of exactly half a step rounds down
// (0.125 with step 0.25 → 0).
double RedondeaMultiplo(double x, double paso);
// The largest multiple of |step| not above x.
double RedondeaMultiploInferior(double x, double paso);
// x when x/step is whole, else the next multiple of the step above floor(x/step).
double RedondeaMultiploSuperior(double x, double paso);
// x truncated towards 0 and held within 32 bits: a value beyond the range gives its nearest end,
// one that is not a number 0, instead of an undefined conversion (a pixel of a huge zoom, a count
// worked out from an absurd spacing).
int32_t EnteroAcotado(double x);
