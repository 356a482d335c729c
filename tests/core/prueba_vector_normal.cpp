/*
 * Checks how a normal is set from a type letter and then classified as defined or vertical,
 * including null pointers and values close to 0.
 */
#include "core/vector_normal.h"

#include <gtest/gtest.h>

TEST(VectorNormal, TiposYConsultas) {
  struct Caso {
    char tipo;
    VectorNormal esperado;
    bool definida, vertical;
  };
  const Caso casos[] = {
      {'h', {0, 0, 1}, true, false},
      {'v', {0, 1, 0}, true, true},
      {'o', {0, 0, 0}, false, false},
  };
  for (const Caso &c : casos) {
    // Starts from values no case expects, so a component left unwritten shows.
    VectorNormal n{7, 7, 7};
    EXPECT_EQ(IniciarNormal(&n, c.tipo), 0);
    EXPECT_EQ(n.x, c.esperado.x);
    EXPECT_EQ(n.y, c.esperado.y);
    EXPECT_EQ(n.z, c.esperado.z);
    EXPECT_EQ(NormalDefinida(&n), c.definida) << c.tipo;
    EXPECT_EQ(NormalEsVertical(&n), c.vertical) << c.tipo;
  }
  VectorNormal sinCambio{0.5, 0.5, 0};
  // An unknown letter still returns 0 but leaves the vector alone; only null gives -1.
  EXPECT_EQ(IniciarNormal(&sinCambio, 'x'), 0);
  EXPECT_EQ(sinCambio.x, 0.5);
  EXPECT_EQ(IniciarNormal(nullptr, 'h'), -1);
  EXPECT_FALSE(NormalDefinida(nullptr));
  EXPECT_FALSE(NormalEsVertical(nullptr));
  // Components within the tolerance of 0 do not define a normal.
  const VectorNormal casiCero{0.000005, -0.000005, 0};
  EXPECT_FALSE(NormalDefinida(&casiCero));
  // Here z counts as 0 while x does not, which makes it vertical.
  const VectorNormal inclinada{0.7, 0, 0.000005};
  EXPECT_TRUE(NormalEsVertical(&inclinada));
}
