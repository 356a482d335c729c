/*
 * Checks the illuminance statistics of a plan's routes: lowest, highest and mean value,
 * uniformity, and how far the plan's objectives are met. The fixture resets the program's project
 * and plan, then takes pointers to the first grid and the plan's objectives, which the tests
 * change directly. A test adds routes, writes known values into the grid nodes under them and
 * compares the results with figures worked out by hand. Routes are numbered from 1 in the order
 * they were added, and -1 stands for a value that is not available.
 */
#include "calculation/estadisticas_recorridos.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto.h"
#include "core/redondeo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

// Computed values and typed literals such as 1.67 can differ in their last bits; rounding both the
// same way lets the tests compare with EXPECT_EQ.
double A001(double x) { return RedondeaMultiplo(x, 0.01); }

// The current plan with routes added by the test and the program's first grid at 0.5 m cells over
// [-1, 12] × [-1, 5], every node without value until the test sets it.
class Recorridos : public ::testing::Test {
protected:
  void SetUp() override {
    ReiniciaProyecto();
    ReiniciaPlanoActual();
    ASSERT_NE(ObtenPlanoActual()->recintos, nullptr);
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    g = ObtenRejillaCalculo(1);
    g->indiceActual = 6;
    ASSERT_EQ(DimensionaRejillaEnExtension(g, -1, 5, 12, -1, nullptr), 0);
    // The sample counts in these tests follow from this cell size, so another size stops the test
    // here instead of giving puzzling means later.
    ASSERT_EQ(g->tamCelda, 0.5);
    // No calculation has run, so the flag is set by hand; on a grid that is not valid the
    // statistics answer -1.
    g->valida = 1;
    ASSERT_TRUE(EsRejillaValida(g));
    objetivo = ObtenObjetivoPlanoActual();
    ASSERT_NE(objetivo, nullptr);
    // A negative objective counts as not set. Starting with all three off means a test is judged
    // only on those it turns on.
    objetivo->minimoRecorridos = -1.0;
    objetivo->uniformidadRecorridos = -1.0;
    objetivo->mediaRecorridos = -1.0;
  }

  void AnnadeRecorrido(std::initializer_list<Punto> puntos) {
    Recinto *r = CreaRecinto(RECINTO_RECORRIDO);
    for (const Punto &p : puntos) {
      // The points in the braces end with the call, so the route is given heap copies.
      auto *copia = static_cast<Punto *>(std::malloc(sizeof(Punto)));
      *copia = p;
      ListaAnnade(r->puntos, copia);
      // The count is kept beside the list and has to grow with it.
      ++r->numPuntos;
    }
    ListaAnnade(ObtenPlanoActual()->recintos, r);
  }
  // Sets nodes along y = fila from x = 0 in steps of 0.5 m, in hundredths of a lux as stored.
  void PonFila(double fila, std::initializer_list<int32_t> centesimas) {
    double x = 0.0;
    for (int32_t v : centesimas) {
      // Index 0 means that no node lies there, which is also why LlenaTodo starts at 1. A failed
      // ASSERT leaves only this helper, not the test that called it.
      const int32_t i = ObtenIndiceNodo(g, x, fila);
      ASSERT_NE(i, 0);
      g->nodos[static_cast<size_t>(i)] = v;
      // 0.5 is exact in binary, so the repeated sum does not drift off the nodes.
      x += 0.5;
    }
  }
  void LlenaTodo(int32_t centesimas) {
    for (size_t i = 1; i < g->nodos.size(); ++i) g->nodos[i] = centesimas;
  }

  RejillaCalculo *g = nullptr;
  ObjetivoIluminacion *objetivo = nullptr;
};

} // namespace

TEST_F(Recorridos, UnaMuestraCadaCeldaMasElFinal) {
  // Every node 1 lx but the start's 22 lx: the mean shows how many samples were taken.
  LlenaTodo(100);
  // All three routes start at this node, so n samples give a mean of (n + 21) / n. Losing the end
  // sample of the first route would give 41/20 = 2.05 instead of 42/21 = 2.
  PonFila(0, {2200});
  AnnadeRecorrido({{0, 0}, {10, 0}});        // 0, 0.5 … 9.5 and 10: 21 samples
  AnnadeRecorrido({{0, 0}, {10.2, 0}});      // 0 … 10 and 10.2: 22 samples
  AnnadeRecorrido({{0, 0}, {4, 0}, {4, 3}}); // 7 m round a corner: 15 samples
  EXPECT_DOUBLE_EQ(CalculaMediaRecorrido(g, 1), 42.0 / 21.0);
  EXPECT_DOUBLE_EQ(CalculaMediaRecorrido(g, 2), 43.0 / 22.0);
  EXPECT_DOUBLE_EQ(CalculaMediaRecorrido(g, 3), 36.0 / 15.0);
}

