// Sight lines on the plan raster: the distance map against the distance measured pixel by pixel,
// the jumping walk and the side-by-side walk against the walk that reads every pixel, on rasters
// with blocked pixels scattered at random, on a plan with walls at every angle, after a
// repainting, and in the grid calculation of a room with more luminaires than one batch of lines.
#include "luminarias_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/contribucion_luminaria.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/trazador.h"
#include "calculation/trazador_calculo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using plano_prueba::AnnadeRecinto;
using plano_prueba::AnnadeRectangulo;

namespace {

class LineasVision : public plano_prueba::PlanoPrueba {
protected:
  // A raster of the given size over a plan of one area, every pixel written by hand: walkable
  // (area) or blocked (obstacle) with the given probability, from a fixed seed.
  std::unique_ptr<Trazador> RasterAlAzar(int32_t ancho, int32_t alto, double bloqueados, uint32_t semilla) {
    if (ListaObtenNumElementos(Plan()->recintos) == 0) AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
    auto t = std::make_unique<Trazador>(Plan(), nullptr, ancho, alto);
    std::mt19937 azar(semilla);
    std::bernoulli_distribution bloquea(bloqueados);
    MapaBits &mapa = t->ObtenDIB()->ObtenMapaBits();
    for (int32_t y = 0; y < alto; ++y)
      for (int32_t x = 0; x < ancho; ++x)
        mapa.EscribePixel(x, y, bloquea(azar) ? ColorTrazadorObstaculo : ColorTrazadorArea);
    t->ActualizaMemoria();
    return t;
  }
};

// The chessboard distance to the nearest blocked pixel, measured against every pixel, capped.
int32_t DistanciaMedida(const Trazador &t, int32_t x, int32_t y) {
  int32_t mejor = Trazador::DistanciaMaximaMapa;
  for (int32_t v = 0; v < t.Alto(); ++v)
    for (int32_t u = 0; u < t.Ancho(); ++u)
      if (!t.EsTransitable(u, v)) mejor = std::min(mejor, std::max(std::abs(u - x), std::abs(v - y)));
  return mejor;
}

// Every line from the origins to each target, asked one at a time and side by side, against the
// walk that reads every pixel: the answers that differ, and how many lines are visible or not.
struct Comparacion {
  int32_t distintas = 0, distintasJuntas = 0, visibles = 0, tapadas = 0;
};
Comparacion ComparaConPasoAPaso(const Trazador &t, const std::vector<POINT> &origenes,
                                const std::vector<POINT> &destinos) {
  Comparacion c;
  std::vector<uint8_t> juntas(origenes.size());
  for (const POINT &d : destinos) {
    t.SonVisiblesDesde(origenes.data(), origenes.size(), d.x, d.y, juntas.data());
    for (size_t i = 0; i < origenes.size(); ++i) {
      const POINT &o = origenes[i];
      const bool esperada = t.EsVisibleEntrePixelesPasoAPaso(o.x, o.y, d.x, d.y);
      c.distintas += t.EsVisibleEntrePixeles(o.x, o.y, d.x, d.y) == esperada ? 0 : 1;
      c.distintasJuntas += (juntas[i] != 0) == esperada ? 0 : 1;
      (esperada ? c.visibles : c.tapadas) += 1;
    }
  }
  return c;
}

struct CasoRaster {
  int32_t ancho, alto;
  double bloqueados;
  uint32_t semilla;
};

} // namespace

TEST_F(LineasVision, ElMapaDeDistanciasEsLaDistanciaMedidaPixelAPixel) {
  const CasoRaster casos[] = {
      {1, 1, 0.0, 1}, // one walkable pixel: nothing blocked anywhere
      {1, 1, 1.0, 2}, // one blocked pixel
      {7, 5, 0.1, 3},    {37, 23, 0.02, 4}, {37, 23, 0.3, 5},
      {23, 37, 0.6, 6},  {300, 3, 0.0, 7}, // nothing blocked: the cap everywhere
      {300, 2, 0.003, 8}                   // one or two blocked pixels farther apart than the cap
  };
  for (const CasoRaster &c : casos) {
    SCOPED_TRACE(testing::Message() << c.ancho << " x " << c.alto << ", " << c.bloqueados);
    auto t = RasterAlAzar(c.ancho, c.alto, c.bloqueados, c.semilla);
    int32_t diferencias = 0;
    for (int32_t y = 0; y < c.alto; ++y)
      for (int32_t x = 0; x < c.ancho; ++x)
        diferencias += t->ObtenDistanciaBloqueo(x, y) == DistanciaMedida(*t, x, y) ? 0 : 1;
    EXPECT_EQ(diferencias, 0);
    EXPECT_EQ(t->ObtenDistanciaBloqueo(-1, 0), 0) << "off the raster";
    EXPECT_EQ(t->ObtenDistanciaBloqueo(0, c.alto), 0) << "off the raster";
  }
  // The distances beyond the cap stay at the cap instead of wrapping round.
  auto t = RasterAlAzar(300, 1, 0.0, 9);
  t->ObtenDIB()->ObtenMapaBits().EscribePixel(0, 0, ColorTrazadorObstaculo);
  t->ActualizaMemoria();
  const std::pair<int32_t, int32_t> esperadas[] = {{0, 0},     {1, 1},     {254, 254},
                                                   {255, 255}, {256, 255}, {299, 255}};
  for (auto [x, d] : esperadas) EXPECT_EQ(t->ObtenDistanciaBloqueo(x, 0), d) << x;
}

