// The products window over a real plan and project database: placing the current reference (the
// placement check, the row, the counters), selecting by click, Shift-click and rectangle, moving
// one and several products (with a database failure in the middle), orienting with the keys and
// the mouse, wall and ceiling mounting, changing a reference, deleting with its questions; and the
// drawing of products into off-screen images.
#include "ventana_productos_prueba.h"

#include "comun/cajas_mostradas_prueba.h"
#include "calculation/cuerpo_producto.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/caras_rotulo.h"
#include "core/colores_editor.h"
#include "core/comprobar_valores.h"
#include "core/proyecto.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/contexto_dispositivo.h"
#include "platform/datos_mapa_bits.h"
#include "platform/destino_registro.h"
#include "platform/fallo_base_datos.h"
#include "products_ui/form_modo_ubic.h"
#include "products_ui/ref_ubicacion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

// Drives the products window with key and mouse events or direct calls and checks that three
// records of a product agree: the plan's list, the project database row and the reference's use
// counter. Positions go through Px and Py, so a product lands on a whole pixel and is compared
// with a tolerance. A test sets the current reference, places products, selects and changes them,
// and then reads the message boxes shown. Database faults are switched on just around the call
// under test and off again before any query. The derived fixture at the end skips the database and
// examines drawing calls and pixels.
class VentanaProductos : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    // A fatal failure inside the helper would only leave the helper; this wrapper makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(PreparaPlanoProductos());
    AbreVentanaProductos();
    ASSERT_NE(v->ObtenTrazador(), nullptr);
    // Fits the view and paints at once, so that Px, Py and the back buffer are valid before the
    // test begins.
    v->ActualizaVista();
    v->PintaSiPendiente();
  }
  void TearDown() override {
    // A test that stopped at a failed assertion may have left the fault on; it is cleared first so
    // that closing down does not run into it.
    PonFalloBaseDatos(0);
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }

  // The current reference: a product of the catalogue reference, at the plan's default height.
  static void PonReferencia(const char *nombre, const char *codigo, int16_t rotulos = 0) {
    ProductoColocado p;
    p.referencia = nombre;
    p.codigoReferencia = codigo;
    p.z = 2.5;
    p.numRotulos = rotulos;
    // The type comes from the catalogue by code and name, in the opposite order to this function's
    // own parameters.
    p.tipo = static_cast<uint16_t>(ObtenTipoReferencia(codigo, nombre));
    if (rotulos > 0) {
      // Faces are bits, 1, 2, 4, 8, 16 and 32; here face 1 can carry a sign and does.
      p.carasPosibles = 1;
      p.carasConRotulo = 1;
    }
    RefUbicacion::PonDesdeProducto(&p);
  }
  // A product placed through the window at a plan point.
  ProductoColocado *Coloca(const char *nombre, const char *codigo, double x, double y, int16_t rotulos = 0) {
    PonReferencia(nombre, codigo, rotulos);
    ProductoColocado *p = v->AnnadeProductoColocado(Px(x), Py(y));
    // The ASSERT macros need a function that returns void, so a failed placement is only reported
    // here and the caller gets the null pointer.
    EXPECT_NE(p, nullptr) << nombre;
    return p;
  }
  // Returns the first field of the first row, or -999 when the query finds no row, a value that no
  // expected count can match.
  int32_t Entero(const std::string &sql) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    q.Abre();
    return q.EsFin() ? -999 : q.CampoEn(0).ComoEntero();
  }
  // The query must have exactly one parameter, which is filled with the product's identifier; -999
  // again means no row.
  double Real(const std::string &sql, const ProductoColocado *p) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    q.AnnadeParametro(std::string(p->idColocado));
    q.Abre();
    return q.EsFin() ? -999.0 : q.CampoEn(0).ComoDouble();
  }
  int32_t Filas() { return Entero("SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS"); }
  int32_t Productos() { return ListaObtenNumElementos(Plan()->productos); }
  // A mouse event straight to the window, with the buttons held and the keys.
  void Raton(QEvent::Type tipo, double x, double y, Qt::MouseButton boton, Qt::MouseButtons botones,
             Qt::KeyboardModifiers teclas = Qt::NoModifier) {
    // Position and global position have to describe the same point. sendEvent delivers the event
    // before it returns, so a local event is enough and the effects can be checked at once.
    const QPointF p(Px(x), Py(y));
    QMouseEvent e(tipo, p, v->mapToGlobal(p), boton, botones, teclas);
    QApplication::sendEvent(v, &e);
  }
  // Press at one plan point, one move, release at another.
  void Arrastra(double x0, double y0, double x1, double y1, Qt::KeyboardModifiers teclas = Qt::NoModifier) {
    Raton(QEvent::MouseButtonPress, x0, y0, Qt::LeftButton, Qt::LeftButton, teclas);
    // During a move no button changes, so the button is NoButton while the left one stays among
    // those held; on release it is the other way round.
    Raton(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2, Qt::NoButton, Qt::LeftButton, teclas);
    // A pending repaint is carried out between the two moves, so a drag has to survive one
    // halfway.
    v->PintaSiPendiente();
    Raton(QEvent::MouseMove, x1, y1, Qt::NoButton, Qt::LeftButton, teclas);
    Raton(QEvent::MouseButtonRelease, x1, y1, Qt::LeftButton, Qt::NoButton, teclas);
  }
  void Clic(double x, double y, Qt::KeyboardModifiers teclas = Qt::NoModifier) {
    QTest::mouseClick(v, Qt::LeftButton, teclas, QPoint(Px(x), Py(y)));
  }
  bool Seleccionado(const ProductoColocado *p) const { return v->EstaSeleccionado(p); }
};

// ---------------------------------------------------------------- placing

