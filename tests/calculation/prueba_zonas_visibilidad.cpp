// The visibility zones of the signs against geometry checked by hand: half-discs as long as the
// viewing distance in an open room, a wall that cuts the fan, the cone of vision, faces looking
// down, the zone cached on its face and freed, the covered surface per category, the EVAC routes
// inside the zones and the per-plan results that count them, and plans where nothing is visible.
#include "luminarias_prueba.h"

#include "calculation/cuerpo_producto.h"
#include "comun/listas_catalogo_prueba.h"
#include "comun/vista_plano_prueba.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/resultados.h"
#include "calculation/trazador.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_productos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/punto.h"
#include "core/vista_plano.h"
#include "platform/contexto_dispositivo.h"

#include <cmath>
#include <vector>

using plano_prueba::AnnadeRecinto;
using plano_prueba::AnnadeRectangulo;

namespace {

constexpr double kPaso = PI / 100.0;

// A 20 × 20 m room; signs on ceiling-mounted products, whose faces 2, 4, 8 and 16 look towards
// +y, -y, -x and +x, and face 1 straight down.
class Zonas : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    VaciaFichasRotulo();
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    ObjetivoSen()->regla = REGLA_FIJA;
    ObjetivoSen()->distanciaVisionFija = 4.0;
    ObjetivoSen()->anguloCono = -1.0;
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 20);
    // The sign illuminance needs a work area.
    SimulaAreaTrabajo();
    ASSERT_NE(Plan()->escala, 0.0) << "a new plan has a view";
  }
  ObjetivoSennalizacion *ObjetivoSen() { return Plan()->objetivoSennalizacion; }
  static void Ficha(int32_t codigo, const char *ambito, const char *tipo, double alto = 150,
                    double ancho = 150) {
    FichaRotulo *f = AnnadeFichaRotuloPrueba(codigo, ambito, tipo);
    f->AlturaTecnica = alto;
    f->AnchuraTecnica = ancho;
  }
  ProductoColocado *ColocaRotulo(double x, double y, int32_t codigo, int32_t bitCara) {
    ProductoColocado *p = Coloca("ISO", x, y, 2.5);
    p->tablaRotulos = CreaTablaCarasRotulo();
    p->tablaRotulos->caras[ObtenIndiceCara(bitCara)].codigoRotulo = codigo;
    p->carasConRotulo = static_cast<uint16_t>(p->carasConRotulo | bitCara);
    return p;
  }
  static CaraRotulo &Cara(ProductoColocado *p, int32_t bitCara) {
    return p->tablaRotulos->caras[ObtenIndiceCara(bitCara)];
  }
  static std::vector<Punto> Puntos(const Lista *zona) {
    std::vector<Punto> v;
    for (NodoLista *n = zona ? zona->primero : nullptr; n; n = n->siguiente)
      v.push_back(*static_cast<const Punto *>(n->elemento));
    return v;
  }
  // The reach of each ray of the zone, from the face centre.
  static std::vector<double> Alcances(const CaraRotulo &cara) {
    std::vector<double> r;
    for (const Punto &p : Puntos(cara.zona))
      r.push_back(std::hypot(p.x - cara.centro[0], p.y - cara.centro[1]));
    return r;
  }
  GestorSennalizacion &Gestor() { return ObtenGestorSennalizacion(); }
  // A pixel and a half of the 600 × 800 raster of a 22 m wide world, on either side.
  static constexpr double kTolerancia = 0.12;
};

