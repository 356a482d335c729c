#include "calculation/cache_isolux.h"
#include "calculation/rejilla_calculo.h"
#include "core/lista.h"
#include "core/punto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

struct LiberaAlSalir {
  void operator()(RejillaCalculo *g) const { LiberaRejillaCalculo(g); }
};
using Rejilla = std::unique_ptr<RejillaCalculo, LiberaAlSalir>;

struct Extension {
  double izquierda, arriba, derecha, abajo;
};

// A grid laid over the extent at the given table index, every node without value.
Rejilla RejillaSobre(Extension e, int32_t indice) {
  Rejilla g(CreaRejillaCalculo());
  EXPECT_NE(g, nullptr);
  g->indiceActual = indice;
  EXPECT_EQ(DimensionaRejillaEnExtension(g.get(), e.izquierda, e.arriba, e.derecha, e.abajo, nullptr), 0);
  return g;
}

// Sets the node at plan point (x, y) to a value in lux, as the grid calculation stores it.
void PonLux(RejillaCalculo *g, double x, double y, double lux) {
  const int32_t i = ObtenIndiceNodo(g, x, y);
  ASSERT_NE(i, 0) << x << " " << y;
  g->nodos[static_cast<size_t>(i)] = static_cast<int32_t>(lux * 100.0);
}

class RejillasPrograma : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(IniciaRejillasCalculo(), 0); }
};

} // namespace

TEST(RejillaCalculo, EstadoAlCrearla) {
  Rejilla g(CreaRejillaCalculo());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->indiceActual, 13);
  EXPECT_EQ(g->tamCelda, 100.0);
  EXPECT_FALSE(EsRejillaValida(g.get()));
  ASSERT_FALSE(g->nodos.empty());
  EXPECT_EQ(g->nodos[0], ValorNodoVacio);
  EXPECT_NE(g->cacheIsolux, nullptr);
  EXPECT_EQ(ValorCeldaEnPunto(g.get(), 0.0, 0.0), -1.0);
  EXPECT_EQ(ValorRejillaEnPunto(g.get(), 3.0, 4.0, nullptr), 0.0);
  EXPECT_DOUBLE_EQ(ObtenTamCeldaTabla(5) * 3.0, 1.0);
  EXPECT_EQ(ObtenTamCeldaTabla(-1), -1.0);
  EXPECT_EQ(ObtenTamCeldaTabla(14), -1.0);
}

TEST(RejillaCalculo, RangoDeTamannos) {
  struct Caso {
    Extension e;
    int32_t fino, grueso;
  };
  const Caso casos[] = {
      // No elements: 2 × 2 nodes at every size; nothing passes 100 nodes, both ends at 0.01 m.
      {{0, 0, 0, 0}, 0, 0},
      // 40 × 30 m: 0.25 m would need 162 × 122 nodes (79056 bytes); 1/3 m gives 122 × 92
      // (44896 bytes); 2.5 m gives 18 × 14 = 252 nodes, 5 m only 10 × 8 = 80.
      {{0, 30, 40, 0}, 5, 8},
      {{-20, 15, 20, -15}, 5, 8},
      // 1 × 1 m: 0.01 m gives 102 × 102 = 10404 nodes (41616 bytes); 0.1 m 12 × 12 = 144 nodes,
      // 0.2 m 7 × 7 = 49.
      {{0, 1, 1, 0}, 0, 2},
      // 10 km: even 100 m cells give 102 × 102 nodes, fine; 20 km gives 202 × 202: too many.
      {{0, 10000, 10000, 0}, 13, 13},
      {{0, 20000, 20000, 0}, -1, -1},
      {{0, NAN, 10, 0}, -1, -1},
  };
  for (const Caso &c : casos) {
    Rejilla g(CreaRejillaCalculo());
    const double tam =
        CalculaRangoTamCeldaEnExtension(g.get(), c.e.izquierda, c.e.arriba, c.e.derecha, c.e.abajo);
    EXPECT_EQ(g->indiceMinimo, c.fino) << c.e.derecha;
    EXPECT_EQ(g->indiceMaximo, c.grueso) << c.e.derecha;
    // The current index (13 at creation) is clamped into the range.
    EXPECT_EQ(g->indiceActual, c.grueso) << c.e.derecha;
    EXPECT_EQ(tam, c.grueso < 0 ? -1.0 : TablaTamCelda[c.grueso]);
  }
  // A current index below the range goes up to its finest end.
  Rejilla g(CreaRejillaCalculo());
  g->indiceActual = 1;
  EXPECT_DOUBLE_EQ(CalculaRangoTamCeldaEnExtension(g.get(), 0, 30, 40, 0), 1.0 / 3.0);
  EXPECT_EQ(g->indiceActual, 5);
}

