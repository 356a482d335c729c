// Geometry changes made with the areas window's tools, checked for what they leave behind: the
// plan marked modified (so that closing asks to save it), the calculation grids invalidated where
// the lighting changes, and the warnings of exits placed or moved outside the calculation areas.
// QTest presses, releases and keys on the real window over the current plan of a project with its
// database. The view shows 20 × 15 m in a 404 × 304 window.
#include "ventana_recintos_prueba.h"

#include "calculation/rejilla_calculo.h"
#include "core/escalera.h"
#include "core/gestor_proyectos.h"
#include "core/operaciones_plano.h"
#include "core/escalera_edicion.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto.h"
#include "core/recinto_formas.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/vista_plano.h"
#include "objectives_ui/form_ed_escalera.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"

#include "comun/proyecto_prueba.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

using E = EstadoVenRecintos;

class CambiosRecintosBase : public VentanaRecintosPrueba {
protected:
  // The calculation grids; the stair editor is cancelled.
  void PreparaAntesDeLaVentana() override {
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    PonServiciosEditorPlano(ServiciosEditorPlano{});
  }
  void TearDown() override {
    VentanaRecintosPrueba::TearDown();
    LiberaRejillasCalculo();
  }
  // Both grids valid and the plan as just saved, so that each change has to show itself.
  static void PlanoGuardadoYCalculado() {
    ObtenPlanoActual()->modificado = 0;
    for (int n : {1, 2}) {
      ASSERT_NE(ObtenRejillaCalculo(n), nullptr);
      ObtenRejillaCalculo(n)->valida = 1;
    }
  }
  // How many of the two grids are still valid.
  static int RejillasValidas() {
    return (ObtenRejillaCalculo(1)->valida != 0 ? 1 : 0) + (ObtenRejillaCalculo(2)->valida != 0 ? 1 : 0);
  }
};

// ---------------------------------------------------------------- every geometry change marks the plan

enum class Cambio {
  Mover,
  Copiar,
  ArrastrarVertice,
  BorrarVertice
};

struct CasoCambio {
  const char *nombre;
  int16_t tipo;
  Cambio cambio;
};

void PrintTo(const CasoCambio &c, std::ostream *os) { *os << c.nombre; }

class CambiosRecintos : public CambiosRecintosBase, public ::testing::WithParamInterface<CasoCambio> {};

// Walls and routes are open polylines of three points; the other kinds closed rectangles. A route
// does not light anything: moving, copying or dragging its vertices leaves the grids as they were;
// deleting a vertex invalidates them whatever the element, as every other change does.
TEST_P(CambiosRecintos, MarcaElPlanoModificadoEInvalidaLasRejillasSiCambiaLaLuz) {
  const CasoCambio &c = GetParam();
  const bool abierto = c.tipo == RECINTO_PARED || c.tipo == RECINTO_RECORRIDO;
  Recinto *r = abierto ? AnnadeRecinto(c.tipo, {{2, 2}, {6, 2}, {6, 6}}, false)
                       : AnnadeRecinto(c.tipo, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}, true);
  const int puntosAntes = ListaObtenNumElementos(r->puntos);
  ASSERT_NO_FATAL_FAILURE(PlanoGuardadoYCalculado());
  switch (c.cambio) {
  case Cambio::Mover:
  case Cambio::Copiar:
    Click(Px(4, 2));
    ASSERT_EQ(ObtenSeleccionUnica(), r);
    ObtenPlanoActual()->modificado = 0; // the selection alone changes nothing
    Tecla(c.cambio == Cambio::Mover ? Qt::Key_M : Qt::Key_C);
    Pulsa(Px(4, 2));
    Mueve(Px(6, 3), Qt::LeftButton);
    Suelta(Px(9, 4));
    EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
    EXPECT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->recintos), c.cambio == Cambio::Copiar ? 2 : 1);
    break;
  case Cambio::ArrastrarVertice:
    ventana->IniciaEdicionRecinto(r);
    Pulsa(Px(6, 2));
    ASSERT_EQ(ventana->ObtenEstado(), E::ArrastreVertice);
    Mueve(Px(7, 3), Qt::LeftButton);
    Suelta(Px(8, 1));
    EXPECT_EQ(ventana->ObtenEstado(), E::EdicionVertices);
    break;
  case Cambio::BorrarVertice:
    Click(Px(4, 2)); // the vertex menu is the one of the single selected element
    ASSERT_EQ(ObtenSeleccionUnica(), r);
    ObtenPlanoActual()->modificado = 0;
    ventana->IniciaEdicionRecinto(r);
    Click(Px(6, 6));
    ASSERT_NE(ventana->ObtenVerticeRecinto(), nullptr);
    Pulsa(Px(4, 2), Qt::RightButton); // on the element
    ASSERT_EQ(ventana->ObtenMenuMostrado(), ventana->menuRecEdi);
    ventana->menuRecEdi->hide();
    ASSERT_TRUE(ventana->menuRecEdiBorraPunto->isEnabled());
    ventana->menuRecEdiBorraPunto->trigger();
    ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->recintos), 1);
    EXPECT_EQ(ListaObtenNumElementos(r->puntos), puntosAntes - 1);
    break;
  }
  EXPECT_NE(ObtenPlanoActual()->modificado, 0);
  const bool mantieneRejillas = c.tipo == RECINTO_RECORRIDO && c.cambio != Cambio::BorrarVertice;
  EXPECT_EQ(RejillasValidas(), mantieneRejillas ? 2 : 0);
  EXPECT_TRUE(cajas.empty());
}

