// The light of one luminaire against the physics of a point source, with the sample photometric
// files: inverse square and cosine laws, flux and maintenance factor, shadowing by a wall, the
// Lambertian distribution, a wall mount and the measuring rotation turning the asymmetric file.
#include "luminarias_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/trazador_calculo.h"
#include "core/comprobar_valores.h"
#include "core/orientacion_producto.h"

#include <cmath>

using plano_prueba::AnnadeRecinto;
using plano_prueba::AnnadeRectangulo;

namespace {

double Nodo(double x, double y, double z0, ProductoColocado *p, const Trazador *t) {
  return CalculaContribucionNodo(x, y, z0, p, t).at(0);
}

} // namespace

TEST_F(LuminariasPrueba, FuentePuntualIsotropaSigueLaLeyDelInversoDelCuadrado) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 20);
  Referencia("ISO", "isotropa.nrl", 200.0); // any letter case finds the file
  ProductoColocado *p = Coloca("ISO", 10, 10, 2.5);
  ASSERT_EQ(CargaFotometriasPlanoActual(), 1);
  TrazadorCalculo t;
  ASSERT_NE(t.Obten(), nullptr);
  const double I0 = I0Isotropa(), h = 2.5;

  EXPECT_NEAR(Nodo(10, 10, 0, p, t.Obten()), 0.001 * I0 * 200 / (h * h), 1e-9);
  for (double d : {1.0, 3.0, 7.5}) {
    const double esperado = 0.001 * I0 * 200 * h / std::pow(d * d + h * h, 1.5);
    EXPECT_NEAR(Nodo(10 + d, 10, 0, p, t.Obten()), esperado, 1e-9 * esperado) << d;
    EXPECT_NEAR(Nodo(10, 10 - d, 0, p, t.Obten()), esperado, 1e-9 * esperado) << d;
  }
  // A plane at 1 m: the height above it is 1.5 m.
  EXPECT_NEAR(Nodo(10, 10, 1.0, p, t.Obten()), 0.001 * I0 * 200 / (1.5 * 1.5), 1e-9);
  // At the source itself nothing is computed; above it the direction points up: no light.
  EXPECT_EQ(Nodo(10, 10, 2.5, p, t.Obten()), 0.0);
  EXPECT_EQ(Nodo(10, 10, 3.0, p, t.Obten()), 0.0);
}

TEST_F(LuminariasPrueba, FlujoFactorDeMantenimientoYSuma) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 20);
  ReferenciaCatalogo *r = Referencia("ISO", "ISOTROPA.NRL", 100.0);
  ProductoColocado *a = Coloca("ISO", 5, 5, 3);
  ProductoColocado *b = Coloca("ISO", 12, 9, 2);
  CargaFotometriasPlanoActual();
  TrazadorCalculo t;
  const double ea = Nodo(8, 6, 0, a, t.Obten()), eb = Nodo(8, 6, 0, b, t.Obten());
  ASSERT_GT(ea, 0.0);
  ASSERT_GT(eb, 0.0);
  EXPECT_NEAR(CalculaIluminanciaNodo(8, 6, 0).at(0), ea + eb, 1e-12);

  r->LT = 200.0;
  EXPECT_NEAR(Nodo(8, 6, 0, a, t.Obten()), 2 * ea, 1e-12) << "doubling the flux doubles the light";
  for (double factor : {0.8, 0.5, 1.0}) {
    Objetivo()->factorMantenimiento = factor;
    EXPECT_NEAR(Nodo(8, 6, 0, a, t.Obten()), factor * 2 * ea, 1e-12) << factor;
  }

  // LT unset: listed without photometry even though the file is loaded; no reference: listed too.
  r->LT = -1.0;
  VaciaAvisoFotometrias();
  EXPECT_EQ(Nodo(8, 6, 0, a, t.Obten()), 0.0);
  Coloca("NO_EXISTE", 1, 1, 2);
  CalculaIluminanciaNodo(8, 6, 0);
  EXPECT_EQ(ObtenListaSinFotometria(), "ISO") << "listed once";
  EXPECT_EQ(ObtenListaSinReferencia(), "NO_EXISTE");
}

