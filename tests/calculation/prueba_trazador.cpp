// The plan raster: mapping, painting order, walkability, sight lines and the free surface.
#include "plano_prueba.h"

#include "calculation/trazador.h"
#include "core/producto_colocado.h"
#include "core/punto.h"

#include <limits>

using plano_prueba::AnnadeRecinto;
using plano_prueba::AnnadeRectangulo;

namespace {
using TrazadorPlano = plano_prueba::PlanoPrueba;
}

// Puts a pedestal, an obstacle and a wall in one 10 m square area, paints once and puts every
// question to that raster. The pieces stand apart, so each query point meets a single kind, and
// the wall ends at y = 4 to leave a clear way past it.
TEST_F(TrazadorPlano, PintaYRespondeSobreAreasPeanasYObstaculos) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  AnnadeRectangulo(RECINTO_PEANA, 1, 1, 3, 3);
  AnnadeRectangulo(RECINTO_OBSTACULO, 6, 6, 8, 8);
  AnnadeRecinto(RECINTO_PARED, {{5, 0}, {5, 4}});
  // The plan's highest point, which the height coding scales to: a luminaire at 3 m.
  ProductoColocado *alto = CreaProductoColocado();
  alto->x = 9;
  alto->y = 9;
  alto->z = 3.0;
  // The plan refers to this same object, so changing alto->z further down changes the plan's
  // highest point.
  ListaAnnade(Plan()->productos, alto);
  Trazador t(Plan(), nullptr, AnchoTrazadorVentana, AltoTrazadorVentana);
  ASSERT_EQ(t.ObtenEstado(), 0);
  t.PintaRecintos();

  // Mapping: the width (with its 5 % margins) decides on a tall raster; round trip to a pixel.
  EXPECT_NEAR(t.Escala(), 11.0 / 596.0, 1e-12);
  // A pixel covers a range of x, so the round trip may be off by up to one pixel, about 0.018 m.
  for (double v : {0.0, 2.5, 9.99}) EXPECT_NEAR(t.PasaXPixelAPlano(t.PasaXPlanoAPixel(v)), v, t.Escala());
  EXPECT_EQ(t.ObtenSuelo(t.PasaXPlanoAPixel(4), t.PasaYPlanoAPixel(8)), Trazador::Suelo::Area);
  EXPECT_EQ(t.ObtenSuelo(t.PasaXPlanoAPixel(2), t.PasaYPlanoAPixel(2)), Trazador::Suelo::Peana);
  EXPECT_FALSE(t.EstaEnRecintos(7, 7));
  // The margin is 0.5 m a side, so x = 10.3 is still on the raster but beyond the area's edge.
  EXPECT_FALSE(t.EstaEnRecintos(10.3, 5));
  // The flag decides whether an obstacle counts as outside: the same point gives 1 with it and 0
  // without.
  EXPECT_EQ(t.EstaFueraDeRecintos(7, 7, true), 1);
  EXPECT_EQ(t.EstaFueraDeRecintos(7, 7, false), 0);
  EXPECT_EQ(Trazador::DecodificaAltura(t.ObtenDIB()->GetPixel(t.PasaXPlanoAPixel(2), t.PasaYPlanoAPixel(2)),
                                       Plan()),
            -1000.0);
  EXPECT_EQ(t.ObtenAlturaEnPunto(2, 2), -1000.0) << "a pedestal";
  EXPECT_EQ(t.ObtenAlturaEnPunto(4, 8), 0.0) << "an area";
  EXPECT_EQ(t.ObtenAlturaEnPunto(-0.4, 5), 0.0) << "the background";
  EXPECT_DOUBLE_EQ(t.ObtenAlturaEnPunto(7, 7), 3.0) << "an obstacle stands as high as the plan";
  EXPECT_DOUBLE_EQ(t.ObtenAlturaEnPunto(5, 2), 3.0) << "so does a wall";
  // The low byte is a fraction of the plan's height: 128 / 255 of 3 m is about 1.506 m.
  EXPECT_DOUBLE_EQ(Trazador::DecodificaAltura(0x00000080, Plan()), 128 * 3.0 / 255);
  EXPECT_EQ(Trazador::DecodificaAltura(0x000000FF, nullptr), 0.0) << "no plan: no height";
  // Nothing is repainted here: the pixel keeps its fraction and only the height that scales it
  // changes.
  alto->z = 4.5;
  EXPECT_DOUBLE_EQ(t.ObtenAlturaEnPunto(7, 7), 4.5) << "read from the plan as it stands";

  EXPECT_TRUE(t.EsVisibleDesde(1, 5, 9, 5)) << "above the wall's end";
  EXPECT_FALSE(t.EsVisibleDesde(1, 2, 9, 2)) << "a single wall segment blocks";
  // The line x + y = 14.5 enters the square between 6 and 8, passing through (7.25, 7.25).
  EXPECT_FALSE(t.EsVisibleDesde(5.5, 9, 9, 5.5)) << "through the obstacle";
  EXPECT_TRUE(t.EsVisibleDesde(4, 9, 4, 5)) << "a vertical line";
  EXPECT_FALSE(t.EsVisibleDesde(4, 9, 60, 9)) << "towards a point off the raster";
  EXPECT_FALSE(t.EsVisibleDesde(-30, -30, 4, 9)) << "from a point off the raster";
  EXPECT_FALSE(t.EsVisibleEntrePixeles(-1, 10, -1, 20)) << "a column off the raster";

  // End pixels: the obstacle's lowest row f in column c, reached from below.
  const int32_t c = t.PasaXPlanoAPixel(7), abajo = t.PasaYPlanoAPixel(5.5);
  // Rows grow downwards, so going up in the plan means decreasing f until the first pixel that is
  // not walkable.
  int32_t f = abajo;
  while (f > 0 && t.EsTransitable(c, f)) --f;
  // From y = 5.5 to the obstacle at y = 6 there are about 27 rows. A start that was already
  // blocked would leave f at abajo and make the checks below meaningless.
  ASSERT_GT(abajo - f, 20);
  EXPECT_FALSE(t.EsVisibleEntrePixeles(c, abajo, c, f)) << "a vertical line tests its end pixel";
  EXPECT_TRUE(t.EsVisibleEntrePixeles(c, abajo, c, f + 1));
  EXPECT_TRUE(t.EsVisibleEntrePixeles(c - 10, abajo, c, f)) << "a sloped line stops before its end pixel";

  const Punto dentro{7, 7}, destino{9, 9}, inicio{1, 2}, tras{9, 2};
  Punto ultimo{};
  // The destination comes before the start in the arguments. Starting inside the obstacle still
  // returns 0, and the answer stays at the start.
  EXPECT_EQ(t.BuscaUltimoPuntoVisible(&destino, &dentro, &ultimo), 0);
  EXPECT_NEAR(ultimo.x, 7, t.Escala());
  EXPECT_EQ(t.BuscaUltimoPuntoVisible(&tras, &inicio, &ultimo), 0);
  EXPECT_LT(ultimo.x, 5.0);
  EXPECT_GT(ultimo.x, 4.8) << "the last walkable pixel before the wall";
}

