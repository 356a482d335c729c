// The products window with the plan's stairs and the editors of what the user points at: a stair
// drawn, hinted at, selected by a click with its prompt and its menu (edit, delete), dropped when
// the window returns to idle; a double click that opens the editor of the product, run, point
// object or stair under the pointer; the keys that delete point objects and stairs, ask before a
// run vertex goes, and open the reference chooser when there is nothing to place; the point
// object's "Orientar (O)" and the coverage-distance item enabled as the palette's button is; the
// product drawn for the sign frames of the product dialogs.
#include "ventana_productos_prueba.h"

#include "comun/cajas_mostradas_prueba.h"
#include "core/edicion_tramo_producto.h"
#include "core/escalera.h"
#include "core/escalera_dibujo.h"
#include "core/escalera_edicion.h"
#include "core/colores_editor.h"
#include "core/escalera_geometria.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "objectives_ui/form_ed_escalera.h"
#include "platform/consulta_base_datos.h"
#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

class EscalerasVentanaProductos : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(PreparaPlanoProductos());
    AbreVentanaProductos();
    PonGanchoEditorEscalera([this](TFormEdEscalera &) {
      ++editoresEscalera;
      return 2; // cancelled: the stair stays as it is
    });
    // The palette's commands the window reaches, counted.
    TFormVenProductos::AccionesPaletaProductos a = v->ObtenAccionesPaleta();
    a.editaProducto = [this] { ++editoresProducto; };
    a.editaTramo = [this] { ++editoresTramo; };
    a.eligeReferencia = [this] { ++selectoresReferencia; };
    a.distanciasCobertura = [] {};
    a.distanciasActivo = [this] { return distanciasActivo; };
    v->PonAccionesPaleta(a);
    v->ActualizaVista();
    v->PintaSiPendiente();
  }
  void TearDown() override {
    PonGanchoEditorEscalera(nullptr);
    VaciaEdicionEscalerasDePlano(Plan());
    (void)VaciaSeleccionPuntos();
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }

  // A straight stair of the plan: its base from (1, 6) to (5, 6), 1.5 m wide, its beacons of the
  // marker light BALIZA.
  Escalera *Escalera1() {
    Plano *plano = Plan();
    if (!plano->escaleras) plano->escaleras = CreaListaEscaleras();
    Escalera *e = CreaEscaleraActual();
    EXPECT_EQ(AnnadePuntoEscaleraActual({1, 6}, 1), PUNTO_ESCALERA_OK);
    EXPECT_EQ(AnnadePuntoEscaleraActual({5, 6}, 1), PUNTO_ESCALERA_OK);
    EXPECT_EQ(GeneraSegundoLadoEscalera(e, {3, 7.5}), SEGUNDO_LADO_OK);
    EXPECT_EQ(RehaceTramosEscalera(e), REHACE_TRAMOS_OK);
    OlvidaEscaleraActual();
    e->balizas = CreaBaseEscalera();
    e->balizas->codigo = "K4";
    e->balizas->referencia = "BALIZA";
    EXPECT_EQ(AnnadeEscalera(plano->escaleras, e), LISTA_OK);
    v->Invalida();
    v->PintaSiPendiente();
    return e;
  }
  PuntoSeguridad *Punto1(double x, double y) {
    Plano *plano = Plan();
    if (!plano->puntosSeguridad) plano->puntosSeguridad = CreaListaPuntosSeguridad();
    PuntoSeguridad *punto = CreaPuntoSeguridad(1, x, y, 1.0, nullptr);
    ListaAnnade(plano->puntosSeguridad, punto);
    return punto;
  }
  void Raton(QEvent::Type tipo, double x, double y, Qt::MouseButton boton, Qt::MouseButtons botones) {
    const QPointF p(Px(x), Py(y));
    QMouseEvent e(tipo, p, v->mapToGlobal(p), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(v, &e);
  }
  void Clic(double x, double y) { QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(Px(x), Py(y))); }
  // As the window system delivers a double click: press, release, double click, release.
  void DobleClic(double x, double y) {
    Raton(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    Raton(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    Raton(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton);
    Raton(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
  }
  // A right click as the user makes it: the release comes while the menu is up; the menu shown,
  // then closed.
  QMenu *MenuDerecho(double x, double y) {
    Raton(QEvent::MouseButtonPress, x, y, Qt::RightButton, Qt::RightButton);
    QMenu *m = v->ObtenMenuMostrado();
    Raton(QEvent::MouseButtonRelease, x, y, Qt::RightButton, Qt::NoButton);
    if (m) m->hide();
    return m;
  }
  // How many lines and polylines the paint draws with a pen of that colour.
  int Trazos(COLORREF color) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    v->DibujaVentana(dc, RECT{0, 0, v->width(), v->height()});
    int n = 0;
    for (const LlamadaDibujo &l : registro.Llamadas())
      if (l.estado.pluma.color == color && (l.operacion == "Polilinea" || l.operacion == "Linea")) ++n;
    return n;
  }
  std::string Prompt() { return trabajo->ObtenTextoBarraEstado(5); }

  int editoresEscalera = 0, editoresProducto = 0, editoresTramo = 0, selectoresReferencia = 0;
  bool distanciasActivo = false;
};

// Drawn light blue, hinted at with the reference of its beacons, selected by a click with its
// prompt and drawn yellow; its menu only once it is the selection; idle drops it.
TEST_F(EscalerasVentanaProductos, EscaleraDibujadaConPistaSeleccionYMenu) {
  Escalera *e = Escalera1();
  EXPECT_GT(Trazos(ColorEscaleraNormal), 0);
  EXPECT_EQ(Trazos(ColorEscaleraResaltada), 0);

  Raton(QEvent::MouseMove, 3, 6, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(v->ObtenTextoPista(), "BALIZA");
  Raton(QEvent::MouseMove, 8, 1, Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(v->HayPista());

  EXPECT_EQ(MenuDerecho(3, 6), nullptr) << "not selected yet: no menu";
  Clic(3, 6);
  ASSERT_EQ(CuentaEscalerasSeleccionadas(), 1);
  EXPECT_TRUE(EsEscaleraSeleccionada(e));
  EXPECT_EQ(Prompt(), TextoNombrado("ESCALERA_SELECCIONADA", "escalera seleccionada"));
  EXPECT_EQ(v->ObtenTextoEstado(), "escalera seleccionada");
  EXPECT_GT(Trazos(ColorEscaleraResaltada), 0);
  EXPECT_EQ(Trazos(ColorEscaleraNormal), 0);

  QMenu *m = MenuDerecho(3, 6);
  ASSERT_EQ(m, v->menuEscalera);
  const QList<QAction *> items = m->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text().toStdString(), "Editar Datos");
  EXPECT_EQ(items[1]->text().toStdString(), "Borrar (Supr.)");
  EXPECT_FALSE(items[1]->icon().isNull()) << "the delete glyph, with or without a desktop theme";
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 1) << "the menu's release leaves the selection to the menu";

  // A click elsewhere, and the return to idle, take it out.
  Clic(8, 1);
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);
  Clic(3, 6);
  ASSERT_EQ(CuentaEscalerasSeleccionadas(), 1);
  v->VuelveAReposo();
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);
}

