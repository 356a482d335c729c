/*
 * Rounds with floor and ceil and decides halves by comparing the remainder.
 */
#include "core/redondeo.h"

#include <cmath>
#include <cstdint>

int32_t EnteroAcotado(double x) {
  // The negated test also catches NaN, which x != x then separates from values below the range.
  if (!(x >= -2147483648.0)) return x != x ? 0 : INT32_MIN;
  if (x > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(x);
}

double RedondeaEntero(double x) {
  const double f = std::floor(x);
  return x - f < 0.5 ? f : std::ceil(x);
}

// With 0.38 and step 0.25, q is 1 and r is 0.13, above 0.125, so the result is 0.5.
double RedondeaMultiplo(double x, double paso) {
  if (paso == 0) return x;
  const double q = std::floor(x / paso);
  const double r = x - q * paso;
  return r <= paso * 0.5 ? q * paso : (q + 1) * paso;
}

double RedondeaMultiploInferior(double x, double paso) {
  if (paso == 0) return x;
  const double s = std::fabs(paso);
  return std::floor(x / s) * s;
}

double RedondeaMultiploSuperior(double x, double paso) {
  if (paso == 0) return x;
  const double q = x / paso;
  const double f = std::floor(q);
  return f == q ? q * paso : (f + 1) * paso;
}