TEST_F(VentanaProductos, ColocaLuminariaRotuloYSoloUbicableConSuFilaYContadores) {
  const struct {
    const char *nombre, *codigo;
    int16_t rotulos;
    double x, y;
  } casos[] = {{"LUZ", "K1", 0, 2, 3}, {"LUZ", "K1", 1, 4, 5}, {"SOLO", "K2", 0, 6, 1}};
  // Counts over all the cases, because the products of earlier passes stay in the plan.
  int32_t n = 0;
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.nombre) + (c.rotulos ? " with a sign" : ""));
    PonReferencia(c.nombre, c.codigo, c.rotulos);
    v->IniciaColocacionIndependiente();
    // Starting only waits for a click; the click places one product, makes it current and returns
    // the window to idle.
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Colocando);
    EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), TextoCadena(69));
    Clic(c.x, c.y);
    ++n;
    ASSERT_EQ(Productos(), n);
    ProductoColocado *p = v->ObtenProductoActual();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, ListaObtenUltimo(Plan()->productos));
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
    EXPECT_TRUE(Seleccionado(p));
    EXPECT_EQ(Plan()->numProductos, n);
    EXPECT_EQ(p->numRotulos, c.rotulos);
    EXPECT_NEAR(p->x, c.x, 0.05);
    EXPECT_NEAR(p->y, c.y, 0.05);
    EXPECT_EQ(Filas(), n);
    // The row is compared with the product's own coordinate, already rounded to a pixel, and not
    // with the point asked for, hence the much tighter tolerance.
    EXPECT_NEAR(Real("SELECT CoordenadaX FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", p), p->x, 1e-9);
    EXPECT_EQ(Plan()->modificado, 1);
    // The current reference follows the placed product.
    ASSERT_NE(RefUbicacion::ObtenProducto(), nullptr);
    EXPECT_STREQ(RefUbicacion::ObtenProducto()->idColocado, p->idColocado);
  }
  // The counter goes by reference: LUZ without a sign and LUZ with one add up to 2.
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'LUZ'"), 2);
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'SOLO'"), 1);
  EXPECT_TRUE(TextosCajasMostradas().empty());
}

// Outside every area a calculated luminaire and a product with a sign are refused with the
// warning; a place-only item without signs is not checked.
TEST_F(VentanaProductos, FueraDeLasAreasSoloSeColocaLoQueNoSeComprueba) {
  const struct {
    const char *nombre, *codigo;
    int16_t rotulos;
    bool colocado;
  } casos[] = {{"LUZ", "K1", 0, false},
               {"NOCALC", "K3", 1, false},
               {"NOCALC", "K3", 0, true},
               {"SOLO", "K2", 0, true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case must see only its own boxes, since the expectations compare the whole list.
    LimpiaCajasMostradas();
    const int32_t antes = Productos();
    PonReferencia(c.nombre, c.codigo, c.rotulos);
    v->IniciaColocacionIndependiente();
    // The area is 8 m wide, so (9, 9) lies outside it.
    Clic(9, 9);
    EXPECT_EQ(Productos(), antes + (c.colocado ? 1 : 0));
    EXPECT_EQ(Filas(), Productos());
    if (c.colocado) {
      EXPECT_TRUE(TextosCajasMostradas().empty());
    } else {
      EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(68, 67)});
      EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Colocando) << "still placing";
      // A refusal leaves the window in placing mode; cancelling brings it back to idle for the
      // next case.
      v->CancelaOperacion(0, 0, 0);
    }
  }
}

// The row is written as part of placing, and a product whose row fails must not reach the plan's
// list, or plan and database would disagree.
TEST_F(VentanaProductos, UnaFilaQueNoEntraEnLaBaseNoAnnadeElProducto) {
  PonReferencia("LUZ", "K1");
  PonFalloBaseDatos(1);
  EXPECT_EQ(v->AnnadeProductoColocado(Px(2), Py(2)), nullptr);
  EXPECT_EQ(Productos(), 0);
  // The list can be read with the fault on, but counting rows needs the database, so the fault is
  // cleared first.
  PonFalloBaseDatos(0);
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(75, 67)});
  EXPECT_EQ(ObtenNumAvisosEmitidos(), 1);
}

// A marker light asks the placement mode first: a single marker light is placed product by
// product; a cancel places nothing; a reference missing from the catalogue is emptied.
TEST_F(VentanaProductos, UnaBalizaPreguntaElModoDeUbicacion) {
  const struct {
    bool acepta;
    EstadoVenProductos estado;
  } casos[] = {{true, EstadoVenProductos::Colocando}, {false, EstadoVenProductos::Reposo}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.acepta);
    PonReferencia("BALIZA", "K4");
    bool preguntado = false;
    // The key press below blocks inside the modal dialog, so the answer has to be queued
    // beforehand; it runs when the dialog's own event loop starts.
    QTimer::singleShot(0, [&] {
      auto *d = qobject_cast<TFormModoUbic *>(QApplication::activeModalWidget());
      // A failed assertion here leaves only the lambda, and preguntado then stays false, which the
      // test checks after the key press.
      ASSERT_NE(d, nullptr);
      preguntado = true;
      if (c.acepta) {
        d->rbIndependiente->setChecked(true);
        d->bitbtAceptarClick();
      } else {
        d->bitbtCancelarClick();
      }
    });
    QTest::keyClick(v, Qt::Key_Insert);
    EXPECT_TRUE(preguntado);
    EXPECT_EQ(v->ObtenEstado(), c.estado);
    if (c.acepta) {
      Clic(3, 3);
      ASSERT_EQ(Productos(), 1);
      EXPECT_EQ(v->ObtenProductoActual()->tipo, 4);
    }
  }
  PonReferencia("NADA", "K9");
  // The name is not in the catalogue, so starting to place it clears the current reference and the
  // window stays idle.
  v->IniciaColocacionProducto();
  EXPECT_EQ(RefUbicacion::ObtenProducto(), nullptr);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
}

// ---------------------------------------------------------------- selecting