TEST_F(Zonas, CentroYNormalDeLasCarasDelCuerpo) {
  ProductoColocado *p = Coloca("ISO", 10, 10, 2.5);
  const struct {
    int32_t cara;
    double nx, ny, nz, cx, cy;
  } casos[] = {
      {2, 0, 1, 0, 10, 10 + SemianchoCuerpo},
      {4, 0, -1, 0, 10, 10 - SemianchoCuerpo},
      {8, -1, 0, 0, 10 - SemilargoCuerpo, 10},
      {16, 1, 0, 0, 10 + SemilargoCuerpo, 10},
      {1, 0, 0, 1, 10, 10},
  };
  for (const auto &c : casos) {
    double n[3];
    Punto centro{};
    ASSERT_TRUE(CalculaNormalCara(c.cara, p, n));
    ASSERT_TRUE(CalculaCentroCara(Plan(), p, c.cara, 0, &centro));
    EXPECT_NEAR(n[0], c.nx, 1e-12) << c.cara;
    EXPECT_NEAR(n[1], c.ny, 1e-12) << c.cara;
    EXPECT_NEAR(n[2], c.nz, 1e-12) << c.cara;
    EXPECT_NEAR(centro.x, c.cx, 1e-9) << c.cara;
    EXPECT_NEAR(centro.y, c.cy, 1e-9) << c.cara;
  }
  double n[3];
  Punto centro{};
  EXPECT_FALSE(CalculaNormalCara(3, p, n));
  EXPECT_FALSE(CalculaCentroCara(Plan(), p, 64, 0, &centro));
  EXPECT_FALSE(CalculaNormalCara(2, nullptr, n));
}

TEST_F(Zonas, SemicirculoDelAlcanceDeSuNormaYTamano) {
  // Each rule and size gives 4 m: the fan is a half-disc of 4 m around the face direction.
  const struct {
    uint32_t regla;
    const char *tipo;
    double alto, ancho;
    int32_t cara;
    double theta;
  } casos[] = {
      {REGLA_FIJA, "INT", 150, 150, 2, PI / 2},
      {REGLA_EN1838, "INT", 20, 20, 16, 0.0},       // 200 × 0.02 m
      {REGLA_EN1838, "EXT", 40, 40, 8, PI},         // 100 × 0.04 m
      {REGLA_PORTUGAL, "INT", 100, 80, 4, -PI / 2}, // √(0.1 × 0.08 × 2000)
  };
  int32_t codigo = 1;
  for (const auto &c : casos) {
    SCOPED_TRACE(codigo);
    Ficha(codigo, "EVAC", c.tipo, c.alto, c.ancho);
    ObjetivoSen()->regla = c.regla;
    ProductoColocado *p = ColocaRotulo(10, 10, codigo, c.cara);
    ASSERT_EQ(Gestor().CalculaZonaVisibilidadCara(Plan(), p, c.cara, 0), 0);
    const CaraRotulo &cara = Cara(p, c.cara);
    const std::vector<Punto> puntos = Puntos(cara.zona);
    ASSERT_GE(puntos.size(), 101u);
    ASSERT_LE(puntos.size(), 102u);
    const std::vector<double> r = Alcances(cara);
    for (size_t i = 1; i < 100; ++i) {
      const double a = c.theta - PI / 2 + static_cast<double>(i) * kPaso;
      EXPECT_NEAR(r[i], 4.0, kTolerancia) << "ray " << i;
      EXPECT_NEAR(std::atan2(puntos[i].y - cara.centro[1], puntos[i].x - cara.centro[0]),
                  std::atan2(std::sin(a), std::cos(a)), 0.03)
          << "ray " << i;
    }
    if (puntos.size() == 102) {
      EXPECT_EQ(r[101], 0.0) << "the ray past the end lies outside the cone";
    }
    ++codigo;
  }
}

TEST_F(Zonas, ConoDeVisionDeNoventaGrados) {
  Ficha(1, "EVAC", "INT");
  ObjetivoSen()->anguloCono = PI / 2;
  ProductoColocado *p = ColocaRotulo(10, 10, 1, 16);
  ASSERT_EQ(Gestor().CalculaZonaVisibilidadCara(Plan(), p, 16, 0), 0);
  const std::vector<double> r = Alcances(Cara(p, 16));
  int32_t largos = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    const double desvio = std::fabs(-PI / 2 + static_cast<double>(i) * kPaso);
    if (desvio < PI / 4 - 1e-9) {
      EXPECT_NEAR(r[i], 4.0, kTolerancia) << i;
      ++largos;
    } else if (desvio > PI / 4 + 1e-9) {
      EXPECT_EQ(r[i], 0.0) << i;
    }
  }
  EXPECT_EQ(largos, 49) << "the rays strictly within 45 degrees of the face direction";
}

