// The grid operations on the current plan: size range and dimensioning from the plan's extent,
// the stored cell size, the statistics against the plan objective and the plan's own results.
#include "plano_prueba.h"

#include "calculation/rejilla_calculo.h"
#include "core/config_calculo.h"

using plano_prueba::AnnadeRectangulo;
using plano_prueba::PlanoPrueba;

namespace {

using RejillaPlano = PlanoPrueba;

// Fills every node of the grid that lies inside the bounds with the value, in lux.
void LlenaNodos(RejillaCalculo *g, double lux) {
  for (int32_t r = 0; r + 1 < g->filas; ++r)
    for (int32_t c = 0; c + 1 < g->columnas; ++c)
      if (r * g->columnas + c != 0)
        g->nodos[static_cast<size_t>(r * g->columnas + c)] = static_cast<int32_t>(lux * 100);
}

} // namespace

TEST_F(RejillaPlano, RangoYDimensionadoSobreLaExtensionDelPlano) {
  RejillaCalculo *g = ObtenRejillaCalculo(1);
  // Without elements every size fits and none gives more than 100 nodes: both ends at 0.01 m.
  EXPECT_EQ(CalculaRangoTamCelda(g), 0.01);
  EXPECT_EQ(g->indiceMinimo, 0);
  EXPECT_EQ(g->indiceMaximo, 0);

  AnnadeRectangulo(RECINTO_AREA, 0, 0, 40, 30);
  g->indiceActual = 13;
  EXPECT_DOUBLE_EQ(CalculaRangoTamCelda(g), 2.5) << "clamped to the coarsest";
  EXPECT_EQ(g->indiceMinimo, 5);
  EXPECT_EQ(g->indiceMaximo, 8);

  // The index moves without the cell size (as the resolution list does): dimensioning takes the
  // new size and stores it in the plan, marked modified.
  PonTamCeldaCalculo(Plan(), 2.5);
  g->tamCelda = 2.5;
  g->indiceActual = 5;
  Plan()->modificado = 0;
  ASSERT_EQ(DimensionaRejilla(g), 0);
  // Edges on multiples of the size get a margin cell each: bounds -s .. 40 + s by -s .. 30 + s.
  EXPECT_EQ(g->columnas, 124);
  EXPECT_EQ(g->filas, 94);
  EXPECT_DOUBLE_EQ(g->xmin, -1.0 / 3.0);
  EXPECT_DOUBLE_EQ(g->ymax, 30.0 + 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(ObtenTamCeldaCalculo(Plan()), 1.0 / 3.0);
  EXPECT_EQ(Plan()->modificado, 1);

  // Dimensioning again at the same size leaves the stored size and the flag alone.
  Plan()->modificado = 0;
  ASSERT_EQ(DimensionaRejilla(g), 0);
  EXPECT_EQ(Plan()->modificado, 0);

  g->indiceActual = 8;
  ASSERT_EQ(DimensionaRejilla(g), 0);
  EXPECT_EQ(g->columnas, 20);
  EXPECT_EQ(g->filas, 16);
  EXPECT_DOUBLE_EQ(ObtenTamCeldaCalculo(Plan()), 2.5);

  // A plan too large for any size: no usable index and dimensioning answers 2 (string 500).
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 20000, 20000);
  EXPECT_EQ(CalculaRangoTamCelda(g), -1.0);
  EXPECT_EQ(DimensionaRejilla(g), 2);
}

TEST_F(RejillaPlano, AlturasDeCalculoYValidez) {
  EXPECT_EQ(ObtenNumAlturasCalculo(), 1);
  Objetivo()->alturaSegundoPlano = 0.0;
  EXPECT_EQ(ObtenNumAlturasCalculo(), 2);

  RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  for (RejillaCalculo *g : {g1, g2}) {
    CalculaRangoTamCelda(g);
    ASSERT_EQ(DimensionaRejilla(g), 0);
  }
  g1->valida = 1;
  EXPECT_FALSE(SonRejillasValidas()) << "two heights need both grids";
  g2->valida = 1;
  EXPECT_TRUE(SonRejillasValidas());
  g2->valida = 0;
  Objetivo()->alturaSegundoPlano = -1.0;
  EXPECT_TRUE(SonRejillasValidas());
}