// Uniformity here is highest over lowest: 2000 / 1500 = 1.33. A lowest value of 0 gives 999 in
// place of a division by zero, unless the highest is 0 too, which counts as perfectly even, 1. A
// sample without value is left out altogether, so 4 and 1 lx average 5 / 2 = 2.5.
TEST_F(Recorridos, EstadisticasDeUnRecorrido) {
  struct Caso {
    const char *nombre;
    std::vector<int32_t> nodos; // along the route (0,0)-(1,0): samples at 0, 0.5 and 1
    double minimo, maximo, media, uniformidad;
  } casos[] = {
      {"2, 0, 3", {200, 0, 300}, 0.0, 3.0, 1.67, 999.0},
      {"todo 0", {0, 0, 0}, 0.0, 0.0, 0.0, 1.0},
      {"sobre 1000 lx", {150000, 200000, 180000}, 1500.0, 2000.0, 1766.67, 1.33},
      {"una sin valor", {400, ValorNodoVacio, 100}, 1.0, 4.0, 2.5, 4.0},
  };
  AnnadeRecorrido({{0, 0}, {1, 0}});
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PonFila(0, {c.nodos[0], c.nodos[1], c.nodos[2]});
    EXPECT_EQ(A001(CalculaMinimoRecorrido(g, 1)), c.minimo);
    EXPECT_EQ(A001(CalculaMaximoRecorrido(g, 1)), c.maximo);
    EXPECT_EQ(A001(CalculaMediaRecorrido(g, 1)), A001(c.media));
    EXPECT_EQ(A001(CalculaUniformidadRecorrido(g, 1)), A001(c.uniformidad));
    // With a single route, the lowest value over all routes has to be that route's own.
    EXPECT_EQ(A001(CalculaMinimoRecorridos(g)), c.minimo);
  }
}

TEST_F(Recorridos, PorcentajeComparaRedondeadoA001) {
  AnnadeRecorrido({{0, 0}, {1, 0}});
  // The empty sample leaves two to count, so one passing gives 50 %, not 33 %. The objective is
  // rounded as well: 1.004 becomes 1.00 and both samples reach it, while 1.006 becomes 1.01 and
  // only 1.20 does.
  PonFila(0, {100, 120, ValorNodoVacio}); // 1.00, 1.20 and a sample without value
  struct Caso {
    double objetivo, porcentaje;
  } casos[] = {
      {1.0, 100.0}, {1.004, 100.0}, {0.996, 100.0}, {1.006, 50.0}, {1.2, 50.0}, {1.21, 0.0}, {-1.0, 100.0},
  };
  for (const Caso &c : casos) {
    objetivo->minimoRecorridos = c.objetivo;
    EXPECT_DOUBLE_EQ(CalculaPorcentajeCumpleRecorrido(g, 1), c.porcentaje) << c.objetivo;
    EXPECT_DOUBLE_EQ(CalculaPorcentajeCumpleRecorridos(g), c.porcentaje) << c.objetivo;
    // A route counts as meeting the minimum only when 100 % of its samples with a value reach it.
    EXPECT_EQ(CuentaRecorridosCumplenMinimo(g), c.porcentaje == 100.0 ? 1 : 0) << c.objetivo;
  }
}

