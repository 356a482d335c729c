/*
 * Screens out meaningless arguments before atan2, so callers receive no NaN.
 */
#include "calculation/matematica_segura.h"

#include <cmath>

double ArcoTangenteSegura(double y, double x) {
  if (!std::isfinite(x) || !std::isfinite(y) || (x == 0.0 && y == 0.0)) return 0.0;
  return std::atan2(y, x);
}