TEST_F(VentanaProductos, ClicSeleccionaElMasCercanoYEnEmpateElAnterior) {
  // Two products 20 pixels apart, each on the plan point of its pixel.
  const double xb = PasaXPantallaAPlano(Plan(), Px(2) + 20);
  ProductoColocado *a = Coloca("LUZ", "K1", PasaXPantallaAPlano(Plan(), Px(2)), 5);
  ProductoColocado *b = Coloca("LUZ", "K1", xb, 5);
  const int32_t ya = Py(5);
  // Placing leaves the last product selected; the test needs to start with nothing selected.
  v->VuelveAReposo();
  // Halfway is 10 pixels from both: the earlier one in the plan's list.
  EXPECT_EQ(v->BuscaProductoEnPixel(Px(a->x) + 10, ya), a);
  // Exactly 15 pixels away is found, 16 is not.
  EXPECT_EQ(v->BuscaProductoEnPixel(Px(b->x) + 15, ya), b);
  EXPECT_EQ(v->BuscaProductoEnPixel(Px(b->x) + 16, ya), nullptr);

  // The click lands on the tie, so it must choose the same product as the search above.
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(Px(a->x) + 10, ya));
  EXPECT_EQ(v->ObtenProductoActual(), a);
  EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), TextoCadena(72));
  // With Shift the second product joins the first. Once two are selected there is no current
  // product, and operations go to the multiple selection.
  Clic(b->x, 5, Qt::ShiftModifier);
  EXPECT_TRUE(Seleccionado(a));
  EXPECT_TRUE(Seleccionado(b));
  EXPECT_EQ(v->ObtenProductoActual(), nullptr);
  EXPECT_EQ(v->CuentaSeleccionMultiple(), 2);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::SeleccionMultiple);
  // A click on empty space with Shift up clears the selection.
  Clic(6, 1);
  // Cleared means both kinds of selection: no current product and no multiple one.
  EXPECT_EQ(v->CuentaElementosSeleccionados(), 0);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
}

TEST_F(VentanaProductos, RectanguloSeleccionaConLosBordesYConShiftAnnade) {
  ProductoColocado *a = Coloca("LUZ", "K1", 2, 2);
  ProductoColocado *b = Coloca("LUZ", "K1", 4, 4);
  ProductoColocado *c = Coloca("SOLO", "K2", 7, 7);
  v->VuelveAReposo();
  // Left, top, right, bottom. The products at (2, 2) and (4, 4) sit on opposite corners, so both
  // are inside only if the borders count.
  const double borde[4] = {2, 4, 4, 2};
  EXPECT_TRUE(TFormVenProductos::EstaEnRectangulo(borde, a));
  EXPECT_TRUE(TFormVenProductos::EstaEnRectangulo(borde, b));
  EXPECT_FALSE(TFormVenProductos::EstaEnRectangulo(borde, c));

  // The drag starts on empty ground, which makes it a selection rectangle; one that starts on a
  // product moves it.
  Arrastra(1, 5, 5, 1);
  EXPECT_TRUE(Seleccionado(a) && Seleccionado(b));
  EXPECT_FALSE(Seleccionado(c));
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::SeleccionMultiple);
  // With Shift the product caught is added to the two already selected; the same rectangle without
  // Shift, below, replaces them.
  Arrastra(6.5, 7.5, 7.5, 6.5, Qt::ShiftModifier);
  EXPECT_TRUE(Seleccionado(a) && Seleccionado(b) && Seleccionado(c));
  Arrastra(6.5, 7.5, 7.5, 6.5);
  EXPECT_EQ(v->ObtenProductoActual(), c) << "one product caught: it is current";
  EXPECT_EQ(v->CuentaElementosSeleccionados(), 1);
}

// ---------------------------------------------------------------- moving

TEST_F(VentanaProductos, MoverUnoActualizaSuFilaYUnFalloLoDejaDondeEstaba) {
  ProductoColocado *a = Coloca("LUZ", "K1", 2, 2);
  v->VuelveAReposo();
  // The product was not selected beforehand: pressing on it and dragging is enough to move it.
  Arrastra(2, 2, 5, 3);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  EXPECT_NEAR(a->x, 5, 0.05);
  EXPECT_NEAR(a->y, 3, 0.05);
  EXPECT_NEAR(Real("SELECT CoordenadaX FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", a), a->x, 1e-9);
  EXPECT_NEAR(Real("SELECT CoordenadaY FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", a), a->y, 1e-9);

  const double x0 = a->x, y0 = a->y;
  Raton(QEvent::MouseButtonPress, 5, 3, Qt::LeftButton, Qt::LeftButton);
  Raton(QEvent::MouseMove, 6, 4, Qt::NoButton, Qt::LeftButton);
  // The fault covers only the release, which is when the new position is written; the moves before
  // it are just feedback on the screen.
  PonFalloBaseDatos(1);
  Raton(QEvent::MouseButtonRelease, 6, 6, Qt::LeftButton, Qt::NoButton);
  PonFalloBaseDatos(0);
  // Compared exactly: the old position is put back from kept values and not worked out again from
  // pixels.
  EXPECT_EQ(a->x, x0);
  EXPECT_EQ(a->y, y0);
  EXPECT_NEAR(Real("SELECT CoordenadaX FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", a), x0, 1e-9);
  ASSERT_EQ(TextosCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("proyecto.mdb"), std::string::npos);
}

// A failure in the middle of a move of several puts the failing product back and stops: the
// earlier ones stay moved, the later ones were not moved.
TEST_F(VentanaProductos, MoverVariosSeParaEnElQueFallaYLosAnterioresQuedanMovidos) {
  ProductoColocado *a = Coloca("LUZ", "K1", 2, 2);
  ProductoColocado *b = Coloca("LUZ", "K1", 3, 2);
  ProductoColocado *c = Coloca("LUZ", "K1", 4, 2);
  v->VuelveAReposo();
  Arrastra(1, 3, 5, 1);
  // The update in the middle can only be tested if the rectangle has caught all three.
  ASSERT_EQ(v->CuentaSeleccionMultiple(), 3);
  // b has lost its row: its update fails.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?",
                                        {std::string(b->idColocado)});
  const double bx = b->x, cx = c->x;
  // Pressing on one member of the selection drags the whole of it, here by 3 m upwards.
  Arrastra(2, 2, 2, 5);
  EXPECT_NEAR(a->y, 5, 0.05) << "moved";
  EXPECT_NEAR(Real("SELECT CoordenadaY FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", a), a->y, 1e-9);
  // The drag is vertical, so x must be exactly the value kept before it.
  EXPECT_EQ(b->x, bx);
  EXPECT_NEAR(b->y, 2, 0.05) << "put back";
  EXPECT_EQ(c->x, cx);
  EXPECT_NEAR(c->y, 2, 0.05) << "never moved";
  EXPECT_NEAR(Real("SELECT CoordenadaY FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", c), c->y, 1e-9);
  ASSERT_EQ(TextosCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
}

