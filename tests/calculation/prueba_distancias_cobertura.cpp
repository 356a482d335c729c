// Coverage distances of an isolated luminaire: the 0.1 m walk against the point source's closed
// form (its end is the last sample that reaches the target), the search limit, the uniformity loop
// and the spacing search against slow references built from single samples, the coverage patterns
// and the area of the coverage ellipse.
#include "luminarias_prueba.h"

#include "calculation/distancias_cobertura.h"
#include "calculation/iluminancia_luminaria_aislada.h"
#include "core/comprobar_valores.h"
#include "core/proyecto.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double AlfaPared = 1.5707963267944118;
constexpr double H = 2.5;

struct CierraAlSalir {
  void operator()(Fotometria *f) const { CierraFotometria(f); }
};
using FotometriaAbierta = std::unique_ptr<Fotometria, CierraAlSalir>;

// The isotropic file's illuminance at horizontal distance d below a 100 lm luminaire at H.
double EIsotropa(double d) {
  return 0.001 * IntensidadMuestra(TipoFotometriaMuestra::Isotropa, 0, 0) * 100.0 * H /
         std::pow(d * d + H * H, 1.5);
}

class CoberturaPrueba : public LuminariasPrueba {
protected:
  ParametrosCobertura Parametros(const ReferenciaCatalogo *r, double minimo, double uniformidad = -1.0) {
    ParametrosCobertura p;
    p.referencia = r;
    p.alturaMontaje = H;
    p.alturaPlano = 0.0;
    p.iluminanciaMinima = minimo;
    p.uniformidad = uniformidad;
    return p;
  }
  // The samples of a walk computed one by one: the slow reference.
  std::vector<double> Muestras(const ParametrosCobertura &p, bool ejeX, int dir, double x0, double y0, int n,
                               double otraX = 0.0, double otraY = 0.0, bool dos = false) {
    FotometriaAbierta f(AbreFotometria(ObtenRutaFotometria(*p.referencia->FichNarel)));
    const auto prepara = [&](double x, double y) {
      return PreparaLuminariaAislada(p.referencia, f.get(), x, y, p.alturaMontaje, p.alfa, p.beta, p.gamma,
                                     p.numRotulos, p.carasRotulo, p.factorFlujo);
    };
    const LuminariaCalculo a = prepara(0, 0), b = prepara(otraX, otraY);
    std::vector<double> e;
    for (int i = 0; i < n; ++i) {
      const double x = ejeX ? x0 + dir * i * 0.1 : x0, y = ejeX ? y0 : y0 + dir * i * 0.1;
      e.push_back(CalculaIluminanciaLuminariaAislada(a, x, y, p.alturaPlano) +
                  (dos ? CalculaIluminanciaLuminariaAislada(b, x, y, p.alturaPlano) : 0.0));
    }
    return e;
  }
  // Reference of the spacing search: two luminaires s apart along the axis, the cross offset 0;
  // whether every sample between them reaches the minimum and the line meets the uniformity.
  bool LineaCubierta(const ParametrosCobertura &p, char eje, double s) {
    const int n = static_cast<int>(std::round(s * 10)) + 1;
    const std::vector<double> e =
        Muestras(p, eje == 'x', +1, 0, 0, n, eje == 'x' ? s : 0, eje == 'x' ? 0 : s, true);
    double mx = 0, mn = 1e300;
    for (double v : e) {
      if (v < p.iluminanciaMinima) return false;
      mx = std::max(mx, v);
      mn = std::min(mn, v);
    }
    return p.uniformidad <= 0 || mx / mn <= p.uniformidad;
  }
};

} // namespace

