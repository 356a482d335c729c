// Stairs drawn as a side and a width: the second side, the sections with their supports and
// outlines, the pixel regions, and the step, height and beacon computations on them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "comun/vista_plano_prueba.h"
#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"

namespace {

// A stair drawn as the areas window draws it: side 1 clicked, the width taken at the cursor, the
// sections rebuilt. It stays the current stair (the editing state frees it after the test).
Escalera *DibujaEscalera(const std::vector<Punto> &lado1, Punto cursor) {
  Escalera *e = CreaEscaleraActual();
  EXPECT_NE(e, nullptr);
  for (const Punto &p : lado1) EXPECT_EQ(AnnadePuntoEscaleraActual(p, 1), PUNTO_ESCALERA_OK);
  EXPECT_EQ(GeneraSegundoLadoEscalera(e, cursor), SEGUNDO_LADO_OK);
  EXPECT_EQ(RehaceTramosEscalera(e), REHACE_TRAMOS_OK);
  return e;
}

const TramoEscalera *Tramo(const Escalera *e, int32_t s) {
  return static_cast<const TramoEscalera *>(ListaObtenElemento(e->tramos, s + 1));
}

void EsperaPunto(const Punto &p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

std::vector<Punto> Lado(const Escalera *e, int lado) {
  std::vector<Punto> v;
  for (int32_t i = 0; i < NumVerticesEscalera(e); ++i) v.push_back(*PuntoLadoEscalera(e, lado, i));
  return v;
}

TEST(EscaleraGeometria, ElSegundoLadoSeGeneraDelLadoDelCursorConElAnchoPerpendicular) {
  struct Caso {
    std::vector<Punto> lado1;
    Punto cursor;
    double ancho;
    std::vector<Punto> lado2;
  };
  const Caso casos[] = {
      {{{0, 0}, {3, 0}}, {2, 1.2}, 1.2, {{0, 1.2}, {3, 1.2}}},
      {{{0, 0}, {3, 0}}, {1, -0.5}, 0.5, {{0, -0.5}, {3, -0.5}}},
      // A turn: the inner vertex is where both offset lines meet.
      {{{0, 0}, {4, 0}, {4, 3}}, {3, 3}, 1.0, {{0, 1}, {3, 1}, {3, 3}}},
      // A vertical last segment, the cursor on its right.
      {{{0, 0}, {0, 2}}, {0.8, 1}, 0.8, {{0.8, 0}, {0.8, 2}}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ancho);
    Escalera *e = DibujaEscalera(c.lado1, c.cursor);
    EXPECT_NEAR(e->ancho, c.ancho, 1e-9);
    const std::vector<Punto> r = Lado(e, 2);
    ASSERT_EQ(r.size(), c.lado2.size());
    for (size_t i = 0; i < r.size(); ++i) EsperaPunto(r[i], c.lado2[i].x, c.lado2[i].y);
    BorraEscaleraActual();
  }
}

TEST(EscaleraGeometria, LaGeometriaQueNoSePuedeConstruirNoDaEscaleraNiNumerosInvalidos) {
  EXPECT_EQ(GeneraSegundoLadoEscalera(nullptr, {1, 1}), SEGUNDO_LADO_NULO);
  Escalera ajena;
  EXPECT_EQ(GeneraSegundoLadoEscalera(&ajena, {1, 1}), SEGUNDO_LADO_NULO);

  Escalera *e = CreaEscaleraActual();
  ASSERT_EQ(AnnadePuntoEscaleraActual({0, 0}, 1), PUNTO_ESCALERA_OK);
  EXPECT_EQ(GeneraSegundoLadoEscalera(e, {1, 1}), SEGUNDO_LADO_SIN_GEOMETRIA);
  ASSERT_EQ(AnnadePuntoEscaleraActual({3, 0}, 1), PUNTO_ESCALERA_OK);
  // The cursor on the line of the last segment: no width.
  EXPECT_EQ(GeneraSegundoLadoEscalera(e, {5, 0}), SEGUNDO_LADO_SIN_GEOMETRIA);
  EXPECT_EQ(e->lado2, nullptr);
  // Without side 2 the rebuild leaves no sections, and every query answers without a NaN.
  EXPECT_EQ(RehaceTramosEscalera(e), REHACE_TRAMOS_SIN_GEOMETRIA);
  EXPECT_EQ(ListaObtenNumElementos(e->tramos), 0);
  EXPECT_EQ(NumPuntosContornoTramo(e, 0), -1);
  EXPECT_TRUE(PuntosContornoTramo(e, 0).empty());
  EXPECT_EQ(LongitudTramo(e, 1), -1.0);
  EXPECT_EQ(LongitudTramosEscalera(e), 0.0);
  PonDesnivelYPeldanosEscalera(e, 2.0, 10);
  EXPECT_EQ(e->peldannos, 0);
  EXPECT_TRUE(std::isfinite(e->huella) && std::isfinite(e->contrahuella));
  EXPECT_EQ(RehaceTramosEscalera(nullptr), REHACE_TRAMOS_NULA);
  EXPECT_EQ(AnguloSegmentoLado(1, e->lado1), 1000.0);
  EXPECT_EQ(AnguloSegmentoLado(0, nullptr), -1.0);
  EXPECT_EQ(AnguloEjeTramo(e, 0), -1.0); // no side 2
}

TEST(EscaleraGeometria, UnaEscaleraDeDosVerticesTieneUnionTramoUnionYUnionesSinArea) {
  Escalera *e = DibujaEscalera({{0, 0}, {3, 0}}, {2, 1.2});
  ASSERT_EQ(ListaObtenNumElementos(e->tramos), 3);
  EXPECT_EQ(Tramo(e, 0)->tipo, TRAMO_UNION_CURVA);
  EXPECT_EQ(Tramo(e, 1)->tipo, TRAMO_PELDANNOS);
  EXPECT_EQ(Tramo(e, 2)->tipo, TRAMO_UNION_CURVA);
  const TramoEscalera *t = Tramo(e, 1);
  EXPECT_EQ(t->alturaFija, -1.0);
  EXPECT_EQ(t->peldannosFijos, -1);
  // The start edge is perpendicular to the axis: the supports are the opposite vertices, the
  // centre is L(0) and the joint's outline has no area.
  const TramoEscalera *u = Tramo(e, 0);
  EsperaPunto(u->puntos[2], 0, 1.2);
  EsperaPunto(u->puntos[3], 0, 1.2);
  EsperaPunto(u->puntos[4], 0, 0);
  EXPECT_EQ(NumPuntosContornoTramo(e, 0), 23);
  for (const Punto &p : PuntosContornoTramo(e, 0)) EXPECT_TRUE(EsIgual(p.x, 0.0));
  EXPECT_EQ(NumPuntosContornoTramo(e, 1), 4);
  const std::vector<Punto> c = PuntosContornoTramo(e, 1);
  ASSERT_EQ(c.size(), 4u);
  EsperaPunto(c[0], 0, 0);
  EsperaPunto(c[1], 3, 0);
  EsperaPunto(c[2], 0, 1.2);
  EsperaPunto(c[3], 3, 1.2);
  EXPECT_NEAR(LongitudTramo(e, 1), 3.0, 1e-9);
  EXPECT_EQ(NumPuntosContornoTramo(e, 3), -1);
}

TEST(EscaleraGeometria, EnUnGiroLaUnionEsElSectorAlrededorDelVerticeInterior) {
  Escalera *e = DibujaEscalera({{0, 0}, {4, 0}, {4, 3}}, {3, 3});
  ASSERT_EQ(ListaObtenNumElementos(e->tramos), 5);
  // Joint 1 at L(1) = (4,0), R(1) = (3,1): both cut lines pass through R(1), its centre.
  const TramoEscalera *u = Tramo(e, 2);
  EsperaPunto(u->puntos[2], 3, 0); // previous support, on side 1
  EsperaPunto(u->puntos[3], 4, 1); // next support, on side 1
  EsperaPunto(u->puntos[4], 3, 1);
  const std::vector<Punto> c = PuntosContornoTramo(e, 2);
  ASSERT_EQ(c.size(), 23u);
  EsperaPunto(c[0], 3, 0);
  EsperaPunto(c[19], 4, 1);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(std::hypot(c[i].x - 3, c[i].y - 1), 1.0, 1e-9) << i;
  for (int i = 20; i < 23; ++i) EsperaPunto(c[i], 3, 1);
  // The flights are clipped at the supports: 3 × 1 and 2 × 1.
  const std::vector<Punto> f0 = PuntosContornoTramo(e, 1), f1 = PuntosContornoTramo(e, 3);
  EsperaPunto(f0[1], 3, 0);
  EsperaPunto(f0[3], 3, 1);
  EsperaPunto(f1[0], 4, 1);
  EsperaPunto(f1[3], 3, 3);
  EXPECT_NEAR(LongitudTramo(e, 1), 3.0, 1e-9);
  EXPECT_NEAR(LongitudTramo(e, 3), 2.0, 1e-9);
  EXPECT_NEAR(LongitudTramosEscalera(e), 5.0, 1e-9);
  // A rebuild after a kind change frees everything again.
  ASSERT_EQ(CambiaTipoTramo(e, 1, TRAMO_RAMPA), 0);
  ASSERT_EQ(CambiaTipoTramo(e, 2, TRAMO_UNION_RECTA), 0);
  EXPECT_EQ(NumPuntosContornoTramo(e, 2), 4);
  ASSERT_EQ(RehaceTramosEscalera(e), REHACE_TRAMOS_OK);
  EXPECT_EQ(Tramo(e, 1)->tipo, TRAMO_PELDANNOS);
  EXPECT_EQ(Tramo(e, 2)->tipo, TRAMO_UNION_CURVA);
}

TEST(EscaleraGeometria, UnApoyoFueraDelContornoSeDevuelveComoAvisoYLaReconstruccionSigue) {
  Escalera *e = CreaEscaleraActual();
  for (const Punto &p : {Punto{0, 0}, Punto{1, 0}})
    ASSERT_EQ(AnnadePuntoEscaleraActual(p, 1), PUNTO_ESCALERA_OK);
  for (const Punto &p : {Punto{5, 1}, Punto{6, 1}})
    ASSERT_EQ(AnnadePuntoEscaleraActual(p, 2), PUNTO_ESCALERA_OK);
  std::vector<ApoyoFueraDeContorno> avisos;
  EXPECT_EQ(RehaceTramosEscalera(e, &avisos), REHACE_TRAMOS_OK);
  EXPECT_EQ(ListaObtenNumElementos(e->tramos), 3);
  ASSERT_FALSE(avisos.empty());
  EXPECT_EQ(avisos[0].vertice, 0);
  EXPECT_TRUE(avisos[0].siguiente);
  EXPECT_EQ(TextoApoyoFueraDeContorno(avisos[0]),
            "En el vétice: 0 el apoyo en el segmento siguiente no pasa por el contorno ");
  EXPECT_EQ(TextoApoyoFueraDeContorno({1, false}),
            "En el vétice: 1 el apoyo en el segmento anterior no pasa por el contorno ");
}

TEST(EscaleraGeometria, LasRegionesDeLosTramosLocalizanElPixelYElContornoSeCierra) {
  Plano *plano = ObtenPlanoActual();
  PonEscalaPlanoPrueba(plano, 0.01, 0.0, 2.0); // 1 pixel per centimetre
  Escalera *e = DibujaEscalera({{0, 0}, {3, 0}}, {2, 1.2});
  const std::vector<POINT> tramo = PuntosContornoTramoPixeles(e, 1);
  const std::vector<POINT> esperado = {{0, 200}, {300, 200}, {300, 80}, {0, 80}, {0, 200}};
  EXPECT_EQ(tramo, esperado);
  EXPECT_EQ(PuntosContornoTramoPixeles(e, 0).size(), 24u);
  std::vector<Region> regiones = CreaRegionesTramos(e);
  ASSERT_EQ(regiones.size(), 3u);
  EXPECT_EQ(BuscaTramoEnPunto(150, 140, regiones), 1);
  EXPECT_EQ(BuscaTramoEnPunto(350, 140, regiones), -1);
  EXPECT_EQ(BorraRegionesTramos(regiones), 0);
  EXPECT_TRUE(regiones.empty());
  std::vector<POINT> contorno;
  ASSERT_EQ(ContornoEscaleraPixeles(e, contorno), 0);
  const std::vector<POINT> cerrado = {{0, 200}, {300, 200}, {300, 80}, {0, 80}, {0, 200}};
  EXPECT_EQ(contorno, cerrado);
  EXPECT_EQ(ContornoEscaleraPixeles(nullptr, contorno), 1);
}

// --- Computations ---------------------------------------------------------------------------------

TEST(EscaleraCalculo, LosPeldannosSalenDeLaHuellaYLasAlturasLibresSeRepartenPorLongitud) {
  Escalera *e = DibujaEscalera({{0, 0}, {3, 0}}, {2, 1.2});
  e->huella = 0.28;
  e->altura = 1.65;
  RecalculaTramo(e, 1);
  EXPECT_EQ(NumPeldanosTramo(e, 1), 11);
  EXPECT_NEAR(Tramo(e, 1)->huella, 3.0 / 11, 1e-12);
  EXPECT_NEAR(Tramo(e, 1)->contrahuella, 1.65 / 11, 1e-12);
  EXPECT_EQ(NumPeldanosTramo(e, 0), 0);
  EXPECT_EQ(DesnivelTramo(e, 0), 0.0);
  // Ten steps asked: the tread follows, and the total is taken back from the sections.
  PonDesnivelYPeldanosEscalera(e, -1.0, 10);
  EXPECT_EQ(e->peldannos, 10);
  EXPECT_NEAR(e->huella, 0.3, 1e-12);
  EXPECT_EQ(NumPeldanosTramo(e, 1), 10);
  BorraEscaleraActual();

  // Flights of 1, 2 and 4 m in a row; the first fixed at 1.0 m of a 3.0 m stair.
  e = DibujaEscalera({{0, 0}, {1, 0}, {3, 0}, {7, 0}}, {5, 1});
  e->altura = 3.0;
  e->huella = 0.25;
  PonPeldanosODesnivelTramo(e, 1, -1.0, 1.0);
  EXPECT_TRUE(EsDesnivelTramoFijo(e, 1));
  EXPECT_EQ(CuentaTramosDesnivelLibre(e), 2);
  EXPECT_NEAR(DesnivelTramo(e, 3), 2.0 / 3, 1e-9);
  EXPECT_NEAR(DesnivelTramo(e, 5), 4.0 / 3, 1e-9);
  EXPECT_NEAR(SumaDesnivelesFijosTipo(e, TRAMO_PELDANNOS), 1.0, 1e-12);
  EXPECT_NEAR(LongitudTramosDesnivelFijo(e), 1.0, 1e-9);
}

TEST(EscaleraCalculo, CambiarTipoEntreTramoYRampaFijaOLiberaLosPeldannos) {
  Escalera *e = DibujaEscalera({{0, 0}, {3, 0}}, {2, 1.2});
  e->huella = 0.3;
  e->altura = 1.5;
  ASSERT_EQ(CambiaTipoTramo(e, 1, TRAMO_RAMPA), 0);
  EXPECT_EQ(Tramo(e, 1)->peldannosFijos, 0);
  EXPECT_TRUE(EsEscaleraSinPeldanos(e));
  EXPECT_EQ(NumPeldanosTramo(e, 1), 0);
  // A ramp's fixed height is freed again by the stair's recomputation.
  PonPeldanosODesnivelTramo(e, 1, -1.0, 0.5);
  EXPECT_EQ(Tramo(e, 1)->alturaFija, 0.5);
  PonDesnivelYPeldanosEscalera(e, 2.0, -1);
  EXPECT_EQ(Tramo(e, 1)->alturaFija, -1.0);
  ASSERT_EQ(CambiaTipoTramo(e, 1, TRAMO_PELDANNOS), 0);
  EXPECT_EQ(Tramo(e, 1)->peldannosFijos, -1);
  EXPECT_EQ(NumPeldanosTramo(e, 1), 10);
  // Across families nothing changes.
  ASSERT_EQ(CambiaTipoTramo(e, 1, TRAMO_UNION_RECTA), 0);
  EXPECT_EQ(Tramo(e, 1)->tipo, TRAMO_PELDANNOS);
  EXPECT_EQ(CambiaTipoTramo(nullptr, 1, TRAMO_RAMPA), -1);
  // Fixed steps given: the tread and riser follow them.
  PonPeldanosODesnivelTramo(e, 1, 12.0, -1.0);
  EXPECT_TRUE(EsNumPeldanosTramoFijo(e, 1));
  EXPECT_NEAR(Tramo(e, 1)->huella, 0.25, 1e-12);
  EXPECT_NEAR(Tramo(e, 1)->contrahuella, 2.0 / 12, 1e-12);
}

TEST(EscaleraCalculo, UnaEscaleraMuyCortaNoTienePeldannosNiDivideEntreCero) {
  Escalera *e = DibujaEscalera({{0, 0}, {0.1, 0}}, {0.05, 1});
  e->huella = 0.3;
  PonDesnivelYPeldanosEscalera(e, 1.0, -1);
  EXPECT_EQ(NumPeldanosTramo(e, 1), 0);
  EXPECT_EQ(e->peldannos, 0);
  for (double v : {Tramo(e, 1)->huella, Tramo(e, 1)->contrahuella, e->contrahuella, DesnivelTramo(e, 1)})
    EXPECT_TRUE(std::isfinite(v));
}

TEST(EscaleraCalculo, LasBalizasSeCuentanPorSeparacionPorPeldannoOPorEscalera) {
  Escalera *e = DibujaEscalera({{0, 0}, {3, 0}}, {2, 1.2});
  e->huella = 0.3;
  e->altura = 1.5;
  PonDesnivelYPeldanosEscalera(e, -1.0, 10);
  ASSERT_EQ(e->peldannos, 10);
  EXPECT_NEAR(AnchoPeldano(e, 1, 4), 1.2, 1e-9);
  EXPECT_EQ(AnchoPeldano(e, 0, 0), -1.0);
  // Width 1.2 at a spacing of 0.5: three beacons a step.
  EXPECT_EQ(NumBalizasTramo(e, 1, 0.5), 30);
  EXPECT_EQ(NumBalizasTramo(e, 1, 0.0), -1);
  EXPECT_EQ(CalculaNumBalizasEscalera(e, 7, 0.5, 2), 30);
  EXPECT_EQ(CalculaNumBalizasEscalera(e, 7, -1.0, 2), 20);
  EXPECT_EQ(CalculaNumBalizasEscalera(e, 7, -1.0, -1), 7);
  EXPECT_EQ(CalculaNumBalizasEscalera(nullptr, 7, -1.0, -1), -1);
  // Absurd spacings and counts (the dialogs accept any spacing above 0 and counts up to 1e12)
  // give the largest count rather than an overflow.
  EXPECT_EQ(NumBalizasTramo(e, 1, 1e-300), INT32_MAX);
  EXPECT_EQ(CalculaNumBalizasEscalera(e, 7, 1e-300, -1), INT32_MAX);
  EXPECT_EQ(CalculaNumBalizasEscalera(e, 7, -1.0, INT32_MAX), INT32_MAX);

  e->balizas = CreaBaseEscalera();
  BaseEscalera *b = e->balizas;
  b->numBalizasDado = -1;
  b->balizasPorPeldanno = -1;
  b->separacionMaxima = 0.5;
  EXPECT_EQ(NumBalizasPorPeldano(e), 2);
  EXPECT_EQ(DistanciaEntreBalizas(e), 0.5);
  b->separacionMaxima = 1e-300;
  EXPECT_EQ(NumBalizasPorPeldano(e), INT32_MAX - 1);
  b->separacionMaxima = 0.5;
  // The layout follows the stair's recomputation.
  PonDesnivelYPeldanosEscalera(e, -1.0, 10);
  EXPECT_EQ(b->numBalizas, 30);
  // Ten beacons a stair over four steps: three a step.
  b->separacionMaxima = -1.0;
  b->numBalizasDado = 10;
  b->numBalizas = 10;
  PonPeldanosODesnivelTramo(e, 1, 4.0, -1.0);
  EXPECT_EQ(NumBalizasPorPeldano(e), 3);
  EXPECT_NEAR(DistanciaEntreBalizas(e), 1.2 / 4, 1e-12);
  EXPECT_EQ(QuitaBalizamientoEscalera(e), 0);
  EXPECT_EQ(e->balizas, nullptr);
  EXPECT_EQ(NumBalizasPorPeldano(e), -1);
  EXPECT_EQ(QuitaBalizamientoEscalera(nullptr), 1);
}

TEST(EscaleraCalculo, LasBalizasDeUnaReferenciaSeCuentanEnLasEscalerasDelPlano) {
  Plano *plano = ObtenPlanoActual();
  plano->escaleras = CreaListaEscaleras();
  auto conBalizas = [&](const char *codigo, const char *referencia, int32_t n) {
    Escalera *e = CreaEscalera();
    e->balizas = CreaBaseEscalera();
    if (codigo) e->balizas->codigo = codigo;
    e->balizas->referencia = referencia;
    e->balizas->numBalizas = n;
    ASSERT_EQ(AnnadeEscalera(plano->escaleras, e), LISTA_OK);
  };
  conBalizas("B1", "BALIZA", 7);
  conBalizas("B1", "BALIZA", 4);
  conBalizas(nullptr, "BALIZA", 5);
  conBalizas("B2", "OTRA", 9);
  EXPECT_EQ(CuentaBalizasReferenciaPlano(plano->identificador, "b1", nullptr), 11);
  EXPECT_EQ(CuentaBalizasReferenciaPlano(plano->identificador, nullptr, "baliza"), 5);
  EXPECT_EQ(CuentaBalizasReferenciaPlano(plano->identificador, "B3", "BALIZA"), 0);
  EXPECT_EQ(CuentaBalizasReferenciaPlano(plano->identificador, nullptr, nullptr), -1);
}

// --- Editing state ---------------------------------------------------------------------------------

TEST(EscaleraEdicion, LaSeleccionYElVerticeNoSobrevivenALasEscalerasDelPlano) {
  Plano *plano = ObtenPlanoActual();
  plano->escaleras = CreaListaEscaleras();
  Escalera *e = DibujaEscalera({{0, 0}, {3, 0}}, {2, 1.2});
  OlvidaEscaleraActual();
  ASSERT_EQ(AnnadeEscalera(plano->escaleras, e), LISTA_OK);
  EXPECT_EQ(CambiaSeleccionEscalera(e), 1);
  EXPECT_TRUE(EsEscaleraSeleccionada(e));
  PonEscaleraActual(e);
  ASSERT_TRUE(PonVerticeSeleccionado(3));
  EsperaPunto(*ObtenVerticeSeleccionado(), 0, 1.2);
  EXPECT_EQ(IndiceVerticeOpuesto(e, 3), 0);
  EXPECT_FALSE(PonVerticeSeleccionado(4));
  PonEscaleraMoviendo(e);
  BorraEscalerasPlanoActual();
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);
  EXPECT_EQ(ObtenEscaleraActual(), nullptr);
  EXPECT_FALSE(HayVerticeSeleccionado());
  EXPECT_FALSE(EsEscaleraMoviendo(e));
}

TEST(EscaleraEdicion, QuitarElUltimoVerticeDevuelveElNuevoUltimo) {
  EXPECT_EQ(QuitaUltimoVerticeEscaleraActual(nullptr), -1);
  ASSERT_NE(CreaEscaleraActual(), nullptr);
  for (const Punto &p : {Punto{0, 0}, Punto{1, 0}, Punto{1, 2}})
    ASSERT_EQ(AnnadePuntoEscaleraActual(p, 1), PUNTO_ESCALERA_OK);
  EXPECT_EQ(AnnadePuntoEscaleraActual({0, 0}, 3), PUNTO_ESCALERA_SIN_ESCALERA);
  Punto ultimo{};
  EXPECT_EQ(QuitaUltimoVerticeEscaleraActual(&ultimo), 2);
  EsperaPunto(ultimo, 1, 0);
  EXPECT_EQ(QuitaUltimoVerticeEscaleraActual(&ultimo), 1);
  EXPECT_EQ(QuitaUltimoVerticeEscaleraActual(&ultimo), 0);
  EXPECT_EQ(QuitaUltimoVerticeEscaleraActual(&ultimo), 0);
}

} // namespace
