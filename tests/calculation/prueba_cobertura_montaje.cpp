// The floor a sign covers, by how its device is mounted and turned: a sign on face 1 of a device
// on the ceiling looks straight down and covers nothing; the same face of a device on the wall
// looks across the room, towards the side the device was turned to; the side faces of a device on
// the ceiling look across the room and those of a device on the wall look up or down. Each case
// is measured on the signage summary's tracer: the covered square metres of the sign's category,
// and which side of the sign they lie on. A sign whose face stands on a wall's line sees nothing.
#include "luminarias_prueba.h"

#include "comun/productos_plano_prueba.h"

#include "calculation/gestor_sennalizacion.h"
#include "calculation/trazador.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_productos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/punto.h"

#include <cmath>

using plano_prueba::AnnadeRecinto;
using plano_prueba::AnnadeRectangulo;

namespace {

// The wall mounting's tilt as the placement palette stores it (not the nearest double to π/2).
constexpr double kAlfaPared = 1.5707963267944118;

class CoberturaMontaje : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    VaciaFichasRotulo();
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    Plan()->objetivoSennalizacion->regla = REGLA_FIJA;
    Plan()->objetivoSennalizacion->distanciaVisionFija = 4.0;
    Plan()->objetivoSennalizacion->anguloCono = -1.0;
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 20, 20);
    SimulaAreaTrabajo();
    auto *f = new FichaRotulo();
    f->CodRotulo = 1;
    f->Ambito = "EVAC";
    f->TipoIluminacion = "INT";
    f->AlturaTecnica = 148;
    f->AnchuraTecnica = 297;
    ListaAnnade(ObtenListaFichasRotulo(), f);
  }
  void TearDown() override {
    ObtenGestorSennalizacion().DestruyeTrazador();
    LuminariasPrueba::TearDown();
  }
  // An exit sign (code 1, EVAC) on one face of a device at the middle of the room.
  ProductoColocado *ColocaRotulo(double alfa, double gamma, int32_t bitCara) {
    ProductoColocado *p = Coloca("ISO", 10, 10, 2.5, alfa, gamma);
    PonRotuloEnCaraPrueba(p, bitCara, 1);
    return p;
  }
};

TEST_F(CoberturaMontaje, SuperficieYLadoSegunColocacionYCara) {
  const double medioDisco = PI * 4.0 * 4.0 / 2.0;
  const struct {
    const char *caso;
    double alfa, gamma;
    int32_t cara;
    double superficie; // m²
    double dx, dy;     // the side the covered half-disc lies on (none when nothing is covered)
  } casos[] = {
      {"ceiling, face 1: looks straight down", 0.0, 0.0, 1, 0.0, 0, 0},
      {"ceiling, face 1, turned: still down", 0.0, PI / 2, 1, 0.0, 0, 0},
      {"wall, face 1, turned 0: looks +y", kAlfaPared, 0.0, 1, medioDisco, 0, 1},
      {"wall, face 1, turned 90: looks -x", kAlfaPared, PI / 2, 1, medioDisco, -1, 0},
      {"wall, face 1, turned 180: looks -y", kAlfaPared, PI, 1, medioDisco, 0, -1},
      {"wall, face 1, turned -90: looks +x", kAlfaPared, -PI / 2, 1, medioDisco, 1, 0},
      {"ceiling, face 2: looks +y", 0.0, 0.0, 2, medioDisco, 0, 1},
      {"ceiling, face 4: looks -y", 0.0, 0.0, 4, medioDisco, 0, -1},
      {"ceiling, face 8: looks -x", 0.0, 0.0, 8, medioDisco, -1, 0},
      {"ceiling, face 16: looks +x", 0.0, 0.0, 16, medioDisco, 1, 0},
      {"ceiling, face 2, turned 90: looks -x", 0.0, PI / 2, 2, medioDisco, -1, 0},
      {"wall, face 2: looks up", kAlfaPared, 0.0, 2, 0.0, 0, 0},
      {"wall, face 4: looks down", kAlfaPared, 0.0, 4, 0.0, 0, 0},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    ProductoColocado *p = ColocaRotulo(c.alfa, c.gamma, c.cara);
    ObtenGestorSennalizacion().DestruyeTrazador();
    TrazadorSennalizacion *t = ObtenGestorSennalizacion().CreaTrazador(Plan());
    ASSERT_NE(t, nullptr);
    t->ProyectaRecintos();
    const double superficie = t->CalculaSuperficieCubierta("EVAC");
    if (c.superficie == 0.0) {
      EXPECT_EQ(superficie, 0.0);
    } else {
      EXPECT_NEAR(superficie, c.superficie, 0.06 * c.superficie);
      // The raster now holds the EVAC zones: 2 m ahead of the face is covered, 2 m behind is not.
      const Punto delante{10 + 2 * c.dx, 10 + 2 * c.dy}, detras{10 - 2 * c.dx, 10 - 2 * c.dy};
      EXPECT_TRUE(t->EstaCubierto(&delante, "EVAC"));
      EXPECT_FALSE(t->EstaCubierto(&detras, "EVAC"));
      // The other categories cover nothing.
      EXPECT_EQ(t->CalculaSuperficieCubierta("FIRE"), 0.0);
    }
    // The next case's sign alone on the plan.
    ASSERT_EQ(ListaBorraElemento(Plan()->productos, p), p);
    LiberaProductoColocado(p);
  }
}

TEST_F(CoberturaMontaje, UnRotuloSobreLaLineaDeUnaParedNoCubreNada) {
  // A wall along the room's lower side: a sign whose face centre stands on the wall's pixels sees
  // nothing; a few centimetres into the room it covers its half-disc.
  AnnadeRecinto(RECINTO_PARED, {{0, 0}, {20, 0}});
  const struct {
    double y;
    bool cubre;
  } casos[] = {{0.0, false}, {0.2, true}, {1.0, true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.y);
    ProductoColocado *p = ColocaRotulo(kAlfaPared, 0.0, 1);
    p->y = c.y;
    ObtenGestorSennalizacion().DestruyeTrazador();
    TrazadorSennalizacion *t = ObtenGestorSennalizacion().CreaTrazador(Plan());
    ASSERT_NE(t, nullptr);
    t->ProyectaRecintos();
    const double superficie = t->CalculaSuperficieCubierta("EVAC");
    if (c.cubre)
      EXPECT_NEAR(superficie, PI * 8.0, 0.06 * PI * 8.0);
    else
      EXPECT_EQ(superficie, 0.0);
    ASSERT_EQ(ListaBorraElemento(Plan()->productos, p), p);
    LiberaProductoColocado(p);
  }
}

} // namespace