TEST(RejillaCalculo, TamannoCercano) {
  Rejilla g(CreaRejillaCalculo());
  CalculaRangoTamCeldaEnExtension(g.get(), 0, 30, 40, 0); // usable 1/3 .. 2.5 m
  struct Caso {
    double pedido;
    int32_t indice;
  };
  for (const Caso c : {Caso{0.3, 5}, Caso{0.5, 6}, Caso{0.001, 5}, Caso{1000, 8}, Caso{1.0, 7}, Caso{0.6, 7},
                       Caso{2.4, 8}, Caso{1.0 / 3.0, 5}}) {
    PonTamCeldaCercano(g.get(), c.pedido);
    EXPECT_EQ(g->indiceActual, c.indice) << c.pedido;
    EXPECT_EQ(g->tamCelda, TablaTamCelda[c.indice]) << c.pedido;
  }
  CalculaRangoTamCeldaEnExtension(g.get(), 0, 20000, 20000, 0);
  PonTamCeldaCercano(g.get(), 1.0);
  EXPECT_EQ(g->indiceActual, -1);
  EXPECT_EQ(g->tamCelda, -1.0);
  bool cambiado = true;
  EXPECT_EQ(DimensionaRejillaEnExtension(g.get(), 0, 20000, 20000, 0, &cambiado), 2);
  EXPECT_FALSE(cambiado);
}

TEST_F(RejillasPrograma, AmbasRejillasYNivelDeResolucion) {
  RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  ASSERT_NE(g1, nullptr);
  ASSERT_NE(g2, nullptr);
  EXPECT_NE(g1, g2);
  EXPECT_EQ(ObtenRejillaCalculo(0), nullptr);
  EXPECT_EQ(ObtenRejillaCalculo(3), nullptr);

  CalculaRangoTamCeldaEnExtension(g1, 0, 30, 40, 0);
  CalculaRangoTamCeldaEnExtension(g2, 0, 30, 40, 0);
  PonTamCeldaCercano(g1, 0.001);
  EXPECT_EQ(PonNivelResolucion(0), 0) << "already at the finest";
  EXPECT_EQ(PonNivelResolucion(-1), 0);
  EXPECT_EQ(PonNivelResolucion(2), 1);
  EXPECT_EQ(g1->indiceActual, 7);
  EXPECT_EQ(g2->indiceActual, 7);
  EXPECT_EQ(PonNivelResolucion(9), 1) << "beyond the range: the coarsest";
  EXPECT_EQ(g1->indiceActual, 8);
  EXPECT_EQ(g2->indiceActual, 8);

  // Validity: one height needs the first grid only; a second height needs both.
  EXPECT_EQ(CuentaAlturasCalculo(-1.0), 1);
  EXPECT_EQ(CuentaAlturasCalculo(0.0), 2);
  EXPECT_EQ(CuentaAlturasCalculo(1.5), 2);
  EXPECT_FALSE(SonRejillasValidasConAlturas(1));
  g1->tamCelda = TablaTamCelda[g1->indiceActual];
  g1->valida = 1;
  EXPECT_TRUE(SonRejillasValidasConAlturas(1));
  EXPECT_FALSE(SonRejillasValidasConAlturas(2));

  LiberaRejillasCalculo();
  EXPECT_EQ(ObtenRejillaCalculo(1), nullptr);
  EXPECT_EQ(PonNivelResolucion(1), 0);
  EXPECT_FALSE(SonRejillasValidasConAlturas(1));
}

