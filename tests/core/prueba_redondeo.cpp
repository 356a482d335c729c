/*
 * Checks rounding to whole numbers and to multiples of a step, using tables of inputs and expected
 * results. The two rules for halves differ: whole numbers send a half up, multiples send an exact
 * half step down. A step of 0 leaves the number as it is.
 */
#include "core/redondeo.h"

#include <gtest/gtest.h>

namespace {
struct Caso {
  double x, paso, esperado;
};
} // namespace

TEST(Redondeo, EnteroMitadesHaciaArriba) {
  // Up means towards plus infinity, so -2.5 gives -2 and not -3.
  const double casos[][2] = {
      {2.5, 3},   {-2.5, -2}, {-2.6, -3},
      {2.49, 2},  {-0.5, 0},  {0.5, 1},
      {-3.0, -3}, {7.0, 7},   {1e15 + 0.5, 1e15 + 1},
  };
  for (const auto &c : casos) EXPECT_EQ(RedondeaEntero(c[0]), c[1]) << c[0];
}

TEST(Redondeo, MultiploConMediosPasosHaciaAbajo) {
  // Down means towards minus infinity, so -0.125 goes to -0.25 and not to 0.
  const Caso casos[] = {
      {0.125, 0.25, 0.0},  // an exact half step rounds down
      {0.375, 0.25, 0.25}, // and so for every exact half
      {-0.125, 0.25, -0.25}, {0.13, 0.25, 0.25},
      {0.12, 0.25, 0.0},     {1.234, 0.0, 1.234}, // step exactly 0: unchanged
      {1.0, 0.25, 1.0},      {-1.1, 0.25, -1.0},
      {2.0, 0.5, 2.0},       {2.25, 0.5, 2.0},
  };
  for (const Caso &c : casos)
    EXPECT_DOUBLE_EQ(RedondeaMultiplo(c.x, c.paso), c.esperado) << c.x << " / " << c.paso;
  // Plan coordinates are kept to the centimetre.
  EXPECT_NEAR(RedondeaMultiplo(3.14159, 0.01), 3.14, 1e-12);
  EXPECT_NEAR(RedondeaMultiplo(-3.146, 0.01), -3.15, 1e-12);
}

TEST(Redondeo, MultiploInferiorYSuperior) {
  // The sign of the step does not matter: -0.3 gives -0.5 with a step of 0.25 or -0.25.
  const Caso inferior[] = {
      {-0.3, -0.25, -0.5}, {-0.3, 0.25, -0.5}, {0.3, 0.25, 0.25}, {0.5, 0.25, 0.5}, {0.7, 0.0, 0.7},
  };
  for (const Caso &c : inferior)
    EXPECT_DOUBLE_EQ(RedondeaMultiploInferior(c.x, c.paso), c.esperado) << c.x << " / " << c.paso;
  const Caso superior[] = {
      {1.0, 0.25, 1.0}, {1.01, 0.25, 1.25}, {-1.01, 0.25, -1.0}, {0.0, 0.25, 0.0}, {0.7, 0.0, 0.7},
  };
  for (const Caso &c : superior)
    EXPECT_DOUBLE_EQ(RedondeaMultiploSuperior(c.x, c.paso), c.esperado) << c.x << " / " << c.paso;
}