TEST_F(VentanaProductos, MoverFueraDeLasAreasAvisaSinDeshacer) {
  ProductoColocado *a = Coloca("LUZ", "K1", 2, 2);
  ProductoColocado *b = Coloca("LUZ", "K1", 3, 2);
  v->VuelveAReposo();
  Arrastra(1, 3, 4, 1);
  // The pair moves 5.5 m to the right: b goes from 3 to 8.5, beyond the 8 m area, while a goes
  // from 2 to 7.5 and stays inside.
  Arrastra(3, 2, 8.5, 2);
  EXPECT_NEAR(b->x, 8.5, 0.05);
  EXPECT_NEAR(a->x, 7.5, 0.05) << "inside";
  // Only the product outside is listed, by its reference, and the move is kept in spite of the
  // warning.
  EXPECT_EQ(TextosCajasMostradas(),
            std::vector<std::string>{"Referencias con Ubicación incorrecta:\n\nLUZ | " +
                                     std::string(TextoCadena(67))});
}

// The XOR image of a moved product erases exactly: moving it away and back restores the buffer.
TEST_F(VentanaProductos, ElDibujoXORDeUnMovimientoBorraExactamente) {
  ProductoColocado *a = Coloca("LUZ", "K1", 2, 2, 1);
  ProductoColocado *b = Coloca("SOLO", "K2", 5, 5);
  // Set in memory only, to give the moved image a wall mounting, a turn and a sign.
  a->alfa = AlfaPared;
  a->gamma = 0.6;
  v->VuelveAReposo();
  for (ProductoColocado *p : {a, b}) {
    SCOPED_TRACE(*p->referencia);
    Raton(QEvent::MouseButtonPress, p->x, p->y, Qt::LeftButton, Qt::LeftButton);
    // A move of 0.05 m is enough to enter the moving state without taking the product far from its
    // place.
    Raton(QEvent::MouseMove, p->x + 0.05, p->y, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::MoviendoProductos);
    // The buffer has to be up to date before it is copied, or a later repaint would count as a
    // difference.
    v->PintaSiPendiente();
    // QImage shares its pixels between copies, so copy() is used to keep an image of its own.
    const QImage antes = v->ObtenBufer().Datos().imagen.copy();
    const int32_t x0 = Px(p->x), y0 = Py(p->y);
    v->MueveProductoActualSegunTipo(v->ObtenContexto(), x0 + 37, y0 - 11);
    EXPECT_NE(v->ObtenBufer().Datos().imagen, antes) << "the image moved";
    // Each call erases the image at the old place by drawing it again with XOR and draws it at the
    // new one. Back at the start, the two must cancel out in each pixel.
    v->MueveProductoActualSegunTipo(v->ObtenContexto(), x0, y0);
    EXPECT_EQ(v->ObtenBufer().Datos().imagen, antes);
    // Ends the drag, so the next product starts from an idle window.
    Raton(QEvent::MouseButtonRelease, p->x, p->y, Qt::LeftButton, Qt::NoButton);
  }
}

// ---------------------------------------------------------------- orienting and mounting

TEST_F(VentanaProductos, OrientaConLaTeclaOYElRatonEnPasosDe5Y1Grados) {
  ProductoColocado *a = Coloca("LUZ", "K1", 4, 4);
  Clic(4, 4);
  // The mouse is 100 pixels to the right of the pivot and dy below it. With -13 the angle is 7.4
  // degrees, rounded to 5 in steps of 5 and to 7 with Control; with -14 it is 7.97, rounded to 10
  // and to 8. Going down gives a negative angle.
  const struct {
    int dy;
    Qt::KeyboardModifiers teclas;
    double grados;
  } casos[] = {{-13, Qt::NoModifier, 5},
               {-14, Qt::NoModifier, 10},
               {-13, Qt::ControlModifier, 7},
               {-14, Qt::ControlModifier, 8},
               {100, Qt::NoModifier, -45}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.dy);
    // The key only arms the tool; the press that follows starts the turn and the release ends it.
    QTest::keyClick(v, Qt::Key_O);
    ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::OrientacionEspera);
    EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), TextoCadena(70));
    const QPointF pivote(Px(4), Py(4)), destino(Px(4) + 100, Py(4) + c.dy);
    QMouseEvent pulsa(QEvent::MouseButtonPress, destino, v->mapToGlobal(destino), Qt::LeftButton,
                      Qt::LeftButton, c.teclas);
    QApplication::sendEvent(v, &pulsa);
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Orientando);
    QMouseEvent mueve(QEvent::MouseMove, destino, v->mapToGlobal(destino), Qt::NoButton, Qt::LeftButton,
                      c.teclas);
    QApplication::sendEvent(v, &mueve);
    QMouseEvent suelta(QEvent::MouseButtonRelease, destino, v->mapToGlobal(destino), Qt::LeftButton,
                       Qt::NoButton, c.teclas);
    QApplication::sendEvent(v, &suelta);
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
    // Exact equality holds because the angle is rounded to whole degrees first and then multiplied
    // by this same constant, so no rounding error of the mouse angle is left in it.
    EXPECT_EQ(a->gamma, c.grados * 0.0174532925199379);
    EXPECT_EQ(Real("SELECT Gamma FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", a), a->gamma);
    (void)pivote;
    // The next pass needs the product current again, or its key press would have nothing to
    // orient.
    Clic(4, 4);
    Clic(4, 4, Qt::ShiftModifier);
    Clic(4, 4, Qt::ShiftModifier);
  }
  // The mouse exactly on the pivot gives 0; a place-only item cannot be oriented.
  v->OrientaProducto(v->ObtenContexto(), a, Px(a->x), Py(a->y), false);
  EXPECT_EQ(a->gamma, 0.0);
  ProductoColocado *s = Coloca("SOLO", "K2", 6, 6);
  v->VuelveAReposo();
  Clic(s->x, s->y);
  QTest::keyClick(v, Qt::Key_O);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  // The refusal shows a box and the window never enters the waiting state.
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(478, 21)});
}

