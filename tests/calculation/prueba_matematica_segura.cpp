/*
 * Checks against small tables that a square root and an arc tangent stay finite on arguments such
 * as NaN.
 */
#include "calculation/matematica_segura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MatematicaSegura, RaizDeNegativosYNaN) {
  struct Caso {
    double x, esperado;
  };
  // The root is that of the absolute value: -4 gives 2.
  for (const Caso c : {Caso{4.0, 2.0}, Caso{-4.0, 2.0}, Caso{0.0, 0.0}, Caso{-0.0, 0.0}, Caso{-1e-18, 1e-9},
                       Caso{std::nan(""), 0.0}})
    EXPECT_DOUBLE_EQ(RaizSegura(c.x), c.esperado) << c.x;
}

TEST(MatematicaSegura, ArcoTangenteSinErroresDeDominio) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    double y, x, esperado;
  };
  // Plain atan2 would give pi/4 for two infinities and -pi for two negative zeros; here both must
  // be 0.
  for (const Caso c : {Caso{1.0, 1.0, M_PI / 4}, Caso{1.0, -1.0, 3 * M_PI / 4}, Caso{-1.0, 0.0, -M_PI / 2},
                       Caso{0.0, 0.0, 0.0}, Caso{-0.0, -0.0, 0.0}, Caso{std::nan(""), 1.0, 0.0},
                       Caso{1.0, inf, 0.0}, Caso{inf, inf, 0.0}})
    EXPECT_DOUBLE_EQ(ArcoTangenteSegura(c.y, c.x), c.esperado) << c.y << " " << c.x;
}