TEST_F(CoberturaPrueba, RecorridoAcabaEnLaUltimaMuestraQueAlcanzaElObjetivo) {
  const ReferenciaCatalogo *r = Referencia("ISO", "ISOTROPA.NRL", 100.0);
  struct Caso {
    double minimo;
    char eje;
    int dir;
    double x0, y0;
    double inicio, fin;
  };
  const double justoBajo = EIsotropa(3.0) * (1 - 1e-6), justoSobre = EIsotropa(3.0) * (1 + 1e-6);
  const Caso casos[] = {
      {justoBajo, 'x', +1, 0, 0, 0.0, 3.0},
      {justoBajo, 'x', -1, 0, 0, 0.0, 3.0},
      {justoBajo, 'y', +1, 0, 0, 0.0, 3.0},
      {justoBajo, 'y', -1, 0, 0, 0.0, 3.0},
      {justoSobre, 'x', +1, 0, 0, 0.0, 2.9},
      {justoSobre, 'y', -1, 0, 0, 0.0, 2.9},
      // From the side: the stretch begins where the light reaches and is measured from the start.
      {justoBajo, 'x', +1, -19, 0, 16.0, 22.0},
      {justoBajo, 'y', -1, 0, 5, 2.0, 8.0},
      // The stretch must begin within 20 m of the luminaire.
      {justoBajo, 'x', +1, -24, 0, -1.0, -1.0},
      // Too weak anywhere.
      {EIsotropa(0.0) * 1.01, 'x', +1, 0, 0, -1.0, -1.0},
  };
  for (const Caso &c : casos) {
    double a = 99, b = 99;
    EXPECT_EQ(RecorreEjeCobertura(Parametros(r, c.minimo), c.eje, c.dir, c.x0, c.y0, &a, &b), 0.0);
    EXPECT_NEAR(a, c.inicio, 1e-9) << c.eje << c.dir << " " << c.x0 << "," << c.y0;
    EXPECT_NEAR(b, c.fin, 1e-9) << c.eje << c.dir << " " << c.x0 << "," << c.y0;
  }
}

TEST_F(CoberturaPrueba, ErroresDeEntradaDanSuCodigoYSalidasReiniciadas) {
  ReferenciaCatalogo *r = Referencia("ISO", "ISOTROPA.NRL", 100.0);
  ReferenciaCatalogo *sinFichero = Referencia("SIN", nullptr, 100.0);
  ReferenciaCatalogo *ficheroAusente = Referencia("AUS", "NO_EXISTE.NRL", 100.0);
  ReferenciaCatalogo *sinLT = Referencia("SINLT", "ISOTROPA.NRL", -1.0);
  struct Caso {
    const char *nombre;
    const ReferenciaCatalogo *ref;
    double z, minimo, estado;
  };
  const Caso casos[] = {
      {"a la altura del plano", r, 0.0, 1.0, -2.0},
      {"minimo 0", r, H, 0.0, -3.0},
      {"minimo negativo", r, H, -1.0, -3.0},
      {"minimo NaN", r, H, std::numeric_limits<double>::quiet_NaN(), -3.0},
      {"minimo 0 antes que la altura", r, 0.0, 0.0, -3.0},
      {"sin referencia", nullptr, H, 1.0, -1.0},
      {"sin fichero", sinFichero, H, 1.0, -1.0},
      {"fichero ausente", ficheroAusente, H, 1.0, -1.0},
      {"LT sin valor", sinLT, H, 1.0, -1.0},
  };
  for (const Caso &c : casos) {
    ParametrosCobertura p = Parametros(c.ref, c.minimo);
    p.alturaMontaje = c.z;
    double a = 5, b = 5;
    EXPECT_EQ(RecorreEjeCobertura(p, 'x', 1, 0, 0, &a, &b), c.estado) << c.nombre;
    EXPECT_EQ(a, -1.0) << c.nombre;
    EXPECT_EQ(b, -1.0) << c.nombre;
    double cx = 5, cy = 5, d[4] = {5, 5, 5, 5};
    EXPECT_EQ(CalculaDistanciasCobertura(p, &cx, &cy, &d[0], &d[1], &d[2], &d[3]), c.estado) << c.nombre;
    EXPECT_EQ(cx, 0.0);
    EXPECT_EQ(cy, 0.0);
    for (double v : d) EXPECT_EQ(v, -1.0) << c.nombre;
    double cruce = 5;
    EXPECT_EQ(CalculaDistanciaEntreLuminarias(p, 'x', &cruce), c.estado) << c.nombre;
  }
  double a, b;
  EXPECT_EQ(RecorreEjeCobertura(Parametros(r, 1.0), 'z', 1, 0, 0, &a, &b), -1.0) << "unknown axis";
}