TEST_F(LineasVision, CadaParDePixelesRespondeComoElRecorridoPixelAPixel) {
  const CasoRaster casos[] = {{19, 13, 0.02, 11}, {19, 13, 0.15, 12}, {13, 19, 0.4, 13}, {25, 3, 0.1, 14}};
  for (const CasoRaster &c : casos) {
    SCOPED_TRACE(testing::Message() << c.ancho << " x " << c.alto << ", " << c.bloqueados);
    auto t = RasterAlAzar(c.ancho, c.alto, c.bloqueados, c.semilla);
    // Every pixel and a ring of pixels off the raster, as origins and as targets.
    std::vector<POINT> pixeles;
    for (int32_t y = -1; y <= c.alto; ++y)
      for (int32_t x = -1; x <= c.ancho; ++x) pixeles.push_back({x, y});
    const Comparacion r = ComparaConPasoAPaso(*t, pixeles, pixeles);
    EXPECT_EQ(r.distintas, 0);
    EXPECT_EQ(r.distintasJuntas, 0);
    // Both answers are met many times, so the comparison says something.
    EXPECT_GT(r.visibles, 1000);
    EXPECT_GT(r.tapadas, 1000);
  }
}

TEST_F(LineasVision, EnUnPlanoConParedesEnTodosLosAngulosLasLineasRespondenComoPixelAPixel) {
  // A 40 × 30 m area with obstacles, a pedestal and walls at random angles, on the window's
  // raster; lines between random points, some of them off the raster.
  std::mt19937 azar(2024);
  std::uniform_real_distribution<double> x(0.0, 40.0), y(0.0, 30.0), lado(0.2, 2.0);
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 40, 30);
  AnnadeRectangulo(RECINTO_PEANA, 30, 24, 36, 28);
  for (int i = 0; i < 12; ++i) {
    const double x0 = x(azar), y0 = y(azar);
    AnnadeRectangulo(RECINTO_OBSTACULO, x0, y0, x0 + lado(azar), y0 + lado(azar));
  }
  for (int i = 0; i < 15; ++i) {
    const double x0 = x(azar), y0 = y(azar);
    const double angulo = std::uniform_real_distribution<double>(0.0, 6.3)(azar), largo = 3.0 * lado(azar);
    AnnadeRecinto(RECINTO_PARED, {{x0, y0}, {x0 + largo * std::cos(angulo), y0 + largo * std::sin(angulo)}});
  }
  Trazador t(Plan(), nullptr, AnchoTrazadorVentana, AltoTrazadorVentana);
  ASSERT_EQ(t.ObtenEstado(), 0);
  t.PintaRecintos();

  std::uniform_int_distribution<int32_t> columna(-3, AnchoTrazadorVentana + 2),
      fila(-3, AltoTrazadorVentana + 2);
  std::vector<POINT> origenes(150);
  for (POINT &p : origenes) p = {columna(azar), fila(azar)};
  // Lines along a row and a column too.
  origenes[0] = {300, 400};
  origenes[1] = {310, 400};
  origenes[2] = {300, 410};
  std::vector<POINT> destinos(400);
  for (POINT &p : destinos) p = {columna(azar), fila(azar)};
  destinos[0] = {300, 400};
  const Comparacion c = ComparaConPasoAPaso(t, origenes, destinos);
  EXPECT_EQ(c.distintas, 0);
  EXPECT_EQ(c.distintasJuntas, 0);
  EXPECT_GT(c.visibles, 2000);
  EXPECT_GT(c.tapadas, 2000);
}