TEST_F(Zonas, UnaParedCortaElAbanico) {
  // A wall 2 m in front of the face, wider than the fan: each ray stops at it.
  AnnadeRecinto(RECINTO_PARED, {{4, 12}, {16, 12}});
  Ficha(1, "EVAC", "INT");
  ProductoColocado *p = ColocaRotulo(10, 10 - SemianchoCuerpo, 1, 2);
  ASSERT_EQ(Gestor().CalculaZonaVisibilidadCara(Plan(), p, 2, 0), 0);
  const CaraRotulo &cara = Cara(p, 2);
  EXPECT_NEAR(cara.centro[1], 10.0, 1e-9);
  const std::vector<double> r = Alcances(cara);
  int32_t cortados = 0;
  for (size_t i = 1; i < 100; ++i) {
    const double a = static_cast<double>(i) * kPaso; // from the +x direction round to -x
    const double esperado = std::min(4.0, 2.0 / std::sin(a));
    EXPECT_NEAR(r[i], esperado, kTolerancia + 0.05 / std::sin(a)) << "ray " << i;
    cortados += esperado < 4.0 ? 1 : 0;
  }
  EXPECT_NEAR(r[50], 2.0, kTolerancia) << "the ray straight ahead meets the wall at 2 m";
  EXPECT_GT(cortados, 60);
}

TEST_F(Zonas, SinZonaParaCarasHaciaAbajoYRotulosSinDistancia) {
  Ficha(1, "EVAC", "INT");
  Ficha(2, "EVAC", "LED"); // an unknown lighting kind: no viewing distance
  ProductoColocado *abajo = ColocaRotulo(10, 10, 1, 1);
  EXPECT_EQ(Gestor().CalculaZonaVisibilidadCara(Plan(), abajo, 1, 0), -1);
  EXPECT_EQ(Cara(abajo, 1).zona, nullptr);
  EXPECT_NEAR(Cara(abajo, 1).normal[2], 1.0, 1e-12) << "the centre and the normal are written all the same";
  ProductoColocado *sinDistancia = ColocaRotulo(5, 5, 2, 2);
  EXPECT_EQ(Gestor().CalculaZonasVisibilidadLuminaria(Plan(), sinDistancia, 0), -1);
  EXPECT_EQ(Cara(sinDistancia, 2).zona, nullptr);
  EXPECT_EQ(Gestor().CalculaZonaVisibilidadCara(Plan(), sinDistancia, 4, 0), 0) << "a face without a sign";

  const Punto c{10, 10};
  const double horizontal[3] = {0, 1, 0}, vertical[3] = {0, 0, -1};
  EXPECT_EQ(Gestor().CalculaPoligonoVisibilidad(Plan(), 0, &c, horizontal), nullptr);
  EXPECT_EQ(Gestor().CalculaPoligonoVisibilidad(Plan(), 1, &c, vertical), nullptr);
  EXPECT_EQ(Gestor().CalculaPoligonoVisibilidad(Plan(), 1, nullptr, horizontal), nullptr);
  EXPECT_EQ(Gestor().AplicaConoVision(3.0, 0.0, vertical), 0.0);
  EXPECT_EQ(Gestor().AplicaConoVision(3.0, PI / 2, horizontal), 3.0);
  EXPECT_EQ(Gestor().AplicaConoVision(3.0, -PI / 2, horizontal), 0.0);
  EXPECT_NEAR(Gestor().CalculaAlcanceRayo(&c, 4.0, PI / 2, horizontal), 4.0, kTolerancia);
}