TEST_F(CoberturaPrueba, FactorDeFlujoEquivaleAEscalarElMinimo) {
  const ReferenciaCatalogo *r = Referencia("BAT", "MURCIELAGO.NRL", 100.0);
  ParametrosCobertura conFactor = Parametros(r, 0.5), sinFactor = Parametros(r, 1.0);
  conFactor.factorFlujo = 0.5;
  for (char eje : {'x', 'y'}) {
    double a1, b1, a2, b2;
    ASSERT_EQ(RecorreEjeCobertura(conFactor, eje, 1, 0, 0, &a1, &b1), 0.0);
    ASSERT_EQ(RecorreEjeCobertura(sinFactor, eje, 1, 0, 0, &a2, &b2), 0.0);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
    EXPECT_GT(b1, 1.0);
  }
}

TEST_F(CoberturaPrueba, UniformidadRepiteElRecorridoConUnObjetivoMayor) {
  const ReferenciaCatalogo *r = Referencia("BAT", "MURCIELAGO.NRL", 100.0);
  const double minimo = 1.0;
  for (char eje : {'x', 'y'})
    for (double U : {1.2, 2.0, 5.0, 1000.0}) {
      const ParametrosCobertura p = Parametros(r, minimo, U);
      const std::vector<double> e = Muestras(p, eje == 'x', +1, 0, 0, 201);
      // Reference: the stretch reaching the minimum; when its max/min breaks U, the stretch
      // reaching max/U.
      const auto tramo = [&](double objetivo, int *ini, int *fin) {
        *ini = *fin = -1;
        for (int i = 0; i < static_cast<int>(e.size()); ++i) {
          if (e[i] >= objetivo && *ini < 0) *ini = i;
          if (*ini >= 0 && e[i] < objetivo) {
            *fin = i - 1;
            return;
          }
        }
      };
      int i0, f0;
      tramo(minimo, &i0, &f0);
      ASSERT_EQ(i0, 0);
      ASSERT_GT(f0, 0);
      double mx = 0, mn = 1e300;
      for (int i = i0; i <= f0; ++i) {
        mx = std::max(mx, e[i]);
        mn = std::min(mn, e[i]);
      }
      int ie = i0, fe = f0;
      if (mx / mn > U) tramo(mx / U, &ie, &fe);

      double a, b;
      ASSERT_EQ(RecorreEjeCobertura(p, eje, 1, 0, 0, &a, &b), 0.0);
      EXPECT_NEAR(a, ie * 0.1, 1e-9) << eje << " U=" << U;
      EXPECT_NEAR(b, fe * 0.1, 1e-9) << eje << " U=" << U;
      if (U < 5.0) {
        EXPECT_LT(b, f0 * 0.1) << "a tight limit shortens the stretch " << eje << U;
      }
      if (U == 1000.0) {
        EXPECT_NEAR(b, f0 * 0.1, 1e-9);
      }
      // The stretch returned meets the limit.
      double mx2 = 0, mn2 = 1e300;
      for (int i = ie; i <= fe; ++i) {
        mx2 = std::max(mx2, e[i]);
        mn2 = std::min(mn2, e[i]);
      }
      EXPECT_LE(mx2 / mn2, U);
    }
}

TEST_F(CoberturaPrueba, LuminariaDeTechoCentraLaElipseEnSuPosicion) {
  const ReferenciaCatalogo *iso = Referencia("ISO", "ISOTROPA.NRL", 100.0);
  double cx, cy, xp, xn, yp, yn;
  ASSERT_EQ(
      CalculaDistanciasCobertura(Parametros(iso, EIsotropa(3.0) * (1 - 1e-6)), &cx, &cy, &xp, &xn, &yp, &yn),
      0.0);
  EXPECT_NEAR(cx, 0.0, 1e-12);
  EXPECT_NEAR(cy, 0.0, 1e-12);
  for (double d : {xp, xn, yp, yn}) EXPECT_NEAR(d, 3.0, 1e-9);

  // The batwing spreads wider across φ = 0, which lies along y.
  const ReferenciaCatalogo *bat = Referencia("BAT", "MURCIELAGO.NRL", 100.0);
  ASSERT_EQ(CalculaDistanciasCobertura(Parametros(bat, 1.0), &cx, &cy, &xp, &xn, &yp, &yn), 0.0);
  EXPECT_NEAR(cx, 0.0, 1e-9);
  EXPECT_NEAR(cy, 0.0, 1e-9);
  EXPECT_NEAR(xp, xn, 1e-9);
  EXPECT_NEAR(yp, yn, 1e-9);
  EXPECT_GT(yp, xp + 0.5);
  double a, b;
  RecorreEjeCobertura(Parametros(bat, 1.0), 'y', 1, 0, 0, &a, &b);
  EXPECT_NEAR(yp, b, 1e-9);
}