const CasoCambio kCambios[] = {
    {"MoverRecorrido", RECINTO_RECORRIDO, Cambio::Mover},
    {"CopiarRecorrido", RECINTO_RECORRIDO, Cambio::Copiar},
    {"VerticeRecorrido", RECINTO_RECORRIDO, Cambio::ArrastrarVertice},
    {"BorrarVerticeRecorrido", RECINTO_RECORRIDO, Cambio::BorrarVertice},
    {"MoverPared", RECINTO_PARED, Cambio::Mover},
    {"CopiarPared", RECINTO_PARED, Cambio::Copiar},
    {"VerticePared", RECINTO_PARED, Cambio::ArrastrarVertice},
    {"BorrarVerticePared", RECINTO_PARED, Cambio::BorrarVertice},
    {"MoverObstaculo", RECINTO_OBSTACULO, Cambio::Mover},
    {"VerticeObstaculo", RECINTO_OBSTACULO, Cambio::ArrastrarVertice},
    {"BorrarVerticeObstaculo", RECINTO_OBSTACULO, Cambio::BorrarVertice},
    {"MoverPeana", RECINTO_PEANA, Cambio::Mover},
    {"VerticePeana", RECINTO_PEANA, Cambio::ArrastrarVertice},
    {"MoverArea", RECINTO_AREA, Cambio::Mover},
    {"CopiarArea", RECINTO_AREA, Cambio::Copiar},
    {"VerticeArea", RECINTO_AREA, Cambio::ArrastrarVertice},
    {"BorrarVerticeArea", RECINTO_AREA, Cambio::BorrarVertice},
};

INSTANTIATE_TEST_SUITE_P(Recintos, CambiosRecintos, ::testing::ValuesIn(kCambios),
                         [](const ::testing::TestParamInfo<CasoCambio> &i) {
                           return std::string(i.param.nombre);
                         });

// ---------------------------------------------------------------- exits of each kind

using SalidasFuera = CambiosRecintosBase;