TEST_F(LineasVision, TrasPintarDeNuevoLasLineasLeenElRasterNuevo) {
  auto t = RasterAlAzar(60, 40, 0.0, 21);
  ASSERT_TRUE(t->EsVisibleEntrePixeles(5, 20, 55, 20)) << "the map is built from the empty raster";
  ASSERT_EQ(t->ObtenDistanciaBloqueo(30, 20), Trazador::DistanciaMaximaMapa) << "nothing blocked yet";
  // A blocked pixel on the line, written from outside and taken again.
  t->ObtenDIB()->ObtenMapaBits().EscribePixel(30, 20, ColorTrazadorObstaculo);
  t->ActualizaMemoria();
  EXPECT_EQ(t->ObtenDistanciaBloqueo(30, 20), 0);
  EXPECT_EQ(t->ObtenDistanciaBloqueo(33, 22), 3);
  EXPECT_FALSE(t->EsVisibleEntrePixeles(5, 20, 55, 20));
  const POINT origen{5, 20};
  uint8_t visible = 1;
  t->SonVisiblesDesde(&origen, 1, 55, 20, &visible);
  EXPECT_EQ(visible, 0);
  // Cleared to the background, nothing is walkable.
  t->Limpia(ColorTrazadorFondo);
  EXPECT_FALSE(t->EsVisibleEntrePixeles(10, 10, 10, 10));
  EXPECT_EQ(t->ObtenDistanciaBloqueo(10, 10), 0);
}

namespace {

class LineasVisionRejilla : public LuminariasPrueba {};

} // namespace

TEST_F(LineasVisionRejilla, CadaNodoSumaLasLuminariasQueLoVenUnaAUna) {
  // A 12 × 9 m room split by walls with doors, columns, and a ring of 70 luminaires (more than
  // one batch of lines), some shadowed from most nodes.
  Referencia("ISO", "ISOTROPA.NRL", 100.0);
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 12, 9);
  AnnadeRecinto(RECINTO_PARED, {{0, 4}, {5, 4}});
  AnnadeRecinto(RECINTO_PARED, {{6, 4}, {12, 4}});
  AnnadeRecinto(RECINTO_PARED, {{8, 0}, {8, 3}});
  AnnadeRectangulo(RECINTO_OBSTACULO, 2, 6, 2.5, 6.5);
  AnnadeRectangulo(RECINTO_OBSTACULO, 9, 6, 9.5, 7);
  std::vector<ProductoColocado *> productos;
  for (int i = 0; i < 70; ++i) {
    const double a = i * 2.0 * 3.141592653589793 / 70.0;
    productos.push_back(Coloca("ISO", 6.0 + 5.0 * std::cos(a), 4.5 + 4.0 * std::sin(a), 2.7));
  }
  Objetivo()->alturaPlano = 0.0;
  Objetivo()->alturaSegundoPlano = 1.0;
  ASSERT_NO_FATAL_FAILURE(CalculaConCeldas(0.4));

  // The same sums from one luminaire at a time, each line walked on its own.
  ASSERT_EQ(CargaFotometrias({"ISOTROPA.NRL"}), 1);
  TrazadorCalculo trazador;
  ASSERT_NE(trazador.Obten(), nullptr);
  const RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  int32_t nodos = 0, distintos = 0, sombreados = 0;
  for (int32_t i = 0; i < g1->columnas * g1->filas; ++i) {
    const double x = ObtenXNodo(g1, i), y = ObtenYNodo(g1, i);
    const int32_t nodo = ObtenIndiceNodo(g1, x, y);
    if (nodo == 0 || g1->nodos[static_cast<size_t>(nodo)] == ValorNodoVacio) continue;
    double e[2] = {0.0, 0.0};
    for (ProductoColocado *p : productos) {
      const std::vector<double> c = CalculaContribucionNodo(x, y, 0.0, p, trazador.Obten());
      ASSERT_EQ(c.size(), 2u);
      e[0] += c[0];
      e[1] += c[1];
      sombreados += c[0] == 0.0 ? 1 : 0;
    }
    ++nodos;
    distintos +=
        g1->nodos[static_cast<size_t>(nodo)] == static_cast<int32_t>(std::trunc(e[0] * 100.0)) ? 0 : 1;
    distintos +=
        g2->nodos[static_cast<size_t>(nodo)] == static_cast<int32_t>(std::trunc(e[1] * 100.0)) ? 0 : 1;
  }
  LiberaFotometrias();
  EXPECT_GT(nodos, 300);
  EXPECT_EQ(distintos, 0);
  // Many node-luminaire pairs are shadowed and many are not.
  EXPECT_GT(sombreados, nodos * 10);
  EXPECT_LT(sombreados, nodos * 60);
}
