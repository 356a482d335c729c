// The signage summary's covered area for an exit sign mounted the ways a user can mount it: a sign
// on face 1 of a device on the ceiling looks straight down and covers no floor, while the exit
// below it still counts as signalled (exits are judged by distance and sight from the sign, not by
// its zone); the same sign on a device on the wall, turned to face the room, covers a half-disc of
// its viewing distance; a sign on a side face of a device on the ceiling does the same; turned
// towards the wall beside it, the edge of the room cuts its half-disc down to a strip.
#include "objectives_ui/form_resumen.h"
#include "objectives_ui/resumen_sennalizacion.h"

#include "../planeditor/plano_editor_prueba.h"
#include "comun/listas_catalogo_prueba.h"
#include "comun/productos_plano_prueba.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/caras_rotulo.h"
#include "core/comprobar_valores.h"
#include "core/gestor_productos.h"
#include "core/objetivo_sennalizacion.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/salida.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace plano_editor_prueba;

namespace {

// The wall mounting's tilt as the placement palette stores it (not the nearest double to π/2).
constexpr double kAlfaPared = 1.5707963267944118;

// A 10 × 8 m room with a habitual exit in the middle of its lower side, an exit-sign luminaire
// 0.7 m above it, and a signage objective with a fixed viewing distance of 4 m.
class ResumenCobertura : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    Lista *refs = CreaListaReferenciasPrueba();
    PonListaReferencias(refs);
    AnnadeReferenciaPrueba(refs, "LUM-SALIDA")->CodProd = 1;
    VaciaListaFichasRotuloPrueba();
    FichaRotulo *f = AnnadeFichaRotuloPrueba(211, "EVAC", "INT");
    f->AlturaTecnica = 148;
    f->AnchuraTecnica = 297;

    AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 8);
    ASSERT_EQ(AnnadeSalidaPlano(Plan(), CreaSalida(SALIDA_HABITUAL, 5.0, 0.3)), 0);
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    ObjetivoSennalizacion *o = Plan()->objetivoSennalizacion;
    o->regla = REGLA_FIJA;
    o->distanciaVisionFija = 4.0;
    o->anguloCono = -1.0;
    o->distanciaSalidaRotulo = 5.0;
    o->sennalizarSalidasHabituales = 1;
  }
  void TearDown() override {
    ObtenGestorSennalizacion().DestruyeTrazador();
    PlanoEditorPrueba::TearDown();
  }
  void ColocaRotulo(double alfa, double gamma, int32_t bitCara) {
    ProductoColocado *p = AnnadeProductoPrueba(Plan(), "LUM-SALIDA");
    p->x = 5.0;
    p->y = 1.0;
    p->z = 2.5;
    p->alfa = alfa;
    p->gamma = gamma;
    PonRotuloEnCaraPrueba(p, bitCara, 211);
  }
  // The square metres and the percentage of a covered-area text ("12.5 m²   (40.0 %)").
  static void LeeSuperficie(const std::string &texto, double *area, double *porcentaje) {
    ASSERT_EQ(std::sscanf(texto.c_str(), "%lf m\xC2\xB2   (%lf %%)", area, porcentaje), 2) << texto;
  }
};

TEST_F(ResumenCobertura, SuperficieEvacuacionSegunComoSeMontaElRotulo) {
  const double medioDisco = PI * 4.0 * 4.0 / 2.0;
  const struct {
    const char *caso;
    double alfa, gamma;
    int32_t cara;
    double minimo, maximo; // m² of the EVAC row
  } casos[] = {
      {"ceiling, face 1: looks down, no floor", 0.0, 0.0, 1, 0.0, 0.0},
      {"wall, face 1, turned 0: looks into the room", kAlfaPared, 0.0, 1, 0.94 * medioDisco,
       1.06 * medioDisco},
      {"ceiling, face 2: looks into the room", 0.0, 0.0, 2, 0.94 * medioDisco, 1.06 * medioDisco},
      // A band about 1 m deep and 8 m wide between the sign and the lower edge.
      {"wall, face 1, turned 180: looks at the exit's wall", kAlfaPared, PI, 1, 6.0, 9.5},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    ColocaRotulo(c.alfa, c.gamma, c.cara);
    const ResumenSennalizacion r = LeeResumenSennalizacion();
    double area = -1, porcentaje = -1;
    LeeSuperficie(r.superficies[0], &area, &porcentaje);
    EXPECT_GE(area, c.minimo);
    EXPECT_LE(area, c.maximo);
    EXPECT_NEAR(porcentaje, 100.0 * area / 80.0, 1.0) << "of the room's 80 m²";
    // The exit is 0.7 m from the sign in clear sight whatever the face looks at.
    EXPECT_EQ(r.filas[1].resultado, "100.0 %");
    EXPECT_EQ(r.filas[1].cumplido, MarcaSennal::Ok);
    // No fire or information sign.
    LeeSuperficie(r.superficies[1], &area, &porcentaje);
    EXPECT_EQ(area, 0.0);
    // The next case's sign alone on the plan; the tracer is rebuilt like on opening the summary.
    LiberaProductoColocado(static_cast<ProductoColocado *>(ListaExtraeUltimo(Plan()->productos)));
    ObtenGestorSennalizacion().DestruyeTrazador();
  }
}

TEST_F(ResumenCobertura, ElDialogoMuestraLaSuperficieDelRotuloEnLaPared) {
  ColocaRotulo(kAlfaPared, 0.0, 1);
  TFormResumen dialogo(nullptr, 1);
  double area = -1, porcentaje = -1;
  LeeSuperficie(dialogo.FrameResumSennalizacion->ObtenSuperficie(0)->text().toStdString(), &area,
                &porcentaje);
  EXPECT_NEAR(area, PI * 8.0, 0.06 * PI * 8.0);
  EXPECT_GT(porcentaje, 25.0);
}

} // namespace
