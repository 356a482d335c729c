#include "core/orientacion_producto.h"

#include "core/comprobar_valores.h"
#include "productos_prueba.h"

#include <cmath>

namespace {
using Orientacion = ProductosPrueba;

TEST(GiraPunto3D, CadaGiroPorSeparado) {
  struct Caso {
    double a1, a2, a3;
    double x, y, z; // expected turn of (1, 2, 3)
  } casos[] = {
      {0, 0, 0, 1, 2, 3},
      {0, PI_MEDIOS, 0, -2, 1, 3}, // about z
      {0, 0, PI_MEDIOS, -2, 1, 3}, // about z, after the others
      {PI_MEDIOS, 0, 0, 1, 3, -2}, // in the (y, z) plane
      {PI_MEDIOS, PI_MEDIOS, 0, -2, 3, -1},
  };
  for (const Caso &c : casos) {
    double x, y, z;
    GiraPunto3D(1, 2, 3, c.a1, c.a2, c.a3, &x, &y, &z);
    EXPECT_NEAR(x, c.x, 1e-12);
    EXPECT_NEAR(y, c.y, 1e-12);
    EXPECT_NEAR(z, c.z, 1e-12);
  }
}

TEST_F(Orientacion, DesplazamientoDeEmision) {
  ReferenciaCatalogo *r = AnnadeReferencia("LUZ");
  r->DistanciaAmarreEmision = 0.1;
  ProductoColocado *p = Coloca("LUZ");
  double dx = 9, dy = 9, dz = 9;
  ASSERT_EQ(CalculaDesplazamientoEmision(p, &dx, &dy, &dz), 0);
  EXPECT_EQ(dx, 0.0);
  EXPECT_EQ(dy, 0.0);
  EXPECT_DOUBLE_EQ(dz, -0.1);

  // Mounted on a wall (alfa = π/2) the emission point moves out horizontally.
  p->alfa = PI_MEDIOS;
  ASSERT_EQ(CalculaDesplazamientoEmision(p, &dx, &dy, &dz), 0);
  EXPECT_NEAR(dx, 0.0, 1e-12);
  EXPECT_NEAR(dy, 0.1, 1e-12);
  EXPECT_NEAR(dz, 0.0, 1e-12);

  r->DistanciaAmarreEmision = 0.0;
  ASSERT_EQ(CalculaDesplazamientoEmision(p, &dx, &dy, &dz), 0);
  EXPECT_EQ(dy, 0.0);

  ProductoColocado *huerfano = Coloca("NO CARGADA");
  dx = 5;
  EXPECT_EQ(CalculaDesplazamientoEmision(huerfano, &dx, &dy, &dz), -2);
  EXPECT_EQ(dx, 0.0);
  EXPECT_EQ(CalculaDesplazamientoEmision(nullptr, &dx, &dy, &dz), -1);
}

TEST_F(Orientacion, AngulosDeEjes) {
  AnnadeReferencia("LUZ");
  ProductoColocado *p = Coloca("LUZ");
  double a1 = 9, a2 = 9, a3 = 9;
  ASSERT_EQ(CalculaAngulosEjesProducto(p, &a1, &a2, &a3), 0);
  EXPECT_EQ(a1, 0.0);
  EXPECT_EQ(a2, 0.0);
  EXPECT_EQ(a3, 0.0);

  p->alfa = PI_MEDIOS;
  ASSERT_EQ(CalculaAngulosEjesProducto(p, &a1, &a2, &a3), 0);
  EXPECT_NEAR(a1, PI_MEDIOS, 1e-9);

  // Upside down: the axis is vertical again and the first angle is exactly π.
  p->alfa = PI;
  ASSERT_EQ(CalculaAngulosEjesProducto(p, &a1, &a2, &a3), 0);
  EXPECT_EQ(a1, PI);
  EXPECT_EQ(a3, 0.0);
  EXPECT_TRUE(std::isfinite(a2));

  // A turn about the vertical axis alone is read back as the second angle.
  p->alfa = 0;
  p->beta = 0.5;
  ASSERT_EQ(CalculaAngulosEjesProducto(p, &a1, &a2, &a3), 0);
  EXPECT_EQ(a1, 0.0);
  EXPECT_NEAR(a2, 0.5, 1e-6);

  EXPECT_EQ(CalculaAngulosEjesProducto(Coloca("NADA"), &a1, &a2, &a3), -2);
  EXPECT_EQ(CalculaAngulosEjesProducto(nullptr, &a1, &a2, &a3), -1);
}

TEST_F(Orientacion, CorreccionDeDireccionPorGiroDeMedidas) {
  ReferenciaCatalogo *r = AnnadeReferencia("LUZ");
  ProductoColocado *p = Coloca("LUZ");
  double polar = 0.7, azimut = 1.2;
  ASSERT_EQ(CorrigeDireccionGiroMedidas(p, &polar, &azimut), 0); // no rotation: unchanged
  EXPECT_NEAR(polar, 0.7, 1e-12);
  EXPECT_NEAR(azimut, 1.2, 1e-12);

  r->GiroMedidasPhy = 90; // the direction is turned back a quarter about z
  polar = PI_MEDIOS;
  azimut = PI_MEDIOS;
  ASSERT_EQ(CorrigeDireccionGiroMedidas(p, &polar, &azimut), 0);
  EXPECT_NEAR(azimut, 0.0, 1e-9);
  EXPECT_NEAR(polar, PI_MEDIOS, 1e-9);

  polar = 0; // straight down the axis: both components of the horizontal part are exactly 0
  azimut = 0.3;
  r->GiroMedidasPhy = 0;
  ASSERT_EQ(CorrigeDireccionGiroMedidas(p, &polar, &azimut), 0);
  EXPECT_EQ(azimut, 0.0);
  EXPECT_EQ(polar, 0.0);

  EXPECT_EQ(CorrigeDireccionGiroMedidas(Coloca("NADA"), &polar, &azimut), -2);
  EXPECT_EQ(CorrigeDireccionGiroMedidas(nullptr, &polar, &azimut), -1);
}
} // namespace