TEST_F(LuminariasPrueba, UnMuroOUnObstaculoDejanElNodoEnSombra) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 10);
  AnnadeRecinto(RECINTO_PARED, {{10, 0}, {10, 6}});
  AnnadeRectangulo(RECINTO_OBSTACULO, 14, 3, 15, 7);
  Referencia("ISO", "ISOTROPA.NRL", 100.0);
  ProductoColocado *p = Coloca("ISO", 5, 3, 2.5);
  CargaFotometriasPlanoActual();
  TrazadorCalculo t;
  EXPECT_GT(Nodo(9, 3, 0, p, t.Obten()), 0.0);
  EXPECT_EQ(Nodo(11, 3, 0, p, t.Obten()), 0.0) << "behind the wall, whatever the heights";
  EXPECT_GT(Nodo(12, 8, 0, p, t.Obten()), 0.0) << "past the wall's end the line is free";
  EXPECT_EQ(Nodo(19, 5, 0, p, t.Obten()), 0.0) << "behind the obstacle";
  EXPECT_EQ(Nodo(5, 12, 0, p, t.Obten()), 0.0) << "outside the areas";
  EXPECT_EQ(Nodo(9, 3, 0, p, nullptr), 0.0) << "no raster: nothing visible";
}

TEST_F(LuminariasPrueba, DistribucionLambertianaSigueElCoseno) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 20);
  Referencia("LAM", "LAMBERT.NRL", 1000.0);
  ProductoColocado *p = Coloca("LAM", 10, 10, 2.0);
  CargaFotometriasPlanoActual();
  TrazadorCalculo t;
  const double I0 = IntensidadMuestra(TipoFotometriaMuestra::Lambertiana, 0, 0);
  // Directions on stored parallels (0°, 30°, 60°): E = 0.001·I0·cos γ·Φ·cos γ / r².
  for (double grados : {0.0, 30.0, 60.0}) {
    const double g = grados * PI / 180.0, h = 2.0, d = h * std::tan(g);
    const double r2 = h * h + d * d;
    const double esperado = 0.001 * I0 * std::cos(g) * 1000.0 * std::cos(g) / r2;
    EXPECT_NEAR(Nodo(10 + d, 10, 0, p, t.Obten()), esperado, 1e-6 * esperado) << grados;
  }
}

TEST_F(LuminariasPrueba, MontajeEnParedYGiroDeMedidaOrientanElFicheroAsimetrico) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 20);
  ReferenciaCatalogo *r = Referencia("ASI", "ASIMETRICA.NRL", 1000.0);
  ProductoColocado *p = Coloca("ASI", 10, 10, 2.0);
  CargaFotometriasPlanoActual();
  TrazadorCalculo t;
  const LuminariaCalculo l = PreparaLuminariaCalculo(p, t.Obten());
  ASSERT_TRUE(l.emite);

  // Ceiling mount: the node at +x lies at C = 90°, the one at +y at C = 0°.
  double g, c;
  DireccionLuminaria(l, 12, 10, 0, &g, &c);
  EXPECT_NEAR(c, PI_MEDIOS, 1e-12);
  DireccionLuminaria(l, 10, 12, 0, &g, &c);
  EXPECT_NEAR(c, 0.0, 1e-12);
  EXPECT_NEAR(g, std::atan2(2.0, 2.0), 1e-12);
  // The file is tilted towards C = 0: the node at +y gets more than the one at -y.
  EXPECT_GT(Nodo(10, 12, 0, p, t.Obten()), Nodo(10, 8, 0, p, t.Obten()));

  // Wall mount (alfa = π/2): the downward axis is horizontal, towards +y; a node below the
  // luminaire is seen at γ = 90° (the equator of the file).
  p->alfa = 1.5707963267944118;
  const LuminariaCalculo pared = PreparaLuminariaCalculo(p, t.Obten());
  DireccionLuminaria(pared, 10, 10, 0, &g, &c);
  EXPECT_NEAR(g, PI_MEDIOS, 1e-9);
  DireccionLuminaria(pared, 10, 15, 2.0, &g, &c);
  EXPECT_NEAR(g, 0.0, 1e-9) << "straight ahead of the wall luminaire is its downward axis";
  DireccionLuminaria(pared, 10, 5, 2.0, &g, &c);
  EXPECT_NEAR(g, PI, 1e-9) << "behind it: above the horizontal, no light";
  EXPECT_GT(Nodo(10, 14, 0, p, t.Obten()), 0.0);
  EXPECT_EQ(Nodo(10, 6, 0, p, t.Obten()), 0.0);

  // Measured turned a quarter about its axis (φ = 90°): the file's bright side C = 0 now falls
  // towards +x, and +y gets what -x got before.
  p->alfa = 0.0;
  const double antesY = Nodo(10, 12, 0, p, t.Obten()), antesMenosX = Nodo(8, 10, 0, p, t.Obten());
  r->GiroMedidasPhy = 90.0;
  EXPECT_NEAR(Nodo(12, 10, 0, p, t.Obten()), antesY, 1e-9 * antesY);
  EXPECT_NEAR(Nodo(10, 12, 0, p, t.Obten()), antesMenosX, 1e-9 * antesMenosX);
  EXPECT_GT(antesY, antesMenosX * 1.05);

  // The measuring rotation: our precomputed form equals the product manager's correction.
  p->alfa = 0.3;
  p->gamma = 1.1;
  r->GiroMedidasPhy = 30.0;
  r->GiroMedidasTheta = 20.0;
  r->GiroMedidasBeta = -45.0;
  const LuminariaCalculo girada = PreparaLuminariaCalculo(p, t.Obten());
  for (auto [x, y, z] : {std::tuple{12.0, 10.5, 0.0}, {7.0, 13.0, 0.5}, {10.0, 6.0, 1.0}}) {
    double g1, c1;
    DireccionLuminaria(girada, x, y, z, &g1, &c1);
    double g2, c2;
    CalculaDireccionFotometrica(x, y, z, p->x, p->y, p->z, p->alfa, p->beta, p->gamma, &g2, &c2);
    ASSERT_EQ(CorrigeDireccionGiroMedidas(p, &g2, &c2), 0);
    EXPECT_NEAR(g1, g2, 1e-12);
    EXPECT_NEAR(c1, c2, 1e-12);
  }
}

