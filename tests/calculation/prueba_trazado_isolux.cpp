#include "calculation/cache_isolux.h"
#include "calculation/rejilla_calculo.h"
#include "calculation/trazado_isolux.h"
#include "comun/rejilla_prueba.h"
#include "core/lista.h"
#include "core/punto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct LiberaAlSalir {
  void operator()(RejillaCalculo *g) const { LiberaRejillaCalculo(g); }
};
using Rejilla = std::unique_ptr<RejillaCalculo, LiberaAlSalir>;

using Iluminancia = std::function<double(double x, double y)>;
constexpr double kSinValor = -1.0;

// A grid of 0.2 m cells over the square [-10, 10]², every node filled from the formula as the grid
// calculation stores it (hundredths of a lux, truncated; a negative formula value leaves the node
// without value), its results' extremes taken from the nodes and the isolux cache prepared.
Rejilla RejillaAnalitica(const Iluminancia &lux) {
  Rejilla g(CreaRejillaCalculo());
  EXPECT_NE(g, nullptr);
  g->indiceActual = 3;
  EXPECT_EQ(DimensionaRejillaEnExtension(g.get(), -10, 10, 10, -10, nullptr), 0);
  LlenaNodosRejilla(g.get(), lux);
  EXPECT_EQ(PreparaCacheIsolux(g.get()), 0);
  return g;
}

// An isotropic source of intensity i (cd) at height h over (cx, cy).
double Isotropa(double i, double h, double cx, double cy, double x, double y) {
  const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
  return i * h / std::pow(r2 + h * h, 1.5);
}

// Radius at which that source gives the level.
double RadioIsotropa(double i, double h, double nivel) {
  return std::sqrt(std::pow(i * h / nivel, 2.0 / 3.0) - h * h);
}

std::vector<Punto> Puntos(Lista *curva) {
  std::vector<Punto> v;
  for (auto *p = static_cast<Punto *>(ListaRebobina(curva)); p;
       p = static_cast<Punto *>(ListaObtenSiguiente(curva)))
    v.push_back(*p);
  return v;
}

std::vector<Lista *> CurvasNivel(RejillaCalculo *g, double nivel) {
  std::vector<Lista *> curvas;
  while (Lista *c = ObtenSiguienteIsolux(g, nivel)) curvas.push_back(c);
  return curvas;
}

bool MismoPunto(const Punto &a, const Punto &b) { return a.x == b.x && a.y == b.y; }

// A traced curve moves from cell to cell: consecutive points never lie further apart than a cell's
// diagonal. A badly joined open curve jumps from one end to the other.
void EsperaCurvaContinua(const std::vector<Punto> &v, double s) {
  for (size_t k = 1; k < v.size(); ++k)
    EXPECT_LE(std::hypot(v[k].x - v[k - 1].x, v[k].y - v[k - 1].y), s * std::sqrt(2.0) + 1e-9)
        << "entre los puntos " << k - 1 << " y " << k;
}

constexpr double kCelda = 0.2;

// The box of the nodes that hold a value: {x min, x max, y min, y max}.
struct Caja {
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
};
Caja CajaNodosConValor(const RejillaCalculo *g) {
  Caja c;
  for (size_t i = 1; i < g->nodos.size(); ++i) {
    const double x = ObtenXNodo(g, static_cast<int32_t>(i)), y = ObtenYNodo(g, static_cast<int32_t>(i));
    if (g->nodos[i] == ValorNodoVacio || ValorCeldaEnPunto(g, x, y) < 0) continue;
    c.x0 = std::min(c.x0, x), c.x1 = std::max(c.x1, x);
    c.y0 = std::min(c.y0, y), c.y1 = std::max(c.y1, y);
  }
  return c;
}
bool EnBorde(const Caja &c, const Punto &p) {
  const auto cerca = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
  return cerca(p.x, c.x0) || cerca(p.x, c.x1) || cerca(p.y, c.y0) || cerca(p.y, c.y1);
}

} // namespace