TEST_F(CoberturaPrueba, LuminariaDeParedCentraLaElipseEnElTramoIluminado) {
  // A Lambertian file on a wall lights the half-plane in front (+y) and nothing along x.
  const ReferenciaCatalogo *r = Referencia("LAM", "LAMBERT.NRL", 1000.0);
  ParametrosCobertura p = Parametros(r, 1.0);
  p.alfa = AlfaPared;
  double a1, b1, a;
  ASSERT_EQ(RecorreEjeCobertura(p, 'y', 1, 0, 0, &a1, &b1), 0.0);
  ASSERT_GT(a1, 0.0) << "not at the foot of the wall";
  ASSERT_GT(b1, a1 + 2.0);
  for (auto [eje, dir] : {std::pair{'y', -1}, std::pair{'x', 1}, std::pair{'x', -1}}) {
    double b;
    RecorreEjeCobertura(p, eje, dir, 0, 0, &a, &b);
    ASSERT_EQ(a, -1.0) << eje << dir;
  }
  double cx, cy, xp, xn, yp, yn;
  ASSERT_EQ(CalculaDistanciasCobertura(p, &cx, &cy, &xp, &xn, &yp, &yn), 0.0);
  const double L = b1 - a1;
  EXPECT_NEAR(cx, 0.0, 1e-12);
  EXPECT_NEAR(cy, b1 - L / 2, 1e-9);
  EXPECT_NEAR(yp, L / 2, 1e-9);
  EXPECT_NEAR(yn, L / 2, 1e-9);
  double bx;
  RecorreEjeCobertura(p, 'x', 1, 0, cy, &a, &bx);
  EXPECT_GT(bx, 0.0);
  EXPECT_NEAR(xp, bx, 1e-9) << "walked from the centre";
  EXPECT_NEAR(xn, bx, 1e-9);

  // Turned to face -x, the same figure lies along -x.
  p.gamma = PI_MEDIOS;
  double cx2, cy2, xp2, xn2, yp2, yn2;
  ASSERT_EQ(CalculaDistanciasCobertura(p, &cx2, &cy2, &xp2, &xn2, &yp2, &yn2), 0.0);
  EXPECT_NEAR(std::fabs(cx2), cy, 1e-6);
  EXPECT_NEAR(cy2, 0.0, 1e-9);
  EXPECT_NEAR(xp2, L / 2, 1e-6);
  EXPECT_NEAR(yp2, xp, 1e-6);
}

TEST_F(CoberturaPrueba, PatronesSinCoberturaYSinElipse) {
  const ReferenciaCatalogo *r = Referencia("LAM", "LAMBERT.NRL", 1000.0);
  double cx, cy, xp, xn, yp, yn;
  // Too weak: nothing covered, a zero ellipse around the luminaire.
  ASSERT_EQ(CalculaDistanciasCobertura(Parametros(r, 1e6), &cx, &cy, &xp, &xn, &yp, &yn), 0.0);
  for (double v : {cx, cy, xp, xn, yp, yn}) EXPECT_EQ(v, 0.0);
  // A wall luminaire turned 45°: two directions covered away from it, no ellipse.
  ParametrosCobertura p = Parametros(r, 1.0);
  p.alfa = AlfaPared;
  p.gamma = PI / 4;
  EXPECT_EQ(CalculaDistanciasCobertura(p, &cx, &cy, &xp, &xn, &yp, &yn), -4.0);
  EXPECT_EQ(cx, 0.0);
  EXPECT_EQ(cy, 0.0);
  for (double v : {xp, xn, yp, yn}) EXPECT_EQ(v, -1.0);
}

