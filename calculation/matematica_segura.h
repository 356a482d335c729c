// Square root and arc tangent as the calculation expects them: the calculation feeds them values
// that rounding may push just outside their domain (a squared distance of -1e-17, a direction of
// zero length), and a NaN there would spread through a whole grid. Instead of a run-time error hook
// these two functions give the neutral answer explicitly.
#pragma once

#include <cmath>

// The square root of |x|: a negative argument gives the root of its magnitude. NaN gives 0.
// Inline: the intensity look-ups call it four times each.
inline double RaizSegura(double x) { return std::isnan(x) ? 0.0 : std::sqrt(std::fabs(x)); }

// atan2(y, x) in radians, or 0 when the call has no meaningful answer: both arguments 0, or any
// argument NaN or infinite.
double ArcoTangenteSegura(double y, double x);