TEST(RejillaCalculo, Dimensionado) {
  struct Caso {
    Extension e;
    int32_t indice;
    double xmin, ymin, xmax, ymax;
    int32_t columnas, filas;
  };
  const Caso casos[] = {
      {{0, 30, 40, 0}, 8, -2.5, -2.5, 42.5, 32.5, 20, 16},
      {{1.2, 7.9, 9.3, 0.4}, 7, 1, 0, 10, 8, 11, 10},
      // Edges on multiples: a left or bottom edge at or below 0 and a right or top edge at or
      // above 0 get a margin cell; a positive left edge or a negative right edge does not.
      {{3, -1, 7, -4}, 7, 3, -5, 8, -1, 7, 6},
      {{-3.5, 2.25, -0.5, 0.75}, 7, -4, 0, 0, 3, 6, 5},
  };
  for (const Caso &c : casos) {
    Rejilla g(CreaRejillaCalculo());
    g->indiceActual = c.indice;
    bool cambiado = false;
    ASSERT_EQ(
        DimensionaRejillaEnExtension(g.get(), c.e.izquierda, c.e.arriba, c.e.derecha, c.e.abajo, &cambiado),
        0);
    EXPECT_TRUE(cambiado) << "the 100 m of creation became the table size";
    EXPECT_EQ(g->tamCelda, TablaTamCelda[c.indice]);
    EXPECT_DOUBLE_EQ(g->xmin, c.xmin);
    EXPECT_DOUBLE_EQ(g->ymin, c.ymin);
    EXPECT_DOUBLE_EQ(g->xmax, c.xmax);
    EXPECT_DOUBLE_EQ(g->ymax, c.ymax);
    EXPECT_EQ(g->columnas, c.columnas);
    EXPECT_EQ(g->filas, c.filas);
    ASSERT_EQ(g->nodos.size(), static_cast<size_t>(c.columnas * c.filas));
    for (int32_t v : g->nodos) ASSERT_EQ(v, ValorNodoVacio);
    double l[4];
    ObtenLimitesRejilla(g.get(), l);
    EXPECT_EQ(l[0], g->xmin);
    EXPECT_EQ(l[1], g->ymax);
    EXPECT_EQ(l[2], g->xmax);
    EXPECT_EQ(l[3], g->ymin);
  }
}

TEST(RejillaCalculo, UnaRejillaValidaNoSeRedimensiona) {
  Rejilla g = RejillaSobre({0, 3, 4, 0}, 7);
  PonLux(g.get(), 2, 2, 5.0);
  g->valida = 1;
  EXPECT_TRUE(EsRejillaValida(g.get()));
  bool cambiado = true;
  EXPECT_EQ(DimensionaRejillaEnExtension(g.get(), 0, 30, 40, 0, &cambiado), 0);
  EXPECT_FALSE(cambiado);
  EXPECT_EQ(ValorCeldaEnPunto(g.get(), 2, 2), 5.0);
  // Moving the index to another size makes the grid invalid without touching its flag.
  g->indiceActual = 6;
  EXPECT_FALSE(EsRejillaValida(g.get()));
  EXPECT_EQ(DimensionaRejillaEnExtension(g.get(), 0, 3, 4, 0, &cambiado), 0);
  EXPECT_TRUE(cambiado);
  EXPECT_EQ(g->columnas, 12);
  EXPECT_EQ(ValorCeldaEnPunto(g.get(), 2, 2), -1.0);
}

TEST(RejillaCalculo, IndicesYPosicionesDeNodos) {
  Rejilla g = RejillaSobre({0, 3, 4, 0}, 7); // xmin -1, ymin -1, 8 × 7 nodes
  ASSERT_EQ(g->columnas, 8);
  struct Caso {
    double x, y;
    int32_t indice;
  };
  for (const Caso c :
       {Caso{-1, -1, 0}, Caso{0, 0, 9}, Caso{0.49, 0.5, 17}, Caso{2.5, 1.5, 3 * 8 + 4}, Caso{5, 4, 5 * 8 + 6},
        Caso{-1.01, 2, 0}, Caso{5.01, 2, 0}, Caso{2, 4.2, 0}, Caso{NAN, 1, 0}}) {
    EXPECT_EQ(ObtenIndiceNodo(g.get(), c.x, c.y), c.indice) << c.x << " " << c.y;
  }
  EXPECT_EQ(ObtenXNodo(g.get(), 3 * 8 + 4), 3.0);
  EXPECT_EQ(ObtenYNodo(g.get(), 3 * 8 + 4), 2.0);
}