TEST_F(Recorridos, ValoresSobreTodosLosRecorridosYContadores) {
  AnnadeRecorrido({{0, 0}, {1, 0}}); // A: 2, 3, 0 (its end sample is the lowest)
  AnnadeRecorrido({{0, 2}, {1, 2}}); // B: 4, 4, 4
  AnnadeRecorrido({{0, 4}, {1, 4}}); // C: 1, 1.2, 1.1
  PonFila(0, {200, 300, 0});
  PonFila(2, {400, 400, 400});
  PonFila(4, {100, 120, 110});
  objetivo->minimoRecorridos = 1.0;
  objetivo->uniformidadRecorridos = 40.0;
  objetivo->mediaRecorridos = 1.5;

  EXPECT_EQ(CalculaMinimoRecorridos(g), 0.0);
  // The means are 5/3 for A, 4 for B and 3.3/3 = 1.1 for C.
  EXPECT_EQ(A001(CalculaMinimaMediaRecorridos(g)), 1.1);
  EXPECT_EQ(CalculaMaximaUniformidadRecorridos(g), 999.0);
  // Only A's 0 lx sample misses the minimum, so 8 of the 9 samples pass.
  EXPECT_EQ(A001(CalculaPorcentajeCumpleRecorridos(g)), A001(800.0 / 9.0));
  EXPECT_EQ(A001(CalculaPorcentajeCumpleRecorrido(g, 1)), 66.67);

  EXPECT_EQ(CuentaRecorridosCumplenMinimo(g), 2);      // B, C
  // The uniformity objective is an upper limit, unlike the other two: B's 1.0 and C's 1.2 stay
  // under 40, A's 999 does not.
  EXPECT_EQ(CuentaRecorridosCumplenUniformidad(g), 2); // B, C
  EXPECT_EQ(CuentaRecorridosCumplenMedia(g), 2);       // A, B
  EXPECT_FALSE(RecorridoCumpleObjetivos(g, 1));
  // B alone meets all three objectives; A fails on minimum and uniformity, C on its mean.
  EXPECT_TRUE(RecorridoCumpleObjetivos(g, 2));
  EXPECT_FALSE(RecorridoCumpleObjetivos(g, 3));

  objetivo->mediaRecorridos = 1.1; // C's mean 1.1 rounds to it
  EXPECT_EQ(CuentaRecorridosCumplenMedia(g), 3);
  EXPECT_TRUE(RecorridoCumpleObjetivos(g, 3));
  objetivo->uniformidadRecorridos = 1.2; // C's 1.2 passes, B's 1.0 too, A's 999 does not
  EXPECT_EQ(CuentaRecorridosCumplenUniformidad(g), 2);
  objetivo->uniformidadRecorridos = 1.19;
  EXPECT_EQ(CuentaRecorridosCumplenUniformidad(g), 1);

  // Objectives not set are met by every route.
  objetivo->minimoRecorridos = objetivo->uniformidadRecorridos = objetivo->mediaRecorridos = -1.0;
  // Even A's 999 passes once the objective is off.
  EXPECT_EQ(CuentaRecorridosCumplenUniformidad(g), 3);
  EXPECT_EQ(CuentaRecorridosCumplenMedia(g), 3);
  for (int32_t n = 1; n <= 3; ++n) EXPECT_TRUE(RecorridoCumpleObjetivos(g, n)) << n;
}

TEST_F(Recorridos, RecorridoSinMuestrasNoEstaDisponibleNiCumple) {
  LlenaTodo(ValorNodoVacio);
  PonFila(2, {400, 400, 400});
  AnnadeRecorrido({{0, 0}, {1, 0}}); // outside every calculation area
  AnnadeRecorrido({{0, 2}, {1, 2}});
  objetivo->minimoRecorridos = 1.0;
  objetivo->uniformidadRecorridos = 40.0;
  objetivo->mediaRecorridos = 1.0;

  EXPECT_EQ(CalculaMinimoRecorrido(g, 1), -1.0);
  EXPECT_EQ(CalculaMaximoRecorrido(g, 1), -1.0);
  EXPECT_EQ(CalculaMediaRecorrido(g, 1), -1.0);
  EXPECT_EQ(CalculaUniformidadRecorrido(g, 1), -1.0);
  // A route that exists but has no samples scores 0 %, while a route number that does not exist
  // gives -1.
  EXPECT_EQ(CalculaPorcentajeCumpleRecorrido(g, 1), 0.0);
  // The empty route makes the lowest mean unavailable for the whole plan, yet the lowest value and
  // the worst uniformity below still come from the second route.
  EXPECT_EQ(CalculaMinimaMediaRecorridos(g), -1.0);
  EXPECT_EQ(CalculaMinimoRecorridos(g), 4.0);
  EXPECT_EQ(CalculaMaximaUniformidadRecorridos(g), 1.0);

  EXPECT_FALSE(RecorridoCumpleObjetivos(g, 1));
  EXPECT_EQ(CuentaRecorridosCumplenMinimo(g), 1);
  EXPECT_EQ(CuentaRecorridosCumplenUniformidad(g), 1);
  EXPECT_EQ(CuentaRecorridosCumplenMedia(g), 1);
  objetivo->minimoRecorridos = objetivo->uniformidadRecorridos = objetivo->mediaRecorridos = -1.0;
  // Having no objectives set is not enough: a route without samples still fails, so "met" always
  // rests on at least one value.
  EXPECT_FALSE(RecorridoCumpleObjetivos(g, 1));
}