TEST(CorteIsolux, CasosDeLaArista) {
  const Punto p1{0, 0}, p2{1, 0};
  struct Caso {
    double e1, e2, nivel;
    bool corta;
    double x;
  } casos[] = {
      {10, 0, 5, true, 0.5},        // downwards, interpolated
      {10, 0, 10, true, 0.0},       // the first node at the level
      {10, 5, 5, false, 0},         // the second node at the level is not below it
      {0, 10, 5, false, 0},         // upwards: crossed only from the other side
      {5, 5, 5, false, 0},          // equal values never cross
      {kSinValor, 5, 5, true, 1.0}, // a node at the level next to one without value
      {5, kSinValor, 5, true, 0.0}, {kSinValor, 6, 5, false, 0},
      {6, kSinValor, 5, false, 0},  {8, 2, 6.5, true, 0.25},
  };
  for (const Caso &c : casos) {
    Punto corte{-99, -99};
    EXPECT_EQ(CorteIsolux(p1, c.e1, p2, c.e2, c.nivel, &corte), c.corta)
        << c.e1 << " " << c.e2 << " " << c.nivel;
    if (c.corta) {
      EXPECT_NEAR(corte.x, c.x, 1e-12);
      EXPECT_EQ(corte.y, 0.0);
    }
  }
}

TEST(TrazadoIsolux, FuenteIsotropaDaCirculosCerradosDelRadioCorrecto) {
  const auto lux = [](double x, double y) { return Isotropa(1000, 2, 0, 0, x, y); };
  Rejilla g = RejillaAnalitica(lux);
  for (double nivel : {2.0, 5.0, 10.0, 20.0, 100.0}) {
    SCOPED_TRACE(nivel);
    const double r = RadioIsotropa(1000, 2, nivel);
    ASSERT_LT(r, 10.0);
    const std::vector<Lista *> curvas = CurvasNivel(g.get(), nivel);
    ASSERT_EQ(curvas.size(), 1u);
    const std::vector<Punto> v = Puntos(curvas[0]);
    ASSERT_GT(v.size(), 8u);
    EXPECT_TRUE(MismoPunto(v.front(), v.back()));
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const Punto &p : v) {
      EXPECT_NEAR(std::hypot(p.x, p.y), r, kCelda);
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
    // The whole circle, not an arc of it.
    EXPECT_NEAR(xmin, -r, kCelda);
    EXPECT_NEAR(xmax, r, kCelda);
    EXPECT_NEAR(ymin, -r, kCelda);
    EXPECT_NEAR(ymax, r, kCelda);
    EsperaCurvaContinua(v, kCelda);
  }
}

TEST(TrazadoIsolux, CirculoMayorQueLaRejillaDaArcosAbiertosDeBordeABorde) {
  const auto lux = [](double x, double y) { return Isotropa(1000, 2, 0, 0, x, y); };
  Rejilla g = RejillaAnalitica(lux);
  const double r = RadioIsotropa(1000, 2, 1.0); // about 12.6 m: cut by the square's sides
  const Caja caja = CajaNodosConValor(g.get());
  ASSERT_GT(r, caja.x1);
  ASSERT_LT(r, std::hypot(caja.x1, caja.y1));
  const std::vector<Lista *> curvas = CurvasNivel(g.get(), 1.0);
  ASSERT_EQ(curvas.size(), 4u); // one arc across each corner
  for (Lista *c : curvas) {
    const std::vector<Punto> v = Puntos(c);
    ASSERT_GE(v.size(), 2u);
    EXPECT_FALSE(MismoPunto(v.front(), v.back()));
    for (const Punto &p : v) EXPECT_NEAR(std::hypot(p.x, p.y), r, kCelda);
    // Both ends on the border of the nodes with value.
    EXPECT_TRUE(EnBorde(caja, v.front()));
    EXPECT_TRUE(EnBorde(caja, v.back()));
    EsperaCurvaContinua(v, kCelda);
  }
}