TEST(RejillaCalculo, ValoresEnUnPunto) {
  Rejilla g = RejillaSobre({0, 3, 4, 0}, 7);
  PonLux(g.get(), 1, 1, 10.0);
  PonLux(g.get(), 2, 1, 20.0);
  PonLux(g.get(), 1, 2, 30.0);
  CeldaRejilla c{};
  // Inside the cell (1..2, 1..2): the mean of its three computed corners.
  EXPECT_DOUBLE_EQ(ValorRejillaEnPunto(g.get(), 1.5, 1.5, &c), 20.0);
  EXPECT_EQ(c.x0, 1.0);
  EXPECT_EQ(c.x1, 2.0);
  EXPECT_EQ(c.y0, 1.0);
  EXPECT_EQ(c.y1, 2.0);
  EXPECT_EQ(c.tamCelda, 1.0);
  EXPECT_DOUBLE_EQ(c.valor, 20.0);
  // On a positive multiple the point is the lower corner; on zero or a negative multiple the
  // upper one.
  ValorRejillaEnPunto(g.get(), 2.0, 0.0, &c);
  EXPECT_EQ(c.x0, 2.0);
  EXPECT_EQ(c.x1, 3.0);
  EXPECT_EQ(c.y0, -1.0);
  EXPECT_EQ(c.y1, 0.0);
  ValorRejillaEnPunto(g.get(), -1.0, 0.5, &c);
  EXPECT_EQ(c.x0, -2.0);
  EXPECT_EQ(c.x1, -1.0);
  // No computed corner: 0.0, not -1.0; the nearest node alone: -1.0.
  EXPECT_EQ(ValorRejillaEnPunto(g.get(), 3.5, 2.5, &c), 0.0);
  EXPECT_EQ(ValorCeldaEnPunto(g.get(), 3.5, 2.5), -1.0);
  EXPECT_EQ(ValorCeldaEnPunto(g.get(), 1.2, 1.9), 30.0);
  EXPECT_EQ(ValorCeldaEnPunto(g.get(), 50, 50), -1.0);
  // Hundredths truncated toward zero are read back exactly.
  g->nodos[static_cast<size_t>(ObtenIndiceNodo(g.get(), 3, 3))] = 12345;
  EXPECT_DOUBLE_EQ(ValorCeldaEnPunto(g.get(), 3, 3), 123.45);
}

// Every cell of a uniformly lit 4 × 3 m area at 1500 lx: the minimum is 1500 lx. A minimum
// that started from 1000 lx would come out 0.
TEST(RejillaCalculo, MinimoYCuentasDeCeldas) {
  Rejilla g = RejillaSobre({0, 3, 4, 0}, 7);
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 3; ++y) PonLux(g.get(), x, y, 1500.0);
  EXPECT_EQ(CalculaMinimoRejilla(g.get()), 1500.0);
  EXPECT_EQ(g->resultados.minimo, 1500.0);
  // One cell counts per computed node (the cell whose upper corner it is): 5 × 4.
  EXPECT_EQ(CuentaCeldasRejillaObjetivo(g.get(), 1000.0), 20.0);
  EXPECT_EQ(g->celdasObjetivo, 20);
  EXPECT_EQ(CuentaCeldasRejillaObjetivo(g.get(), 1500.01), 20.0);
  EXPECT_EQ(g->celdasObjetivo, 0);

  // A darker node lowers the mean of the four cells around it.
  PonLux(g.get(), 2, 1, 100.0);
  EXPECT_DOUBLE_EQ(CalculaMinimoRejilla(g.get()), (3 * 1500.0 + 100.0) / 4);
  EXPECT_EQ(CuentaCeldasRejillaObjetivo(g.get(), 1500.0), 20.0);
  EXPECT_EQ(g->celdasObjetivo, 16);

  // Surfaces need a valid grid.
  EXPECT_EQ(CalculaSuperficieCeldasRejilla(g.get(), 0.0), -1.0);
  EXPECT_EQ(CalculaSuperficieCumpleObjetivoEn(g.get(), 0.0), 0.0);
  g->valida = 1;
  EXPECT_EQ(CalculaSuperficieCeldasRejilla(g.get(), 0.0), 20.0);
  EXPECT_EQ(CalculaSuperficieCumpleObjetivoEn(g.get(), 1500.0), 16.0);
}

