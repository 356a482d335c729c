// An isolated luminaire against a point source's physics and against the plan's own calculation:
// the same reference, angles, signs and factor give the same light, so the coverage searches and
// the grid calculation agree.
#include "luminarias_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/iluminancia_luminaria_aislada.h"
#include "core/comprobar_valores.h"

#include <cmath>
#include <memory>

namespace {

// unique_ptr skips its deleter on null, so a file that fails to open never reaches
// CierraFotometria.
struct CierraAlSalir {
  void operator()(Fotometria *f) const { CierraFotometria(f); }
};
using FotometriaAbierta = std::unique_ptr<Fotometria, CierraAlSalir>;

FotometriaAbierta Abre(const char *nombre) {
  return FotometriaAbierta(AbreFotometria(ObtenRutaFotometria(nombre)));
}

} // namespace

TEST_F(LuminariasPrueba, AisladaSigueLaFuentePuntualYElFactorDeFlujo) {
  ReferenciaCatalogo *r = Referencia("ISO", "ISOTROPA.NRL", 200.0);
  const FotometriaAbierta f = Abre("ISOTROPA.NRL");
  ASSERT_NE(f, nullptr);
  const double I0 = I0Isotropa(), H = 2.5;
  // Prepares the luminaire afresh at (1, 2) and height H on each call, so a call can vary the
  // factor alone; a negative factor must leave the light unscaled.
  const auto E = [&](double factor, double x, double y, double h) {
    return CalculaIluminanciaLuminariaAislada(
        PreparaLuminariaAislada(r, f.get(), 1.0, 2.0, H, 0, 0, 0, 0, 0, factor), x, y, h);
  };
  for (double d : {0.0, 1.0, 3.0, 7.5}) {
    // Inverse square times the cosine of incidence: with r² = d² + H², I / r² · H / r = I · H /
    // r³. At d = 0 this is 0.2 · I0 / 6.25 = 0.032 · I0.
    const double esperado = 0.001 * I0 * 200 * H / std::pow(d * d + H * H, 1.5);
    EXPECT_NEAR(E(-1.0, 1.0 + d, 2.0, 0.0), esperado, 1e-9 * esperado) << d;
    EXPECT_NEAR(E(0.5, 1.0, 2.0 - d, 0.0), 0.5 * esperado, 1e-9 * esperado) << d;
  }
  EXPECT_EQ(E(0.0, 1.0, 2.0, 0.0), 0.0) << "a factor of 0 puts the light out";
  EXPECT_EQ(E(-1.0, 1.0, 2.0, H), 0.0) << "at the source itself";
  EXPECT_EQ(E(-1.0, 3.0, 2.0, 3.0), 0.0) << "a plane above the source";

  EXPECT_FALSE(PreparaLuminariaAislada(nullptr, f.get(), 0, 0, H, 0, 0, 0, 0, 0, -1).emite);
  EXPECT_FALSE(PreparaLuminariaAislada(r, nullptr, 0, 0, H, 0, 0, 0, 0, 0, -1).emite);
  // Comes last because E reads the same reference, and a negative LT stops it from emitting.
  r->LT = -1.0;
  EXPECT_FALSE(PreparaLuminariaAislada(r, f.get(), 0, 0, H, 0, 0, 0, 0, 0, -1).emite) << "LT unset";
  EXPECT_TRUE(ObtenListaSinFotometria().empty()) << "nothing is listed for the plan";
}

TEST_F(LuminariasPrueba, AisladaCoincideConLaContribucionDelPlano) {
  ReferenciaCatalogo *r = Referencia("ASI", "ASIMETRICA.NRL", 300.0);
  // Turns, sign factor and mounting distance are all nonzero, so a term that one of the two paths
  // dropped would show as a difference.
  r->GiroMedidasPhy = 30.0;
  r->GiroMedidasTheta = 10.0;
  r->FactorFlujoAccRotulo = 0.4;
  r->DistanciaAmarreEmision = 0.2;
  Objetivo()->factorMantenimiento = 0.8;
  const FotometriaAbierta f = Abre("ASIMETRICA.NRL");
  ASSERT_NE(f, nullptr);
  const double alfa = 1.5707963267944118, gamma = 0.7;
  ProductoColocado *p = Coloca("ASI", 0, 0, 2.7, alfa, gamma);
  p->numRotulos = 1;
  p->carasConRotulo = 2;
  ASSERT_EQ(CargaFotometriasPlanoActual(), 1);
  LuminariaCalculo plano = PreparaLuminariaCalculo(p, nullptr);
  ASSERT_TRUE(plano.emite);
  // The isolated luminaire has no walls around it, so the plan's one must ignore shadows too; the
  // sums below pass no tracer.
  plano.sinSombras = true;
  // Repeats by hand what the plan side takes from the placed product and the target: the same
  // angles, one sign with two faces and the 0.8 maintenance factor.
  const LuminariaCalculo aislada = PreparaLuminariaAislada(r, f.get(), 0, 0, 2.7, alfa, 0, gamma, 1, 2, 0.8);
  const LuminariaCalculo sinRotulo =
      PreparaLuminariaAislada(r, f.get(), 0, 0, 2.7, alfa, 0, gamma, 0, 0, 0.8);
  ASSERT_TRUE(aislada.emite);

  const double altura = 0.5;
  int distintas = 0, iluminadas = 0;
  for (double x = -4; x <= 4; x += 0.7)
    for (double y = -4; y <= 4; y += 0.9) {
      double e = 0.0;
      SumaContribucionNodo(plano, nullptr, x, y, 0.0, &altura, 1, &e);
      const double a = CalculaIluminanciaLuminariaAislada(aislada, x, y, altura);
      // Relative for bright points, absolute near zero, where a purely relative tolerance would
      // vanish.
      EXPECT_NEAR(a, e, 1e-12 * (1 + e)) << x << " " << y;
      iluminadas += e > 0.0;
      distintas += std::fabs(CalculaIluminanciaLuminariaAislada(sinRotulo, x, y, altura) - a) > 1e-9;
    }
  EXPECT_GT(iluminadas, 20);
  EXPECT_GT(distintas, 0) << "the sign's flux rule is in force";
}