TEST_F(Zonas, LaZonaQuedaEnSuCaraHastaQueSeLibera) {
  Ficha(1, "EVAC", "INT");
  ProductoColocado *p = ColocaRotulo(10, 10, 1, 2);
  TrazadorSennalizacion *t = Gestor().CreaTrazador(Plan());
  ASSERT_NE(t, nullptr);
  t->ProyectaRecintos();
  // The tracer's painting builds the missing zone and then keeps using the cached one.
  t->PintaZonasLuminaria(p, "EVAC");
  Lista *zona = Cara(p, 2).zona;
  ASSERT_NE(zona, nullptr);
  const Punto centroAntes{Cara(p, 2).centro[0], Cara(p, 2).centro[1]};
  t->PintaZonasLuminaria(p, "EVAC");
  EXPECT_EQ(Cara(p, 2).zona, zona);

  // Moving the product: its zone is freed and the next building follows it.
  GestorSennalizacion::LiberaZonasVisibilidadLuminaria(p);
  EXPECT_EQ(Cara(p, 2).zona, nullptr);
  p->x += 3.0;
  ASSERT_EQ(Gestor().CalculaZonasVisibilidadLuminaria(Plan(), p, 0), 0);
  EXPECT_NEAR(Cara(p, 2).centro[0], centroAntes.x + 3.0, 1e-9);
  EXPECT_NEAR(Puntos(Cara(p, 2).zona)[50].x, centroAntes.x + 3.0, kTolerancia);

  GestorSennalizacion::LiberaZonasTablaCaras(p->tablaRotulos);
  EXPECT_EQ(Cara(p, 2).zona, nullptr);
  GestorSennalizacion::LiberaZonasTablaCaras(nullptr);
  GestorSennalizacion::LiberaZonasVisibilidadLuminaria(nullptr);

  // The plan's release frees every product's zones and the manager's tracer.
  Gestor().CalculaZonasVisibilidadLuminaria(Plan(), p, 0);
  ASSERT_NE(Cara(p, 2).zona, nullptr);
  Gestor().LiberaZonasVisibilidadPlano(Plan());
  EXPECT_EQ(Cara(p, 2).zona, nullptr);
  EXPECT_EQ(Gestor().ObtenTrazador(), nullptr);
}

TEST_F(Zonas, SuperficieCubiertaPorCategoriaYRecorridos) {
  ObjetivoSen()->regla = REGLA_EN1838; // internally lit: 200 × height; the other kinds 100 ×
  Ficha(1, "EVAC", "INT", 20, 20);     // 4 m
  Ficha(2, "FIRE", "INT", 10, 10);     // 2 m
  Ficha(3, "INFOR", "FOT", 30, 30);    // 3 m
  Ficha(4, "EVAC", "EXT", 40, 40);     // 4 m, externally lit
  ColocaRotulo(5, 5, 1, 2);            // EVAC: half-disc of 4 m looking +y
  ColocaRotulo(15, 15, 2, 4);          // FIRE: half-disc of 2 m looking -y
  ColocaRotulo(15, 5, 3, 16);          // INFOR: half-disc of 3 m looking +x
  TrazadorSennalizacion *t = Gestor().CreaTrazador(Plan());
  ASSERT_NE(t, nullptr);
  t->ProyectaRecintos();
  const struct {
    const char *categoria;
    double superficie;
  } casos[] = {{"EVAC", PI * 16 / 2}, {"fire", PI * 4 / 2}, {"INFOR", PI * 9 / 2}};
  for (const auto &c : casos)
    EXPECT_NEAR(t->CalculaSuperficieCubierta(c.categoria), c.superficie, 0.06 * c.superficie) << c.categoria;
  EXPECT_NEAR(t->CalculaSuperficieLibre(), 400.0, 2.0);

  // An externally lit sign without light covers nothing while the objective asks for lux.
  ProductoColocado *externo = ColocaRotulo(5, 15, 4, 4);
  ObjetivoSen()->iluminanciaRotuloExterno = 5.0;
  EXPECT_NEAR(t->CalculaSuperficieCubierta("EVAC"), PI * 16 / 2, 0.06 * PI * 16 / 2);
  ObjetivoSen()->iluminanciaRotuloExterno = -1.0;
  EXPECT_NEAR(t->CalculaSuperficieCubierta("EVAC"), PI * 16, 0.06 * PI * 16);
  GestorSennalizacion::LiberaZonasVisibilidadLuminaria(externo);

  // Routes: none gives 100 % and 0 routes; then one inside the EVAC zone and one leaving it.
  EXPECT_EQ(t->CalculaPorcentajeRecorridosCubiertos(), 100.0);
  EXPECT_EQ(t->CuentaRecorridosCubiertos(), 0);
  AnnadeRecinto(RECINTO_RECORRIDO, {{4, 6}, {7, 6}});
  EXPECT_EQ(t->CuentaRecorridosCubiertos(), 1);
  EXPECT_NEAR(t->CalculaPorcentajeRecorridosCubiertos(), 100.0, 1e-9);
  // Up the room at x = 5: inside the first EVAC zone up to y = 9.05, outside up to 10.95, then
  // inside the externally lit sign's zone (painted again, the objective asks no lux).
  AnnadeRecinto(RECINTO_RECORRIDO, {{5, 6}, {5, 12}});
  EXPECT_EQ(t->CuentaRecorridosCubiertos(), 1);
  // Samples: 15 on the first route, all inside; 30 on the second, 16 + 5 of them inside.
  EXPECT_NEAR(t->CalculaPorcentajeRecorridosCubiertos(), 36.0 / 45.0 * 100.0, 3.0);
}