TEST(RejillaCalculo, RejillaSinValores) {
  Rejilla g = RejillaSobre({0, 3, 4, 0}, 6);
  g->valida = 1;
  EXPECT_EQ(CalculaMinimoRejilla(g.get()), 0.0);
  EXPECT_EQ(CuentaCeldasRejillaObjetivo(g.get(), 0.0), 0.0);
  EXPECT_EQ(CalculaSuperficieCeldasRejilla(g.get(), 0.0), 0.0);
  // Without a usable size nothing is swept.
  g->tamCelda = -1.0;
  g->resultados.minimo = 7.0;
  EXPECT_EQ(CalculaMinimoRejilla(g.get()), 0.0);
  EXPECT_EQ(g->resultados.minimo, 0.0);
  EXPECT_EQ(ValorRejillaEnPunto(g.get(), 1, 1, nullptr), 0.0);
}

TEST(RejillaCalculo, Uniformidad) {
  struct Caso {
    double minimo, maximo, objetivo, esperado;
  };
  for (const Caso c : {Caso{0, 0, 0, 1.0}, Caso{0, 5, 0, 999.0}, Caso{0.4, 10, 0.5, 20.0},
                       Caso{2, 10, 0.5, 5.0}, Caso{0.5, 10, 0.5, 20.0}, Caso{0, 3, -1.0, 999.0}})
    EXPECT_DOUBLE_EQ(CalculaUniformidad(c.minimo, c.maximo, c.objetivo), c.esperado)
        << c.minimo << " " << c.maximo << " " << c.objetivo;

  Rejilla g = RejillaSobre({0, 3, 4, 0}, 7);
  g->resultados.minimo = 0.4;
  g->resultados.maximo = 10.0;
  EXPECT_EQ(CalculaUniformidadRejillaObjetivo(g.get(), 0.5), -1.0) << "invalid grid";
  EXPECT_EQ(g->resultados.uniformidad, 0.0);
  g->valida = 1;
  EXPECT_DOUBLE_EQ(CalculaUniformidadRejillaObjetivo(g.get(), 0.5), 20.0);
  EXPECT_DOUBLE_EQ(g->resultados.uniformidad, 20.0);
}

TEST(RejillaCalculo, InvalidarVaciaLaCacheIsolux) {
  Rejilla g = RejillaSobre({0, 3, 4, 0}, 7);
  g->valida = 1;
  g->resultados.maximo = 9.0;
  ASSERT_EQ(PreparaCacheIsolux(g.get()), 0);
  CacheIsolux *cache = g->cacheIsolux;
  EXPECT_EQ(cache->valida, 1u);
  EXPECT_EQ(cache->xmin, -1.0);
  EXPECT_EQ(cache->tamCelda, 1.0);
  EXPECT_EQ(cache->maximo, 9.0);
  Lista *curva = ListaCrea();
  ASSERT_NE(curva, nullptr);
  auto *p = static_cast<Punto *>(std::calloc(1, sizeof(Punto)));
  ListaAnnade(curva, p);
  cache->entradas.push_back({2.0, curva});
  InvalidaRejilla(g.get());
  EXPECT_FALSE(EsRejillaValida(g.get()));
  EXPECT_TRUE(cache->entradas.empty());
  EXPECT_EQ(cache->valida, 0u);
}