TEST_F(VentanaProductos, ParedYTechoConLosValoresExactosDeAlfa) {
  ProductoColocado *a = Coloca("LUZ", "K1", 4, 4);
  Clic(4, 4);
  ASSERT_EQ(a->alfa, 0.0);
  v->ColocaEnPared();
  // The wall value differs from π/2 after the twelfth decimal, so it is compared exactly, both in
  // memory and in the row.
  EXPECT_EQ(a->alfa, 1.5707963267944118);
  EXPECT_EQ(Real("SELECT Alfa FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", a), 1.5707963267944118);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::OrientacionEspera) << "orientation starts";
  // Wall mounting leads straight into orientation, which has to be cancelled before the next
  // selection.
  v->CancelaOperacion(0, 0, 0);
  Clic(4, 4);
  // π/2 computed otherwise is not the wall value: written again.
  a->alfa = std::acos(0.0);
  v->ColocaEnPared();
  // A comparison with a tolerance would have taken the two values as equal and skipped the update.
  EXPECT_EQ(a->alfa, AlfaPared);
  v->CancelaOperacion(0, 0, 0);
  Clic(4, 4);
  v->ColocaEnTecho();
  EXPECT_EQ(a->alfa, 0.0);
  EXPECT_EQ(Real("SELECT Alfa FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", a), 0.0);
  // A failed update puts the record back and says so.
  a->alfa = AlfaPared;
  // The click comes after alfa is set, so the copy kept for undoing holds the wall value, and that
  // is what the failed update must bring back.
  Clic(4, 4);
  PonFalloBaseDatos(1);
  v->ColocaEnTecho();
  PonFalloBaseDatos(0);
  EXPECT_EQ(a->alfa, AlfaPared);
  ASSERT_EQ(TextosCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));

  // The selection: only luminaires change; each counted once.
  ProductoColocado *b = Coloca("LUZ", "K1", 5, 5);
  ProductoColocado *s = Coloca("SOLO", "K2", 6, 6);
  v->VuelveAReposo();
  // The rectangle from (3, 7) to (7, 3) catches the products at 4, 5 and 6 on the diagonal.
  Arrastra(3, 7, 7, 3);
  ASSERT_EQ(v->CuentaSeleccionMultiple(), 3);
  v->ColocaSeleccionEnPared();
  EXPECT_EQ(b->alfa, AlfaPared);
  // The place-only item is part of the selection but keeps its angle, without stopping the change
  // of the others.
  EXPECT_EQ(s->alfa, 0.0);
  EXPECT_EQ(Real("SELECT Alfa FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", b), AlfaPared);
  v->ColocaSeleccionEnTecho();
  EXPECT_EQ(a->alfa, 0.0);
  EXPECT_EQ(b->alfa, 0.0);
}

// ---------------------------------------------------------------- reference, deletion

TEST_F(VentanaProductos, CambiaLaReferenciaOSeNiegaSiNoEstaEnElCatalogo) {
  ProductoColocado *a = Coloca("LUZ", "K1", 4, 4);
  // Code comes before name here, the opposite of Coloca. A reference missing from the catalogue
  // fails before anything is changed.
  EXPECT_EQ(v->CambiaReferenciaProducto(a, "K9", "NADA"), TFormVenProductos::CAMBIA_REFERENCIA_FALLO);
  EXPECT_EQ(*a->referencia, "LUZ");
  EXPECT_EQ(v->CambiaReferenciaProducto(a, "K3", "NOCALC"), TFormVenProductos::CAMBIA_REFERENCIA_OK);
  EXPECT_EQ(*a->referencia, "NOCALC");
  // The type follows the new reference, since drawing and checks depend on it.
  EXPECT_EQ(a->tipo, 3);
  // A change counts as one use less of the old reference and one more of the new.
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'NOCALC'"), 1);
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'LUZ'"), 0);
  // The current product changed reference: a later failed update puts back the new reference,
  // not the one it had when it became current.
  Clic(4, 4);
  ASSERT_EQ(v->ObtenProductoActual(), a);
  ASSERT_EQ(v->CambiaReferenciaProducto(a, "K1", "LUZ"), TFormVenProductos::CAMBIA_REFERENCIA_OK);
  // Set after the kept copy was renewed by the change of reference, so the failed update below
  // must bring back 0.0 and not 0.3.
  a->alfa = 0.3;
  PonFalloBaseDatos(1);
  v->ColocaEnTecho();
  PonFalloBaseDatos(0);
  EXPECT_EQ(*a->referencia, "LUZ");
  EXPECT_EQ(a->alfa, 0.0) << "as kept after the change of reference";
  v->VuelveAReposo();
  ProductoColocado *b = Coloca("LUZ", "K1", 5, 5);
  v->VuelveAReposo();
  Arrastra(3, 6, 6, 3);
  // An unknown reference is refused for the whole selection, and no product in it is left changed.
  EXPECT_EQ(v->CambiaReferenciaSeleccion("K9", "NADA"), TFormVenProductos::CAMBIA_REFERENCIA_FALLO);
  EXPECT_EQ(*b->referencia, "LUZ");
  EXPECT_EQ(v->CambiaReferenciaSeleccion("K2", "SOLO"), TFormVenProductos::CAMBIA_REFERENCIA_OK);
  EXPECT_EQ(*a->referencia, "SOLO");
  EXPECT_EQ(*b->referencia, "SOLO");
}

TEST_F(VentanaProductos, BorraConLasPreguntasDeUnoYDeVarios) {
  ProductoColocado *a = Coloca("LUZ", "K1", 2, 2);
  Coloca("LUZ", "K1", 3, 2);
  Coloca("SOLO", "K2", 6, 6);
  v->VuelveAReposo();
  Clic(2, 2);
  // The answer the test gives to the question boxes; with No, neither the plan nor the selection
  // may change.
  respuesta = IDNO;
  QTest::keyClick(v, Qt::Key_Delete);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(655, 22)});
  EXPECT_EQ(Productos(), 3);
  EXPECT_EQ(v->ObtenProductoActual(), a);
  respuesta = IDYES;
  LimpiaCajasMostradas();
  QTest::keyClick(v, Qt::Key_Delete);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(655, 22)});
  EXPECT_EQ(Productos(), 2);
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Plan()->numProductos, 2);
  // The deleted product must not stay current, since the window would then point at an element no
  // longer in the plan.
  EXPECT_EQ(v->ObtenProductoActual(), nullptr);

  Arrastra(1, 7, 7, 1);
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::SeleccionMultiple);
  LimpiaCajasMostradas();
  // The D key deletes as well as Delete; for several products the question is a different one and
  // is asked once for the lot.
  QTest::keyClick(v, Qt::Key_D);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(654, 22)});
  EXPECT_EQ(Productos(), 0);
  EXPECT_EQ(Filas(), 0);
  // Deleting gives back the uses of the reference, down to zero when its last product goes.
  EXPECT_EQ(Entero("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'LUZ'"), 0);
}