TEST_F(RejillaPlano, SuperficiesYCuentasContraElObjetivo) {
  RejillaCalculo *g = ObtenRejillaCalculo(1);
  Plan()->vistaIzquierda = 0;
  Plan()->vistaArriba = 8;
  Plan()->vistaDerecha = 12;
  Plan()->vistaAbajo = 0;
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  CalculaRangoTamCelda(g);
  PonTamCeldaCercano(g, 1.0);
  ASSERT_EQ(DimensionaRejilla(g), 0);
  LlenaNodos(g, 3.0);
  // Half the nodes below the objective: those of the lower rows.
  for (int32_t r = 0; r < g->filas / 2; ++r)
    for (int32_t c = 1; c + 1 < g->columnas; ++c) g->nodos[static_cast<size_t>(r * g->columnas + c)] = 50;

  EXPECT_DOUBLE_EQ(CalculaSuperficieRejilla(g), 96.0) << "an invalid grid: the view window";
  EXPECT_EQ(CalculaSuperficieCumpleObjetivo(g), 0.0);

  g->valida = 1;
  Objetivo()->iluminanciaPlano = 1.0;
  const double celdas = CuentaCeldasRejilla(g);
  EXPECT_GT(celdas, 0.0);
  EXPECT_DOUBLE_EQ(CalculaSuperficieRejilla(g), celdas * 1.0);
  const double cumple = CalculaSuperficieCumpleObjetivo(g);
  EXPECT_GT(cumple, 0.0);
  EXPECT_LT(cumple, celdas);
  Objetivo()->iluminanciaPlano = 0.5;
  EXPECT_DOUBLE_EQ(CalculaSuperficieCumpleObjetivo(g), celdas) << "0.5 lx reaches the objective";
}

TEST_F(RejillaPlano, UniformidadDeLaRejillaYDelPlano) {
  RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  for (RejillaCalculo *g : {g1, g2}) {
    CalculaRangoTamCelda(g);
    ASSERT_EQ(DimensionaRejilla(g), 0);
  }
  ResultadosCalculo *plan = ObtenResultadosPlanoActual();
  ASSERT_NE(plan, nullptr);
  plan->uniformidad = -5.0;
  Objetivo()->iluminanciaPlano = 0.5;
  g1->resultados.minimo = 0.4;
  g1->resultados.maximo = 10.0;

  CalculaUniformidadRejilla(g1);
  EXPECT_EQ(plan->uniformidad, -5.0) << "an invalid grid writes nothing";
  g1->valida = 1;
  CalculaUniformidadRejilla(g1);
  EXPECT_DOUBLE_EQ(g1->resultados.uniformidad, 20.0);
  EXPECT_DOUBLE_EQ(plan->uniformidad, 20.0) << "one height: the plan's too";

  Objetivo()->alturaSegundoPlano = 1.0;
  plan->uniformidad = -5.0;
  g1->resultados.maximo = 4.0;
  CalculaUniformidadRejilla(g1);
  EXPECT_DOUBLE_EQ(g1->resultados.uniformidad, 8.0);
  EXPECT_EQ(plan->uniformidad, -5.0) << "two heights: the plan has its own";

  plan->minimo = 2.0;
  plan->maximo = 12.0;
  CalculaUniformidadPlano();
  EXPECT_EQ(plan->uniformidad, -5.0) << "the second grid is not valid";
  g2->valida = 1;
  CalculaUniformidadPlano();
  EXPECT_DOUBLE_EQ(plan->uniformidad, 6.0);
}
