/*
 * Turns a point by adding the angle to its polar angle about the centre; a null pointer leaves the
 * point unchanged.
 */
#include "core/gira_punto.h"

#include <cmath>
#include <numbers>

void GiraPuntoSobreCentro(double angulo, double cx, double cy, double *x, double *y) {
  if (!x || !y) return;
  double dx = *x - cx, dy = *y - cy;
  double r = std::sqrt(dx * dx + dy * dy);
  double theta;
  if (std::fabs(dx) < 1e-5) {
    theta = dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  } else {
    // atan covers only the right half-plane; (-1, 1) gives -π/4, corrected below to 3π/4.
    theta = std::atan(dy / dx);
    if (dx <= 0) theta += std::numbers::pi;
  }
  *x = cx + r * std::cos(theta + angulo);
  *y = cy + r * std::sin(theta + angulo);
}