// The database refuses the second product: only the first is deleted, the refused one stays in
// the plan.
TEST_F(VentanaProductos, BorrarVariosSeParaEnElQueLaBaseRechaza) {
  Coloca("LUZ", "K1", 2, 2);
  ProductoColocado *b = Coloca("LUZ", "K1", 3, 2);
  Coloca("LUZ", "K1", 4, 2);
  v->VuelveAReposo();
  Arrastra(1, 3, 5, 1);
  // The row is removed behind the window's back, so deleting it again affects no row and counts as
  // a refusal.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?",
                                        {std::string(b->idColocado)});
  respuesta = IDYES;
  v->BorraElementosSeleccionados();
  // Of the three only the first has gone: the refused one stays and the third is not reached.
  EXPECT_EQ(Productos(), 2);
  EXPECT_TRUE(ListaContiene(Plan()->productos, b));
  // The first box is the question and the second the failure.
  ASSERT_EQ(TextosCajasMostradas().size(), 2u);
  EXPECT_EQ(ObtenCajasMostradas()[1].titulo, TextoCadena(21));
  // Nothing is deleted while a move is in progress.
  LimpiaCajasMostradas();
  v->PonEstado(EstadoVenProductos::MoviendoProductos);
  v->BorraElementosSeleccionados();
  EXPECT_TRUE(TextosCajasMostradas().empty());
  EXPECT_EQ(Productos(), 2);
  // Puts back the idle state that was forced above, before the window is closed.
  v->PonEstado(EstadoVenProductos::Reposo);
}

// ---------------------------------------------------------------- keys, cancel, zoom window

TEST_F(VentanaProductos, LasFlechasDesplazanLaVistaEnMetrosEnteros) {
  PonVentanaVistaPlano(0, 20, 23, 0);
  // The cases form a chain: left goes to -3, right comes back to 0, up goes to 22 and down returns
  // to 20. The step is 3 m for a width of 23 and 2 m for a height of 20.
  const struct {
    Qt::Key tecla;
    double izquierda, arriba;
  } casos[] = {{Qt::Key_Left, -3, 20}, {Qt::Key_Right, 0, 20}, {Qt::Key_Up, 0, 22}, {Qt::Key_Down, 0, 20}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.tecla);
    QTest::keyClick(v, c.tecla);
    EXPECT_EQ(Plan()->vistaIzquierda, c.izquierda);
    EXPECT_EQ(Plan()->vistaArriba, c.arriba);
    EXPECT_EQ(Plan()->vistaDerecha - Plan()->vistaIzquierda, 23.0);
  }
}

TEST_F(VentanaProductos, EscapeYBotonDerechoCancelanLaColocacionYLaSeleccion) {
  ProductoColocado *a = Coloca("LUZ", "K1", 2, 2);
  PonReferencia("LUZ", "K1");
  v->IniciaColocacionIndependiente();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::Colocando);
  // Escape leaves placing mode without adding a product.
  QTest::keyClick(v, Qt::Key_Escape);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  Clic(2, 2);
  ASSERT_EQ(v->ObtenProductoActual(), a);
  // The right button clears the selection even when it is pressed away from the product.
  QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, QPoint(Px(5), Py(5)));
  EXPECT_EQ(v->ObtenProductoActual(), nullptr);
  EXPECT_EQ(v->CuentaElementosSeleccionados(), 0);
  // A double click on a product opens the product editor on it, and leaves the window idle.
  // As the window system delivers it: press, release, double click, release.
  int editores = 0;
  // The present actions are taken and only one is replaced, so the others keep working.
  TFormVenProductos::AccionesPaletaProductos acciones = v->ObtenAccionesPaleta();
  acciones.editaProducto = [&editores, this, a] {
    ++editores;
    EXPECT_EQ(v->ObtenProductoActual(), a) << "the editor takes the current product";
  };
  v->PonAccionesPaleta(acciones);
  Raton(QEvent::MouseButtonPress, 2, 2, Qt::LeftButton, Qt::LeftButton);
  Raton(QEvent::MouseButtonRelease, 2, 2, Qt::LeftButton, Qt::NoButton);
  // The double click event takes the place of a second press, so the product must already be
  // current from the first click when the editor opens.
  Raton(QEvent::MouseButtonDblClick, 2, 2, Qt::LeftButton, Qt::LeftButton);
  Raton(QEvent::MouseButtonRelease, 2, 2, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(editores, 1);
  EXPECT_EQ(v->ObtenProductoActual(), a) << "the first click selected it";
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
}

// The zoom window keeps the window's proportions; a second corner on the first one's row or
// column changes nothing and keeps the tool waiting for it.
TEST_F(VentanaProductos, VentanaDeZoomConLasProporcionesDeLaVentana) {
  v->IniciaZoomVentana();
  EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), TextoCadena(1010));
  Clic(2, 8);
  // 2 means that the first corner is fixed and the second is awaited; 0 means that the tool is
  // off.
  EXPECT_EQ(v->ObtenEstadoZoom(), 2);
  EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), TextoCadena(1011));
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(Px(2), Py(4)));
  EXPECT_EQ(v->ObtenEstadoZoom(), 2) << "zero width";
  // The corners (2, 8) and (6, 4) span 4 m in each direction. The width is kept and the height
  // follows the window's proportions.
  Clic(6, 4);
  EXPECT_EQ(v->ObtenEstadoZoom(), 0);
  const double ancho = Plan()->vistaDerecha - Plan()->vistaIzquierda;
  const double alto = Plan()->vistaArriba - Plan()->vistaAbajo;
  EXPECT_NEAR(ancho, 4.0, 0.1);
  EXPECT_NEAR(alto / ancho, static_cast<double>(v->height()) / v->width(), 0.02);
  EXPECT_NEAR(Plan()->vistaIzquierda, 2.0, 0.1);
  v->MuestraPlanoCompleto();
  // The area is 8 m wide and 5 % is added on each side: 8 + 2 × 0.4 = 8.8.
  EXPECT_NEAR(Plan()->vistaDerecha - Plan()->vistaIzquierda, 8.8, 0.01) << "the area and 5 % each side";
}

// ---------------------------------------------------------------- drawing