TEST_F(Zonas, ResultadosDelPlanoCuentanLosRecorridosCubiertos) {
  Ficha(1, "EVAC", "INT", 20, 20); // FIJA: 4 m
  ColocaRotulo(5, 5, 1, 2);
  AnnadeRecinto(RECINTO_RECORRIDO, {{4, 6}, {7, 6}});
  AnnadeRecinto(RECINTO_RECORRIDO, {{3, 7}, {6, 8}});
  AnnadeRecinto(RECINTO_RECORRIDO, {{5, 6}, {5, 12}});
  CreaListaResultados();
  ASSERT_EQ(AnadeResultadosPlano(Plan()), 0);
  auto *r = static_cast<Resultados *>(ListaObtenUltimo(ObtenListaResultados()));
  ASSERT_NE(r->sennalizacion, nullptr);
  auto *evac = static_cast<ResultadosSennalizacion *>(ListaBusca(r->sennalizacion, "EVAC"));
  ASSERT_NE(evac, nullptr);
  EXPECT_EQ(evac->recorridosCubiertos, 2);
  EXPECT_EQ(ObtenGestorSennalizacion().ObtenTrazador(), nullptr) << "the borrowed tracer is gone";
}

TEST_F(Zonas, PlanoSinElementosOSinPlanoNoVeNada) {
  Ficha(1, "EVAC", "INT");
  ListaDestruye(Plan()->recintos);
  Plan()->recintos = ListaCrea();
  ProductoColocado *p = ColocaRotulo(10, 10, 1, 2);
  ASSERT_EQ(Gestor().CalculaZonaVisibilidadCara(Plan(), p, 2, 0), 0);
  for (double r : Alcances(Cara(p, 2)))
    EXPECT_EQ(r, 0.0) << "nothing walkable: every ray stays at the centre";
  TrazadorSennalizacion *t = Gestor().CreaTrazador(Plan());
  ASSERT_NE(t, nullptr);
  t->ProyectaRecintos();
  EXPECT_EQ(t->CalculaSuperficieCubierta("EVAC"), 0.0);
  Gestor().LiberaZonasVisibilidadPlano(Plan());

  // No current plan at all: no raster can be built and no ray reaches anywhere.
  LiberaProyectoYPlanoActual();
  const Punto c{10, 10};
  const double n[3] = {0, 1, 0};
  EXPECT_EQ(Gestor().CalculaAlcanceRayo(&c, 4.0, PI / 2, n), 0.0);
  ReiniciaProyecto();
  ReiniciaPlanoActual();
}