TEST_F(LuminariasPrueba, CaraConRotuloYSusFactoresDeFlujo) {
  // Light leaving through the signed bottom face (every direction below the horizontal).
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 20);
  ReferenciaCatalogo *r = Referencia("SEN", "ISOTROPA.NRL", 100.0);
  ProductoColocado *p = Coloca("SEN", 10, 10, 2.0);
  ASSERT_EQ(CargaFotometriasPlanoActual(), 1);
  TrazadorCalculo t;
  const double sinRotulo = Nodo(12, 10, 0, p, t.Obten());
  ASSERT_GT(sinRotulo, 0.0);
  const struct {
    const char *caso;
    int32_t rotulosReferencia;
    double factorIntensidad, factorFlujo;
    int32_t obligadaReferencia;
    uint16_t carasObligadas;
    double esperado;
  } casos[] = {
      {"intensity factor unset: no factor", 1, -1.0, -1.0, -1, 0, 1.0},
      {"the face's intensity factor", 1, 0.4, -1.0, -1, 0, 0.4},
      {"a mandatory face keeps the sign flux factor", 1, 0.4, 0.7, 1, 1, 0.7},
      {"mandatory elsewhere: this face's intensity factor alone", 1, 0.4, 0.7, 1, 2, 0.4},
      {"a reference without signs of its own: half the flux", 0, 0.4, -1.0, -1, 0, 0.5},
  };
  p->numRotulos = 1;
  p->carasConRotulo = 1;
  for (const auto &c : casos) {
    r->NumRotulos = c.rotulosReferencia;
    r->FactorIntensidadAccRotulo = c.factorIntensidad;
    r->FactorFlujoAccRotulo = c.factorFlujo;
    r->ObligadaPosicionRotuloEmerg = c.obligadaReferencia;
    p->carasObligadasEmergencia = c.carasObligadas;
    EXPECT_NEAR(Nodo(12, 10, 0, p, t.Obten()), c.esperado * sinRotulo, 1e-12) << c.caso;
  }
}

TEST(CaraRotuloDireccion, OrdenDeLasCaras) {
  const double g = 100.0 * PI / 180.0, c = 45.0 * PI / 180.0;
  EXPECT_EQ(ObtenCaraRotuloDireccion(uint16_t{2 | 16}, g, c), 2);
  EXPECT_EQ(ObtenCaraRotuloDireccion(uint16_t{16}, g, c), 16);
  EXPECT_EQ(ObtenCaraRotuloDireccion(uint16_t{1 | 16}, 0.2, c), 1);
  EXPECT_EQ(ObtenCaraRotuloDireccion(uint16_t{4}, g, c), -1);
  EXPECT_EQ(ObtenCaraRotuloDireccion(uint16_t{0}, g, c), -1);
}