TEST_F(Recorridos, RejillaNoValidaORecorridoInexistente) {
  LlenaTodo(100);
  EXPECT_EQ(CalculaMinimoRecorridos(g), -1.0); // no route yet
  EXPECT_EQ(CalculaMinimaMediaRecorridos(g), -1.0);
  EXPECT_EQ(CalculaPorcentajeCumpleRecorridos(g), -1.0);
  EXPECT_EQ(CalculaMaximaUniformidadRecorridos(g), -1.0);
  // Counters answer 0, not -1, when there is nothing to count.
  EXPECT_EQ(CuentaRecorridosCumplenUniformidad(g), 0);
  EXPECT_EQ(CuentaRecorridosCumplenMedia(g), 0);

  AnnadeRecorrido({{0, 0}, {1, 0}});
  // One route exists, so 2 and 0 fall on either side of the valid numbers.
  EXPECT_EQ(CalculaMediaRecorrido(g, 2), -1.0);
  EXPECT_EQ(CalculaPorcentajeCumpleRecorrido(g, 0), -1.0);
  EXPECT_FALSE(RecorridoCumpleObjetivos(g, 2));

  // Route 1 exists and had values, so the -1 results below come from the grid's state alone.
  InvalidaRejilla(g);
  for (double v : {CalculaMinimoRecorrido(g, 1), CalculaMaximoRecorrido(g, 1), CalculaMediaRecorrido(g, 1),
                   CalculaUniformidadRecorrido(g, 1), CalculaPorcentajeCumpleRecorrido(g, 1),
                   CalculaMinimoRecorridos(g), CalculaMinimaMediaRecorridos(g),
                   CalculaPorcentajeCumpleRecorridos(g), CalculaMaximaUniformidadRecorridos(g)})
    EXPECT_EQ(v, -1.0);
  EXPECT_EQ(CuentaRecorridosCumplenMinimo(g), 0);
  EXPECT_EQ(CuentaRecorridosCumplenUniformidad(g), 0);
  EXPECT_EQ(CuentaRecorridosCumplenMedia(g), 0);
  EXPECT_FALSE(RecorridoCumpleObjetivos(g, 1));
  EXPECT_EQ(CalculaMediaRecorrido(nullptr, 1), -1.0);
}

TEST_F(Recorridos, ValorADistanciaSobreElRecorridoActual) {
  AnnadeRecorrido({{0, 0}, {1, 0}});
  AnnadeRecorrido({{0, 2}, {1, 2}});
  // The two rows hold different values, so reading the wrong route shows: 0.5 m along gives 3 lx
  // on the first and 5 lx on the second.
  PonFila(0, {200, 300, 0});
  PonFila(2, {400, 500, 600});
  // 0 means that no route is current. ValorRecorridoADistancia takes only a distance, so its
  // answer depends on this setting.
  EXPECT_EQ(ObtenRecorridoActual(), 0);
  EXPECT_EQ(ValorRecorridoADistancia(0.5), -1.0); // no route chosen
  PonRecorridoActual(2);
  EXPECT_DOUBLE_EQ(ValorRecorridoADistancia(0.5), 5.0);
  EXPECT_DOUBLE_EQ(ValorRecorridoADistancia(1.0), 6.0);
  EXPECT_EQ(ValorRecorridoADistancia(1.5), -1.0); // beyond its end
  // The statistics sample other routes without moving the current one.
  EXPECT_EQ(A001(CalculaMediaRecorrido(g, 1)), 1.67);
  EXPECT_EQ(ObtenRecorridoActual(), 2);
  // There are only two routes, so even distance 0 has no value.
  PonRecorridoActual(3);
  EXPECT_EQ(ValorRecorridoADistancia(0.0), -1.0);
}