class DibujoProductos : public VentanaProductos {
protected:
  // Puts a product straight into the plan's list, with no row and no counter, which is enough for
  // drawing.
  ProductoColocado *Producto(const char *nombre, const char *codigo, double x, double y) {
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = nombre;
    p->codigoReferencia = codigo;
    p->x = x;
    p->y = y;
    ListaAnnade(Plan()->productos, p);
    return p;
  }
  void AjustaVista(double ancho) {
    // A square view in a square of pixels, so that both axes have the same scale.
    PonVentanaVistaPlano(0, ancho, ancho, 0);
    AjustaVistaPlano(Plan(), 0, 0, 204, 204);
  }
};

// A ceiling luminaire (no tilt) is drawn face 1 first, then the four side faces edge-on (three
// points each), then the back face 32.
TEST_F(DibujoProductos, LuminariaDeTechoDibujaSusCarasEnOrden) {
  AjustaVista(10);
  ProductoColocado *p = Producto("LUZ", "K1", 5, 5);
  double angulos[6], ordenados[6];
  int32_t caras[6];
  TFormVenProductos::CalculaAngulosCaras(p, angulos);
  // The faces come out by rising angle. The four sides tie at 90 degrees and keep the order of
  // their bits, 2, 4, 8, 16.
  TFormVenProductos::OrdenaCarasPorAngulo(angulos, caras, ordenados);
  EXPECT_EQ(std::vector<int32_t>(caras, caras + 6), (std::vector<int32_t>{1, 2, 4, 8, 16, 32}));
  EXPECT_EQ(ordenados[0], 0.0);
  EXPECT_NEAR(ordenados[1], PI_MEDIOS, 1e-12);
  EXPECT_NEAR(ordenados[5], PI, 1e-12);

  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  v->DibujaProducto(dc, p, ColorBlanco, R2_COPYPEN, 0, 0);
  std::vector<size_t> puntos;
  std::vector<COLORREF> plumas;
  for (const LlamadaDibujo &l : registro.Llamadas())
    if (l.operacion == "Poligono") {
      // Five points are a closed four-sided face; a side seen edge-on shrinks to a line there and
      // back, three points.
      puntos.push_back(l.puntos.size());
      plumas.push_back(l.estado.pluma.color & 0xFFFFFF);
    }
  EXPECT_EQ(puntos, (std::vector<size_t>{5, 3, 3, 3, 3, 5}));
  // Edge-on faces take the colour as pen; the others a black one.
  EXPECT_EQ(plumas, (std::vector<COLORREF>{0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0}));
}

// With signage off a sign is a green panel around the body; with signage on its pictogram takes
// the place and no panel is drawn.
TEST_F(DibujoProductos, PanelConSennalizacionApagadaYPictogramaConEllaEncendida) {
  AjustaVista(2);
  ProductoColocado *p = Producto("LUZ", "K1", 1, 1);
  p->carasPosibles = 1;
  p->carasConRotulo = 1;
  p->numRotulos = 1;
  p->tablaRotulos = CreaTablaCarasRotulo();
  // Element 0 of the table belongs to face 1.
  p->tablaRotulos->caras[0].codigoRotulo = 7;
  Punto panel[5];
  ASSERT_TRUE(TFormVenProductos::CalculaPoligonoRotulo(p, panel, 0, 1));
  // Between the panel's corner and the body: the panel's own ring.
  const Punto dentro{(panel[0].x * 0.9 + p->x * 0.1), (panel[0].y * 0.9 + p->y * 0.1)};
  ContextoDispositivo &dc = mapa->Contexto();
  v->DibujaProducto(dc, p, ColorBlanco, R2_COPYPEN, 0, 0);
  EXPECT_EQ(mapa->LeePixel(Px(dentro.x), Py(dentro.y)) & 0xFFFFFF, 0x00B400u);

  Proyecto *proyecto = ObtenProyecto();
  proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
  proyecto->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
  // The first drawing's green has to be wiped out, or it would be taken for a panel drawn now.
  mapa->Rellena(0x00FFFFFF);
  // The recorder also passes its calls on to the bitmap, so the same drawing can be checked as
  // pixels and as a list of calls.
  DestinoRegistro registro(CaracteristicasDispositivo{}, &mapa->Contexto().Destino());
  ContextoDispositivo grabado(registro);
  v->DibujaProducto(grabado, p, ColorBlanco, R2_COPYPEN, 0, 0);
  EXPECT_NE(mapa->LeePixel(Px(dentro.x), Py(dentro.y)) & 0xFFFFFF, 0x00B400u);
  for (const LlamadaDibujo &l : registro.Llamadas())
    EXPECT_NE(l.estado.brocha.color & 0xFFFFFF, 0x00B400u) << l.operacion << ": no panel";
  ColocacionPictograma c;
  ASSERT_TRUE(TFormVenProductos::CalculaColocacionPictograma(p, 1, &c, 0));
  EXPECT_GT(c.ancho, 0.0);
  EXPECT_GT(c.alto, 0.0);
  // The sign frames read the same rectangle as corner, lengths and direction.
  int32_t anclaje = 0;
  Punto esquina{0, 0};
  double largo = 0, ancho = 0, direccion = 0;
  ASSERT_TRUE(v->CalculaPanelRotulo(p, 1, &anclaje, &esquina, &largo, &ancho, &direccion, 0));
  EXPECT_EQ(anclaje, 1);
  // Exact equality: the panel must reuse the pictogram's rectangle and not work out one of its
  // own.
  EXPECT_EQ(esquina.x, c.esquinaX);
  EXPECT_EQ(esquina.y, c.esquinaY);
  EXPECT_EQ(largo, c.ancho);
  EXPECT_EQ(ancho, c.alto);
  EXPECT_EQ(direccion, c.rotacion);
  // Face 32 carries no sign, so there is no panel to report.
  EXPECT_FALSE(v->CalculaPanelRotulo(p, 32, &anclaje, &esquina, &largo, &ancho, &direccion, 0));
}