TEST_F(CoberturaPrueba, EspaciadoEsElMayorQueMantieneLaLineaCubierta) {
  const ReferenciaCatalogo *r = Referencia("BAT", "MURCIELAGO.NRL", 100.0);
  double anterior = 0.0;
  for (double U : {-1.0, 3.0})
    for (char eje : {'x', 'y'}) {
      const ParametrosCobertura p = Parametros(r, 1.0, U);
      double c = 99;
      const double S = CalculaDistanciaEntreLuminarias(p, eje, &c);
      EXPECT_NEAR(c, 0.0, 1e-9) << "symmetric across the axis";
      double a, b3, b4;
      RecorreEjeCobertura(p, eje, 1, 0, 0, &a, &b3);
      RecorreEjeCobertura(p, eje, -1, 0, 0, &a, &b4);
      ASSERT_GE(S, b3 + b4 - 1e-9) << eje << U;
      EXPECT_NEAR(std::round(S * 10) / 10, S, 1e-9) << "whole samples";
      // At S the line between the two is covered (and uniform enough); at S + 0.1 it is not.
      EXPECT_TRUE(LineaCubierta(p, eje, S)) << eje << U;
      EXPECT_FALSE(LineaCubierta(p, eje, S + 0.1)) << eje << U;
      if (eje == 'y') {
        EXPECT_GT(S, anterior) << "wider across φ = 0";
      }
      anterior = S;
    }
}

TEST_F(CoberturaPrueba, EspaciadoCeroCuandoYaElPrimerCandidatoIncumpleLaUniformidad) {
  // Along the batwing's wide axis each walk alone meets U = 1.1, but two luminaires at the sum
  // of their reaches light the line too unevenly.
  const ReferenciaCatalogo *r = Referencia("BAT", "MURCIELAGO.NRL", 100.0);
  const ParametrosCobertura p = Parametros(r, 1.0, 1.1);
  double a3, b3, a4, b4;
  RecorreEjeCobertura(p, 'y', 1, 0, 0, &a3, &b3);
  RecorreEjeCobertura(p, 'y', -1, 0, 0, &a4, &b4);
  ASSERT_EQ(a3, 0.0);
  ASSERT_EQ(a4, 0.0);
  ASSERT_FALSE(LineaCubierta(p, 'y', b3 + b4));
  double c = 99;
  EXPECT_EQ(CalculaDistanciaEntreLuminarias(p, 'y', &c), 0.0);
  EXPECT_NEAR(c, 0.0, 1e-9) << "the offset is still written";
}

TEST_F(CoberturaPrueba, AreaDeLaElipseEsPiR2ParaUnCirculo) {
  ReferenciaCatalogo *r = Referencia("ISO", "ISOTROPA.NRL", 100.0);
  Plan()->alturaTecho = H;
  ObjetivoIluminacion *proyecto = ObtenProyecto()->objetivo;
  ASSERT_NE(proyecto, nullptr);
  ASSERT_NE(proyecto, Objetivo());
  for (ObjetivoIluminacion *o : {proyecto, Objetivo()}) {
    o->alturaPlano = 0.0;
    o->uniformidadRecorridos = 40.0;
    o->factorMantenimiento = -1.0;
  }
  proyecto->minimoRecorridos = EIsotropa(3.0) * (1 - 1e-6);
  Objetivo()->minimoRecorridos = EIsotropa(2.0) * (1 - 1e-6);
  EXPECT_NEAR(CalculaAreaCoberturaReferencia(r, ""), PI * 3.0 * 3.0, 1e-8);
  EXPECT_NEAR(CalculaAreaCoberturaReferencia(r, nullptr), PI * 3.0 * 3.0, 1e-8);
  EXPECT_NEAR(CalculaAreaCoberturaReferencia(r, Plan()->identificador[0] ? Plan()->identificador : "x"),
              PI * 2.0 * 2.0, 1e-8);
  // The maintenance factor is the flux factor: halving the flux is doubling the minimum.
  proyecto->factorMantenimiento = 0.5;
  proyecto->minimoRecorridos = EIsotropa(3.0) * (1 - 1e-6) / 2;
  EXPECT_NEAR(CalculaAreaCoberturaReferencia(r, ""), PI * 3.0 * 3.0, 1e-8);

  proyecto->minimoRecorridos = 1e6;
  EXPECT_EQ(CalculaAreaCoberturaReferencia(r, ""), 0.0) << "nothing covered";
  r->FichNarel = "NO_EXISTE.NRL";
  EXPECT_EQ(CalculaAreaCoberturaReferencia(r, ""), -1.0);
  EXPECT_EQ(CalculaAreaCoberturaReferencia(nullptr, ""), -1.0);
}
