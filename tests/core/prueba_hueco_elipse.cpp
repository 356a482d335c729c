// The sign slot of a product face and the coverage ellipse of a luminaire.
#include "comun/vista_plano_prueba.h"
#include "core/elipse_cobertura.h"
#include "core/hueco_rotulo.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A face drawn as a thin 40 × 2 pixel rectangle from (100, 100).
const POINT kCara[5] = {{100, 100}, {140, 100}, {140, 102}, {100, 102}, {100, 100}};

TEST(HuecoRotulo, BandaDeCantoOContornoCrecido) {
  struct Caso {
    double grados;
    bool canto;
  };
  for (const auto &c : {Caso{90.05, true}, Caso{269.95, true}, Caso{90.2, false}, Caso{0.0, false}}) {
    SCOPED_TRACE(c.grados);
    HuecoRotulo hueco(kCara, 4, c.grados);
    EXPECT_EQ(hueco.ObtenCara(), 4);
    const POINT *p = hueco.ObtenPoligonoRegion();
    EXPECT_EQ(p[4].x, p[0].x);
    EXPECT_EQ(p[4].y, p[0].y);
    if (c.canto) {
      // A band 12 pixels across along the segment from (100, 100) to its farthest point (140, 102).
      EXPECT_TRUE(hueco.ContienePunto(120, 96));
      EXPECT_TRUE(hueco.ContienePunto(120, 106));
      EXPECT_FALSE(hueco.ContienePunto(120, 94));
      EXPECT_FALSE(hueco.ContienePunto(145, 101));
    } else {
      // Each corner pushed 6 pixels away from the centre (120, 100).
      EXPECT_EQ(p[0].x, 94);
      EXPECT_EQ(p[0].y, 100);
      EXPECT_EQ(p[1].x, 146);
      EXPECT_TRUE(hueco.ContienePunto(144, 101));
      EXPECT_FALSE(hueco.ContienePunto(120, 96));
    }
    // The face's own outline is kept as given.
    EXPECT_EQ(hueco.ObtenContorno()[2].x, 140);
  }
  // Every point on the first, edge-on: a band along x, no crash.
  const POINT puntual[5] = {{50, 50}, {50, 50}, {50, 50}, {50, 50}, {50, 50}};
  HuecoRotulo punto(puntual, 1, 90.0);
  EXPECT_TRUE(punto.ContienePunto(50, 50));
}

TEST(HuecoRotulo, DesdeUnRectanguloDelPlano) {
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  // (0, 0) at (100, 200), 10 px per metre.
  AjustaVentanaPlanoPrueba(ObtenPlanoActual(), 0, 20, 20, 0, 404, 204);
  HuecoRotulo hueco(2, Punto{1, 2}, 3, 1, 0.0);
  const POINT *c = hueco.ObtenContorno();
  EXPECT_EQ(c[0].x, 110);
  EXPECT_EQ(c[0].y, 180);
  EXPECT_EQ(c[1].x, 140);
  EXPECT_EQ(c[2].y, 190); // the height goes down the plan (sin a, -cos a)
  EXPECT_EQ(hueco.ObtenPoligonoRegion()[3].x, c[3].x);
  EXPECT_TRUE(hueco.ContienePunto(125, 185));
  EXPECT_FALSE(hueco.ContienePunto(125, 175));
}

TEST(ElipseCobertura, AreaYSemiejesAusentes) {
  EXPECT_NEAR(ElipseCobertura(0, 0, 2, 2, 1, 1).CalculaArea(), 2 * std::numbers::pi, 1e-12);
  EXPECT_NEAR(ElipseCobertura(0, 0, 3, 1, 2, 0).CalculaArea(), std::numbers::pi / 4 * 4 * 2, 1e-12);
  EXPECT_EQ(ElipseCobertura(0, 0, 2, -1.0, 1, 1).CalculaArea(), -1.0);
  EXPECT_EQ(ElipseCobertura(0, 0, 2, 2, -0.999995, 1).CalculaArea(), -1.0);
}

struct Vista {
  Plano plano;
  Vista() { PonEscalaPlanoPrueba(&plano, 0.1, 0, 0); }
};

TEST(ElipseCobertura, PoligonoDeCuarentaPuntosCerrado) {
  Vista v;
  ElipseCobertura e(0, 0, 2, 2, 1, 1);
  auto p = e.CalculaPoligono(10, &v.plano, 0.0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[39].x, p[0].x);
  EXPECT_EQ(p[39].y, p[0].y);
  EXPECT_EQ(p[0].x, 20); // +x semi-axis of 20 pixels
  EXPECT_EQ(p[0].y, 0);
  // +y in the plan is -y in device rows growing downwards.
  EXPECT_EQ(p[10].x, 0);
  EXPECT_EQ(p[10].y, -10);
  // With the -x and -y semi-axes at 0, quadrants 2 to 4 collapse onto the axes.
  ElipseCobertura media(0, 0, 2, 0, 1, 0);
  auto q = media.CalculaPoligono(10, &v.plano, 0.0);
  ASSERT_NE(q, nullptr);
  for (int k = 11; k < 39; ++k) EXPECT_TRUE(q[k].x == 0 || q[k].y == 0) << k;
  EXPECT_EQ(q[39].x, q[0].x);
  // Nothing at all in pixels: no polygon.
  EXPECT_EQ(ElipseCobertura(0, 0, 0, -1, 0.001, 0).CalculaPoligono(10, &v.plano, 0.0), nullptr);
  // Turned a quarter: the +x semi-axis points to +y of the plan (up the screen).
  auto g = e.CalculaPoligono(10, &v.plano, std::numbers::pi / 2);
  EXPECT_EQ(g[0].x, 0);
  EXPECT_EQ(std::abs(g[0].y), 20);
}

TEST(ElipseCobertura, DibujaRellenoEnElMapaDeBits) {
  Vista v;
  MapaBits mapa(100, 100);
  mapa.Contexto().RellenaRectangulo({0, 0, 100, 100}, CreaBrochaSolida(RGB(255, 255, 255)));
  ElipseCobertura(0, 0, 2, 2, 1, 1)
      .Dibuja(mapa.Contexto(), &v.plano, 10, 0.0, 50, 50, RGB(0, 0, 255), R2_COPYPEN);
  EXPECT_EQ(mapa.LeePixel(50, 50), RGB(0, 0, 255));
  EXPECT_EQ(mapa.LeePixel(65, 50), RGB(0, 0, 255));
  EXPECT_EQ(mapa.LeePixel(50, 45), RGB(0, 0, 255));
  EXPECT_EQ(mapa.LeePixel(50, 35), RGB(255, 255, 255));
  EXPECT_EQ(mapa.LeePixel(75, 50), RGB(255, 255, 255));
  EXPECT_EQ(mapa.Contexto().ObtenModoMezcla(), R2_COPYPEN);
}

} // namespace