// Zoomed far out the symbols keep their minimum sizes: the X and the disc 5 pixels, the unknown
// square 12, the luminaire body 12 pixels long.
TEST_F(DibujoProductos, TamannosMinimosDeLosSimbolos) {
  // With 1000 m across 204 pixels one pixel covers almost 5 m, so real sizes vanish and only the
  // minimum ones are left.
  AjustaVista(1000);
  ProductoColocado *x = Producto("SOLO", "K2", 200, 500);
  ProductoColocado *luz = Producto("LUZ", "K1", 500, 500);
  ProductoColocado *desconocido = Producto("NADA", "K9", 800, 500);
  int32_t medidas[2];
  ObtenMedidasProductoPixeles(Plan(), 0, medidas);
  // Half the length of the body, whose 12 pixels are the minimum.
  EXPECT_EQ(medidas[0], 6);
  EXPECT_EQ(medidas[1], 2);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  v->DibujaSimboloSoloUbicable(dc, x, R2_COPYPEN, ColorBlanco);
  v->DibujaSimboloBaliza(dc, luz, R2_COPYPEN, ColorBlanco);
  v->DibujaProductoSegunTipo(dc, desconocido, ColorBlanco, R2_COPYPEN);
  const std::vector<LlamadaDibujo> &l = registro.Llamadas();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0].operacion, "Linea");
  // Whole division gives 5 / 2 = 2 pixels on each side of the centre, 4 from end to end. Calls 0
  // and 1 are the two strokes of the X, so the disc is call 2.
  EXPECT_EQ(l[0].puntos[1].x - l[0].puntos[0].x, 4) << "h = 5 / 2";
  EXPECT_EQ(l[2].operacion, "Elipse");
  EXPECT_EQ(l[2].puntos[1].x - l[2].puntos[0].x, 4);
  EXPECT_EQ(l[3].operacion, "Polilinea");
  EXPECT_EQ(l[3].puntos[1].x - l[3].puntos[0].x, 12);
  // The reference is not in the catalogue, so the square carries a question mark.
  EXPECT_EQ(l[4].operacion, "Texto");
  EXPECT_EQ(l[4].texto, "?");
}

// The faces and the red cross are drawn from the product's body worked out once: each face's
// polygon lands on the same pixels as when every face worked out the whole body again on its own
// (CalculaPoligonoCara less CalculaCentroProducto, moved to the product), in the same order, for
// ceiling, tilted, wall and turned products, close and far views, colour and monochrome.
TEST_F(DibujoProductos, LasCarasDelCuerpoDeUnaVezCaenEnLosMismosPixeles) {
  const struct {
    const char *nombre, *codigo;
    double alfa, beta, gamma;
    double vista;
  } casos[] = {{"LUZ", "K1", 0.0, 0.0, 0.0, 10},      {"LUZ", "K1", 0.5, 0.3, 2.9, 10},
               {"LUZ", "K1", PI_MEDIOS, 0.0, 0.7, 2}, {"NOCALC", "K3", 2.6, -0.4, 5.5, 2},
               {"LUZ", "K1", PI, 0.0, 0.25, 1000},    {"NOCALC", "K3", PI_MEDIOS, 1.2, -2.0, 1000}};
  for (const auto &c : casos) {
    for (int32_t monocromo : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << c.nombre << " alfa " << c.alfa << " beta " << c.beta << " gamma "
                                        << c.gamma << " view " << c.vista << " mono " << monocromo);
      AjustaVista(c.vista);
      // The fractions 0.37 and 0.61 keep the product off the middle of the view, where errors in x
      // and y could hide by symmetry. Earlier products stay in the plan, but only this one is
      // drawn.
      ProductoColocado *p = Producto(c.nombre, c.codigo, c.vista * 0.37, c.vista * 0.61);
      p->alfa = c.alfa;
      p->beta = c.beta;
      p->gamma = c.gamma;
      // Every face as the whole body worked out for it alone.
      auto cara = [&](int32_t n) {
        Punto poligono[5];
        EXPECT_TRUE(CalculaPoligonoCara(Plan(), p, poligono, monocromo, n));
        // The polygon is relative to the body, so its centre is taken away and the product's
        // position added before converting to pixels; rounding comes last, as in the drawing.
        const Punto centro = CalculaCentroProducto(Plan(), p, monocromo);
        std::vector<POINT> px;
        for (const Punto &q : poligono)
          px.push_back(POINT{Px(q.x - centro.x + p->x), Py(q.y - centro.y + p->y)});
        return px;
      };
      double angulos[6], ordenados[6];
      int32_t caras[6];
      ::CalculaAngulosCaras(p, angulos);
      ::OrdenaCarasPorAngulo(angulos, caras, ordenados);
      std::vector<std::vector<POINT>> esperadas;
      for (int i = 0; i < 6; ++i) {
        std::vector<POINT> px = cara(caras[i]);
        const double grados = ordenados[i] * 57.2957795131;
        // A face within one degree of edge-on is drawn with three points, so the expected polygon
        // is cut to its first three.
        if (grados >= 89.0 && grados <= 91.0) px.resize(3);
        esperadas.push_back(px);
      }
      std::vector<std::vector<POINT>> cruz;
      // Only products that cannot be calculated get the cross. It joins opposite corners of the
      // last face drawn, the one that ends up on top.
      if (!EsProductoCalculable(p)) {
        const std::vector<POINT> u = cara(caras[5]);
        cruz = {{u[0], u[2]}, {u[1], u[3]}};
      }

      DestinoRegistro registro;
      ContextoDispositivo dc(registro);
      v->DibujaProducto(dc, p, ColorBlanco, R2_COPYPEN, monocromo, 0);
      std::vector<std::vector<POINT>> dibujadas, lineasRojas;
      for (const LlamadaDibujo &l : registro.Llamadas()) {
        // The white brush picks out the faces of the body and the red pen the strokes of the
        // cross, leaving aside anything else that is drawn.
        if (l.operacion == "Poligono" && (l.estado.brocha.color & 0xFFFFFF) == (ColorBlanco & 0xFFFFFF))
          dibujadas.push_back(l.puntos);
        if (l.operacion == "Linea" && (l.estado.pluma.color & 0xFFFFFF) == (ColorRojo & 0xFFFFFF))
          lineasRojas.push_back(l.puntos);
      }
      // Turned into text so that a failure shows the coordinates; the bar after each figure keeps
      // equal points grouped differently from comparing as equal.
      auto texto = [](const std::vector<std::vector<POINT>> &figuras) {
        std::string t;
        for (const auto &f : figuras) {
          for (const POINT &q : f) t += std::to_string(q.x) + "," + std::to_string(q.y) + " ";
          t += "| ";
        }
        return t;
      };
      EXPECT_EQ(texto(dibujadas), texto(esperadas));
      EXPECT_EQ(texto(lineasRojas), texto(cruz));
    }
  }
}

} // namespace