// The menu's "Editar Datos" opens the stair editor on the stair; "Borrar (Supr.)" and the Delete key
// take the selected stair out of the plan.
TEST_F(EscalerasVentanaProductos, MenuDeLaEscaleraEditaYBorra) {
  Escalera1();
  Clic(3, 6);
  ASSERT_EQ(MenuDerecho(3, 6), v->menuEscalera);
  v->menuEscaleraEditarDatos->trigger();
  EXPECT_EQ(editoresEscalera, 1);
  v->menuEscaleraBorrar->trigger();
  EXPECT_EQ(ListaObtenNumElementos(Plan()->escaleras), 0);
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);

  Escalera1();
  Clic(3, 6);
  ASSERT_EQ(CuentaEscalerasSeleccionadas(), 1);
  QTest::keyClick(v, Qt::Key_Delete);
  EXPECT_EQ(ListaObtenNumElementos(Plan()->escaleras), 0);
}

// A double click opens the editor of what is under the pointer, whether or not it was the
// selection before: the placed product, the marker-light run, the point object, the stair.
TEST_F(EscalerasVentanaProductos, DobleClicAbreElEditorDeLoQueHayDebajo) {
  ProductoColocado *p = ColocaProducto("LUZ", "K1", 2, 2);
  ASSERT_NE(p, nullptr);
  const std::string tramo = Tramo({{1, 4}, {7, 4}}, 3);
  Escalera1();
  Punto1(7, 1);
  v->Invalida();
  v->PintaSiPendiente();

  DobleClic(2, 2);
  EXPECT_EQ(editoresProducto, 1);
  EXPECT_EQ(v->ObtenProductoActual(), p);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  // Already the selection: the first click took it out, the double click edits it all the same.
  DobleClic(2, 2);
  EXPECT_EQ(editoresProducto, 2);

  DobleClic(4, 4);
  EXPECT_EQ(editoresTramo, 1);
  EXPECT_EQ(editoresProducto, 2);

  DobleClic(3, 6);
  EXPECT_EQ(editoresEscalera, 1);

  bool editorPunto = false;
  QTimer::singleShot(0, [&editorPunto] {
    if (QWidget *w = QApplication::activeModalWidget()) {
      editorPunto = w->inherits("TFormEdPtoSeguridad");
      w->close();
    }
  });
  DobleClic(7, 1);
  EXPECT_TRUE(editorPunto);
  EXPECT_EQ(editoresTramo, 1);
  EXPECT_EQ(editoresEscalera, 1);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
}