// At about 0.018 m per pixel, 1e10 m is some 5.4e11 pixels, beyond a 32-bit integer, and the
// largest double overflows to infinity. Such points must still land past the correct edge.
TEST_F(TrazadorPlano, PuntosLejanosQuedanFueraDelBordeSinDesbordar) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  Trazador t(Plan(), nullptr, AnchoTrazadorVentana, AltoTrazadorVentana);
  ASSERT_EQ(t.ObtenEstado(), 0);
  t.PintaRecintos();
  for (double lejos : {1e10, 1e93, 1e174, std::numeric_limits<double>::max()}) {
    SCOPED_TRACE(lejos);
    EXPECT_GE(t.PasaXPlanoAPixel(lejos), t.Ancho());
    EXPECT_LT(t.PasaXPlanoAPixel(-lejos), 0);
    // The signs are swapped with respect to x because a larger y means a smaller row.
    EXPECT_LT(t.PasaYPlanoAPixel(lejos), 0);
    EXPECT_GE(t.PasaYPlanoAPixel(-lejos), t.Alto());
    EXPECT_FALSE(t.EsVisibleDesde(5, 5, lejos, -lejos));
    EXPECT_FALSE(t.EsVisibleDesde(-lejos, lejos, 5, 5));
    EXPECT_EQ(t.ObtenSuelo(t.PasaXPlanoAPixel(lejos), t.PasaYPlanoAPixel(5)), Trazador::Suelo::Otro);
  }
  EXPECT_EQ(t.ObtenSuelo(t.PasaXPlanoAPixel(5), t.PasaYPlanoAPixel(5)), Trazador::Suelo::Area);
}

TEST_F(TrazadorPlano, SuperficieLibreDeUnaSala) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  TrazadorSennalizacion t(Plan(), nullptr, LadoTrazadorSennalizacion, LadoTrazadorSennalizacion);
  t.ProyectaRecintos();
  EXPECT_NEAR(t.CalculaSuperficieLibre(), 100.0, 1.0);
  AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 4, 4);
  // The raster does not follow the plan by itself: it is projected again so that the 2 × 2 m
  // obstacle takes its 4 m² from the 100.
  t.ProyectaRecintos();
  EXPECT_NEAR(t.CalculaSuperficieLibre(), 96.0, 1.0);
  EXPECT_EQ(TrazadorSennalizacion::ObtenColorCategoria("evac"), 0x02008000u);
  EXPECT_EQ(TrazadorSennalizacion::ObtenColorCategoria(nullptr), ColorTrazadorFondo);
}