TEST_F(Zonas, DibujoDeRayosYDelRotuloSinLuz) {
  Ficha(1, "EVAC", "INT", 20, 20);
  Ficha(2, "EVAC", "EXT", 20, 20);
  ProductoColocado *p = ColocaRotulo(10, 10, 1, 2);
  AjustaVentanaPlanoPrueba(Plan(), 0, 20, 20, 0, 400, 400);
  DIB dib(400, 400, 32);
  ContextoDispositivo &dc = dib.GetHDC();
  dib.ObtenMapaBits().Rellena(0x00FFFFFF);
  auto pixel = [&](double x, double y) {
    return dib.GetPixel(PasaXPlanoAPantalla(Plan(), x), PasaYPlanoAPantalla(Plan(), y));
  };
  const COLORREF evac = dib.MatchColor(ColorCategoriaEvac), gris = dib.MatchColor(ColorRotuloSinLuz);
  Gestor().DibujaZonasVisibilidadLuminaria(dc, Plan(), p, 0, R2_COPYPEN);
  EXPECT_EQ(pixel(10, 12), evac) << "on the ray straight ahead";
  EXPECT_NE(pixel(10, 15), evac) << "beyond the viewing distance";
  EXPECT_NE(pixel(10, 8), evac) << "behind the face";
  EXPECT_EQ(dc.ObtenModoMezcla(), R2_COPYPEN);

  // The same sign externally lit and without light: grey on screen, absent from the reports.
  p->tablaRotulos->caras[ObtenIndiceCara(2)].codigoRotulo = 2;
  ObjetivoSen()->iluminanciaRotuloExterno = 5.0;
  dib.ObtenMapaBits().Rellena(0x00FFFFFF);
  Gestor().DibujaZonasVisibilidadLuminaria(dc, Plan(), p, 1, R2_COPYPEN);
  EXPECT_EQ(pixel(10, 12), dib.MatchColor(0x00FFFFFF)) << "not drawn in the report pictures";
  EXPECT_EQ(Gestor().DibujaZonasVisibilidadCategoria(dc, Plan(), p, "EVAC", 0, R2_COPYPEN), 0);
  EXPECT_EQ(pixel(10, 13.5), gris);
  // The lux label: its black background halfway between the face and the zone's points.
  int32_t fondo = 0;
  const COLORREF negro = dib.MatchColor(ColorEtiquetaLuxFondo);
  for (int32_t y = PasaYPlanoAPantalla(Plan(), 12.5); y <= PasaYPlanoAPantalla(Plan(), 10.5); ++y)
    for (int32_t x = PasaXPlanoAPantalla(Plan(), 9); x <= PasaXPlanoAPantalla(Plan(), 11); ++x)
      fondo += dib.GetPixel(x, y) == negro ? 1 : 0;
  EXPECT_GT(fondo, 100);
  EXPECT_EQ(Gestor().DibujaZonasVisibilidadCategoria(dc, Plan(), nullptr, "EVAC", 0, R2_COPYPEN), -1);
  EXPECT_EQ(Gestor().DibujaZonasVisibilidadCategoria(dc, Plan(), p, nullptr, 0, R2_COPYPEN), -1);
  p->tablaRotulos->caras[ObtenIndiceCara(2)].codigoRotulo = 99;
  EXPECT_EQ(Gestor().DibujaZonasVisibilidadCategoria(dc, Plan(), p, "EVAC", 0, R2_COPYPEN), -2);
}

} // namespace

namespace {

TEST_F(Zonas, LaLuzDeUnaCaraSinZonaSeMideDondeEstaElRotulo) {
  // A face never zoned has no centre or normal yet: the lux check writes them before measuring.
  Ficha(1, "EVAC", "EXT", 20, 20);
  ProductoColocado *rotulo = ColocaRotulo(10, 10, 1, 2); // looks towards +y
  Referencia("FUERTE", "ISOTROPA.NRL", 1000.0);
  ProductoColocado *luz = Coloca("FUERTE", 10, 11, 2.5);
  double minimo = -1, maximo = -1;
  ASSERT_EQ(Gestor().CalculaLuxMinimoRotulos(Plan(), "EVAC", &minimo, &maximo), 0);
  EXPECT_GT(minimo, 0.0) << "lit from the front";
  EXPECT_NEAR(Cara(rotulo, 2).normal[1], 1.0, 1e-12);
  EXPECT_NEAR(Cara(rotulo, 2).centro[1], 10 + SemianchoCuerpo, 1e-9);

  // The same luminaire behind the face lights nothing on it.
  luz->y = 9.0;
  ASSERT_EQ(Gestor().CalculaLuxMinimoRotulos(Plan(), "EVAC", &minimo, &maximo), 0);
  EXPECT_EQ(minimo, 0.0);
}

TEST_F(Zonas, UnRotuloSobreUnObstaculoNoVeNada) {
  AnnadeRectangulo(RECINTO_OBSTACULO, 9, 9, 11, 11);
  Ficha(1, "EVAC", "INT");
  ProductoColocado *p = ColocaRotulo(10, 10, 1, 2);
  ASSERT_EQ(Gestor().CalculaZonaVisibilidadCara(Plan(), p, 2, 0), 0);
  for (double r : Alcances(Cara(p, 2))) EXPECT_EQ(r, 0.0);
}

} // namespace