TEST(TrazadoIsolux, RampaDaUnaRectaAbiertaQueTerminaEnLosNodosSinValor) {
  struct Caso {
    const char *nombre;
    double alturaValores; // nodes above this y have no value
  } casos[] = {
      {"hasta el borde", 1e9},
      {"hasta los nodos sin valor", 4.0},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const double techo = caso.alturaValores;
    Rejilla g =
        RejillaAnalitica([techo](double x, double y) { return y > techo + 1e-9 ? kSinValor : x + 20.0; });
    const Caja caja = CajaNodosConValor(g.get());
    ASSERT_LT(caja.y1, techo + 1e-6);
    const std::vector<Lista *> curvas = CurvasNivel(g.get(), 25.1);
    ASSERT_EQ(curvas.size(), 1u);
    std::vector<Punto> v = Puntos(curvas[0]);
    ASSERT_GE(v.size(), 2u);
    for (const Punto &p : v) EXPECT_NEAR(p.x, 5.1, 1e-6);
    // One end to the other, in order.
    if (v.front().y > v.back().y) std::reverse(v.begin(), v.end());
    EXPECT_NEAR(v.front().y, caja.y0, 1e-6);
    EXPECT_NEAR(v.back().y, caja.y1, 1e-6);
    for (size_t k = 1; k < v.size(); ++k) EXPECT_NEAR(v[k].y - v[k - 1].y, kCelda, 1e-6);
  }
}

TEST(TrazadoIsolux, NivelesEnLosExtremosOFueraNoDanCurva) {
  Rejilla g = RejillaAnalitica([](double x, double) { return x + 20.0; });
  const double minimo = g->cacheIsolux->minimo, maximo = g->cacheIsolux->maximo;
  for (double nivel :
       {minimo, maximo, minimo - 1.0, maximo + 1.0, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ObtenSiguienteIsolux(g.get(), nivel), nullptr) << nivel;
  }
  EXPECT_TRUE(g->cacheIsolux->entradas.empty());
  EXPECT_NE(ObtenSiguienteIsolux(g.get(), (minimo + maximo) / 2), nullptr);
}

TEST(TrazadoIsolux, NivelSinNodosAAmbosLadosNoGuardaNadaYSeVuelveATrazar) {
  Rejilla g = RejillaAnalitica([](double x, double) { return x + 20.0; });
  // The results' maximum says more than the nodes hold.
  g->cacheIsolux->maximo = 1000.0;
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_EQ(ObtenSiguienteIsolux(g.get(), 500.0), nullptr);
    EXPECT_TRUE(g->cacheIsolux->entradas.empty());
  }
}

TEST(TrazadoIsolux, LaCacheGuardaCadaNivelYSeRecorreNivelANivel) {
  // Two separate bright spots: two closed curves per level.
  const auto lux = [](double x, double y) {
    return Isotropa(100, 1, -5, 0, x, y) + Isotropa(100, 1, 5, 0, x, y);
  };
  Rejilla g = RejillaAnalitica(lux);
  const std::vector<Lista *> de5 = CurvasNivel(g.get(), 5.0);
  const std::vector<Lista *> de10 = CurvasNivel(g.get(), 10.0);
  ASSERT_EQ(de5.size(), 2u);
  ASSERT_EQ(de10.size(), 2u);
  for (Lista *c : de10) {
    const std::vector<Punto> v = Puntos(c);
    EXPECT_TRUE(MismoPunto(v.front(), v.back()));
    EXPECT_NEAR(std::fabs(v.front().x), 5.0, 2.5);
  }
  ASSERT_EQ(g->cacheIsolux->entradas.size(), 4u);

  // Asked again: the same curves, nothing traced anew.
  EXPECT_EQ(CurvasNivel(g.get(), 5.0), de5);
  EXPECT_EQ(CurvasNivel(g.get(), 10.0), de10);
  EXPECT_EQ(g->cacheIsolux->entradas.size(), 4u);

  // The position is shared: a level asked for in the middle of another starts where it stood.
  EXPECT_EQ(ObtenSiguienteIsolux(g.get(), 5.0), de5[0]);
  EXPECT_EQ(ObtenSiguienteIsolux(g.get(), 10.0), de10[1]);
  EXPECT_EQ(ObtenSiguienteIsolux(g.get(), 10.0), nullptr);
  EXPECT_EQ(CurvasNivel(g.get(), 5.0), de5);

  // Invalidating the grid empties the cache until it is prepared again.
  InvalidaRejilla(g.get());
  EXPECT_EQ(ObtenSiguienteIsolux(g.get(), 5.0), nullptr);
  EXPECT_TRUE(g->cacheIsolux->entradas.empty());
  g->valida = 1;
  ASSERT_EQ(PreparaCacheIsolux(g.get()), 0);
  EXPECT_EQ(CurvasNivel(g.get(), 10.0).size(), 2u);
}