// Each kind of exit is refused outside the calculation areas with its own warning, is placed
// inside with its kind, and a move that ends outside tells the same warning and stays where it
// was dropped.
TEST_F(SalidasFuera, CadaTipoDeSalidaAvisaConSuMensaje) {
  const struct {
    Qt::Key tecla;
    int16_t tipo;
    int mensaje;
  } casos[] = {
      {Qt::Key_H, SALIDA_HABITUAL, 1814},
      {Qt::Key_G, SALIDA_EMERGENCIA, 1815},
      {Qt::Key_N, SALIDA_NO_ES_SALIDA, 1816},
  };
  Proyecto *proyecto = ObtenProyecto();
  proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
  proyecto->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
  AnnadeRecinto(RECINTO_AREA, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  if (!ObtenPlanoActual()->salidas) ObtenPlanoActual()->salidas = CreaListaSalidas();
  int colocadas = 0;
  for (const auto &c : casos) {
    SCOPED_TRACE(c.mensaje);
    cajas.clear();
    Tecla(c.tecla);
    ASSERT_EQ(ventana->ObtenEstado(), E::ColocacionSalida);
    Click(Px(15, 5));
    EXPECT_EQ(ventana->ObtenEstado(), E::ColocacionSalida);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0], TextoCadena(c.mensaje));
    EXPECT_EQ(CuentaSalidas(ObtenPlanoActual()), colocadas);

    const double y = 2.0 + 3.0 * colocadas;
    Click(Px(5, y));
    EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
    ASSERT_EQ(CuentaSalidas(ObtenPlanoActual()), ++colocadas);
    auto *s = static_cast<Salida *>(ListaObtenUltimo(ObtenPlanoActual()->salidas));
    EXPECT_EQ(s->tipo, c.tipo);
    EXPECT_EQ(cajas.size(), 1u);

    const double antes = s->x;
    ObtenPlanoActual()->modificado = 0;
    Pulsa(Px(5, y));
    Mueve(Px(8, y), Qt::LeftButton);
    ASSERT_EQ(ventana->ObtenEstado(), E::MoverSalidas);
    Suelta(Px(15, y));
    EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[1], TextoCadena(c.mensaje));
    EXPECT_NEAR(s->x - antes,
                PasaXPantallaAPlano(ObtenPlanoActual(), Px(15, y).x()) -
                    PasaXPantallaAPlano(ObtenPlanoActual(), Px(5, y).x()),
                1e-9);
    EXPECT_NE(ObtenPlanoActual()->modificado, 0);
  }
}

// ---------------------------------------------------------------- stairs deleted from their menu

using EscaleraBorrada = CambiosRecintosBase;

// A stair with beacons duplicated with the mouse adds its beacons to the reference's counter in
// the database; deleting the copy from its menu takes them off again, marks the plan and
// invalidates both grids, as the work area's delete does.
TEST_F(EscaleraBorrada, DuplicarYBorrarDesdeSuMenuLlevanLosContadoresYLasRejillas) {
  InsertaProductosPrueba("('BALIZA', 'B1', 4, 20)");
  Escalera *e = DibujaEscalera();
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 1);
  e->balizas = CreaBaseEscalera();
  e->balizas->codigo = "B1";
  e->balizas->referencia = "BALIZA";
  e->balizas->numBalizas = 6;
  ASSERT_EQ(CuentaEscalerasSeleccionadas(), 1);

  ASSERT_NO_FATAL_FAILURE(PlanoGuardadoYCalculado());
  const QPoint inicio = EmpiezaDuplicacionEscalera();
  ASSERT_EQ(ventana->ObtenEstado(), E::DuplicarEscalera);
  Mueve(inicio + QPoint(100, 0));
  Pulsa(inicio + QPoint(100, 0));
  Suelta(inicio + QPoint(100, 0));
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 2);
  EXPECT_EQ(m().ObtenUtilizadosReferencia("BALIZA", "B1"), 26);
  EXPECT_NE(ObtenPlanoActual()->modificado, 0);
  EXPECT_EQ(RejillasValidas(), 0);
  auto *copia = static_cast<Escalera *>(ListaObtenUltimo(ObtenPlanoActual()->escaleras));
  ASSERT_NE(copia, e);
  ASSERT_TRUE(EsEscaleraSeleccionada(copia));
  ASSERT_EQ(CuentaEscalerasSeleccionadas(), 1);

  ASSERT_NO_FATAL_FAILURE(PlanoGuardadoYCalculado());
  ventana->menuEscaleraBorrarClick();
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 1);
  EXPECT_EQ(ListaObtenPrimero(ObtenPlanoActual()->escaleras), e);
  EXPECT_EQ(m().ObtenUtilizadosReferencia("BALIZA", "B1"), 20);
  EXPECT_NE(ObtenPlanoActual()->modificado, 0);
  EXPECT_EQ(RejillasValidas(), 0);

  // With nothing selected the menu changes nothing.
  ASSERT_NO_FATAL_FAILURE(PlanoGuardadoYCalculado());
  ventana->menuEscaleraBorrarClick();
  EXPECT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 1);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
  EXPECT_EQ(RejillasValidas(), 2);
  EXPECT_EQ(m().ObtenUtilizadosReferencia("BALIZA", "B1"), 20);
}

} // namespace