// Delete takes the selected point object after its question; in a run's geometry it asks question
// 1143 before the selected vertex goes; Insert and "Duplicar" with nothing to place open the
// reference chooser.
TEST_F(EscalerasVentanaProductos, TeclasBorranPreguntanYEligenReferencia) {
  PuntoSeguridad *punto = Punto1(7, 1);
  v->Invalida();
  v->PintaSiPendiente();
  Clic(7, 1);
  ASSERT_EQ(ObtenPuntoSeleccionadoUnico(), punto);
  LimpiaCajasMostradas();
  respuesta = IDYES;
  QTest::keyClick(v, Qt::Key_Delete);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(836));
  EXPECT_EQ(ListaObtenNumElementos(Plan()->puntosSeguridad), 0);

  const std::string tramo = Tramo({{1, 1}, {4, 1}, {4, 4}}, 3);
  ASSERT_EQ(AlternaSeleccionTramoProducto(tramo.c_str()), 1);
  v->IniciaEdicionFormaTramo();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::EdicionTramo);
  auto vertices = [&] {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT COUNT(*) FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ?");
    q.AnnadeParametro(tramo);
    q.Abre();
    return q.CampoEn(0).ComoEntero();
  };
  for (int r : {IDNO, IDYES}) {
    (void)SeleccionaVerticeTramoProductoEnEdicion(POINT{Px(4), Py(1)});
    ASSERT_TRUE(HayVerticeSeleccionadoTramoProducto());
    LimpiaCajasMostradas();
    respuesta = r;
    QTest::keyClick(v, Qt::Key_Delete);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1143));
    EXPECT_EQ(vertices(), r == IDYES ? 2 : 3);
  }
  v->TerminaEdicionTramo();
  v->VuelveAReposo();

  RefUbicacion::Vacia();
  QTest::keyClick(v, Qt::Key_Insert);
  EXPECT_EQ(selectoresReferencia, 1);
  v->IniciaColocacionIndependiente();
  EXPECT_EQ(selectoresReferencia, 2);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
}

// The point object's menu orients it; the luminaire's coverage-distance item follows the
// palette's button.
TEST_F(EscalerasVentanaProductos, OrientarPuntoYDistanciasComoLaPaleta) {
  Punto1(7, 1);
  v->Invalida();
  v->PintaSiPendiente();
  Clic(7, 1);
  ASSERT_EQ(MenuDerecho(7, 1), v->menuPtoSeg);
  EXPECT_EQ(v->menuPtoSegOrientar->text().toStdString(), TextoCadena(1312));
  v->menuPtoSegOrientar->trigger();
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::OrientacionPuntoEspera);
  v->VuelveAReposo();

  ASSERT_NE(ColocaProducto("LUZ", "K1", 2, 2), nullptr);
  v->Invalida();
  v->PintaSiPendiente();
  Clic(2, 2);
  for (bool activo : {false, true}) {
    distanciasActivo = activo;
    ASSERT_EQ(MenuDerecho(2, 2), v->menLumCalc);
    EXPECT_EQ(v->menuLumCalcVerDistCober->isEnabled(), activo);
  }
}

// Drawn with the frame flag (the sign frames of the product dialogs), a face that may carry a sign
// shows its empty panel in grey and the face whose sign is being dragged its panel in drag green;
// without the flag neither.
TEST_F(EscalerasVentanaProductos, MarcoDeRotulosConElPanelArrastradoEnVerde) {
  ProductoColocado p;
  p.referencia = "LUZ";
  p.codigoReferencia = "K1";
  p.x = 5;
  p.y = 5;
  p.z = 2.5;
  p.carasPosibles = 1 | 2;
  p.carasConRotulo = 1;
  p.numRotulos = 1;
  constexpr COLORREF kVerdeArrastre = 0x001AFFB7;
  auto plumas = [&](int32_t arrastrada, int32_t marco) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    v->PonCaraArrastradaMarco(arrastrada);
    v->DibujaProducto(dc, &p, 0x0222FFFF, R2_COPYPEN, 0, marco);
    v->PonCaraArrastradaMarco(0);
    std::vector<COLORREF> colores;
    for (const LlamadaDibujo &l : registro.Llamadas())
      if (l.operacion == "Polilinea") colores.push_back(l.estado.pluma.color);
    return colores;
  };
  auto tiene = [](const std::vector<COLORREF> &v, COLORREF c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  const std::vector<COLORREF> sinMarco = plumas(1, 0), marco = plumas(0, 1), arrastre = plumas(1, 1);
  EXPECT_FALSE(tiene(sinMarco, kVerdeArrastre));
  EXPECT_FALSE(tiene(sinMarco, ColorGris)) << "without the frame flag the empty face shows no panel";
  EXPECT_TRUE(tiene(marco, ColorGris)) << "the empty face's panel";
  EXPECT_FALSE(tiene(marco, kVerdeArrastre));
  EXPECT_TRUE(tiene(arrastre, kVerdeArrastre)) << "the dragged sign's panel";
}

} // namespace
