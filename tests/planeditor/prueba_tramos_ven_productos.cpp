// Marker-light runs in the products window over a real project database: where the unit discs of
// a run fall, the paint pass (discs, colours, one read per pass), drawing a run vertex by vertex
// with the right button taking one back, a refused vertex, duplicating a run under the press
// point, and editing a run's vertices (drag, add, delete) with the database following.
#include "ventana_productos_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/rejilla_calculo.h"
#include "comun/proyecto_prueba.h"
#include "core/colores_editor.h"
#include "core/comprobar_valores.h"
#include "core/edicion_tramo_producto.h"
#include "core/elipse_cobertura.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "database/modulo_datos_oledb.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"
#include "platform/fallo_base_datos.h"
#include "products_ui/ref_ubicacion.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QAction>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

// ---------------------------------------------------------------- where the units fall

struct CasoUnidades {
  const char *nombre;
  std::vector<Punto> vertices;
  int32_t unidades;
  std::vector<double> esperadas; // x of each disc (the runs lie on y = 0)
};

TEST(PosicionesUnidadesTramo, SeRepartenDelPrimerVerticeAlUltimo) {
  const std::vector<CasoUnidades> casos = {
      {"5 along 10 m", {{0, 0}, {10, 0}}, 5, {0, 2.5, 5, 7.5, 10}},
      {"5 along 10 m, bent at 4 m", {{0, 0}, {4, 0}, {10, 0}}, 5, {0, 2.5, 5, 7.5, 10}},
      {"5 along 0.5 m: 0.2 m apart, fewer discs", {{0, 0}, {0.5, 0}}, 5, {0, 0.2, 0.4, 0.5}},
      {"1 unit: the first vertex only", {{0, 0}, {10, 0}}, 1, {0}},
      {"unreadable units: the first vertex only", {{3, 0}, {10, 0}}, -3, {3}},
      {"no units", {{0, 0}, {10, 0}}, 0, {}},
      {"2 units", {{1, 0}, {7, 0}}, 2, {1, 7}},
  };
  for (const CasoUnidades &c : casos) {
    const std::vector<Punto> p =
        PosicionesUnidadesTramo(c.vertices.data(), static_cast<int32_t>(c.vertices.size()), c.unidades);
    ASSERT_EQ(p.size(), c.esperadas.size()) << c.nombre;
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(p[i].x, c.esperadas[i], 1e-9) << c.nombre << " disc " << i;
      EXPECT_NEAR(p[i].y, 0.0, 1e-9) << c.nombre << " disc " << i;
    }
  }
  EXPECT_TRUE(PosicionesUnidadesTramo(nullptr, 2, 5).empty());
}

// ---------------------------------------------------------------- the window

class TramosVentana : public VentanaProductosPrueba {
protected:
  void SetUp() override {
    VentanaProductosPrueba::SetUp();
    ASSERT_NO_FATAL_FAILURE(PreparaBaseProductos("('LUZ', 'K1', 0, 0), ('BALIZA', 'K4', 4, 0)"));
    ContestaCajas();
    AnnadeRectangulo(RECINTO_AREA, 0, 0, 8, 8);
    AbreVentanaProductos();
    v->ActualizaVista();
    v->PintaSiPendiente();
    ProductoColocado ref;
    ref.referencia = "BALIZA";
    ref.codigoReferencia = "K4";
    ref.z = 0.5;
    ref.tipo = 4;
    RefUbicacion::PonDesdeProducto(&ref);
  }
  void TearDown() override {
    PonFalloBaseDatos(0);
    CierraVentanaProductos();
    VentanaProductosPrueba::TearDown();
  }

  static std::vector<Punto> Vertices(const std::string &codigo) {
    std::vector<Punto> v;
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? ORDER BY Orden");
    q.AnnadeParametro(codigo);
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      v.push_back(Punto{q.Campo("X").ComoDouble(), q.Campo("Y").ComoDouble()});
    return v;
  }
  static std::vector<std::string> TramosPlano() {
    std::vector<std::string> t;
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL("SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 ORDER BY CodTramoProducto");
    for (q.Abre(); !q.EsFin(); q.Siguiente()) t.push_back(q.CampoEn(0).ComoTexto());
    return t;
  }
  // The plan point of the pixel of a plan point: what a click there stores.
  static Punto Clicado(double x, double y) {
    return Punto{PasaXPantallaAPlano(ObtenPlanoActual(), Px(x)),
                 PasaYPantallaAPlano(ObtenPlanoActual(), Py(y))};
  }
  void Raton(QEvent::Type tipo, double x, double y, Qt::MouseButton boton, Qt::MouseButtons botones) {
    const QPointF p(Px(x), Py(y));
    QMouseEvent e(tipo, p, v->mapToGlobal(p), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(v, &e);
  }
  void Clic(double x, double y) {
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(Px(x), Py(y)));
  }
  void ClicDerecho(double x, double y) {
    QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, QPoint(Px(x), Py(y)));
  }
  // The centres of the discs and the polylines of one paint pass of the runs.
  struct Pasada {
    std::vector<POINT> centros;
    std::vector<COLORREF> colores;
    int polilineas = 0;
  };
  Pasada Pinta() {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    v->DibujaTramosProducto(dc, ColorBalizas);
    Pasada p;
    for (const LlamadaDibujo &l : registro.Llamadas()) {
      if (l.operacion == "Elipse") {
        p.centros.push_back(POINT{(l.puntos[0].x + l.puntos[1].x) / 2, (l.puntos[0].y + l.puntos[1].y) / 2});
        p.colores.push_back(l.estado.brocha.color & 0xFFFFFF);
      }
      if (l.operacion == "Polilinea") ++p.polilineas;
    }
    return p;
  }
};

// A run of 5 units along 8 m: discs every 2 m from the first vertex to the last, in the run
// colour; selected, the same discs in the selection yellow.
TEST_F(TramosVentana, PintaLasUnidadesRepartidasYLaSeleccionEnAmarillo) {
  const std::string t = Tramo({{1, 5}, {9, 5}}, 5);
  Pasada p = Pinta();
  EXPECT_EQ(p.polilineas, 1);
  ASSERT_EQ(p.centros.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(p.centros[i].x, Px(1 + 2.0 * i), 1) << i;
    EXPECT_NEAR(p.centros[i].y, Py(5), 1) << i;
    EXPECT_EQ(p.colores[i], ColorBalizas & 0xFFFFFF);
  }
  ASSERT_EQ(AlternaSeleccionTramoProducto(t.c_str()), 1);
  p = Pinta();
  ASSERT_EQ(p.centros.size(), 5u);
  EXPECT_EQ(p.colores[0], ColorSeleccion & 0xFFFFFF);
}

// The paint pass reads the runs once, whatever their number: ten runs cost no more database
// calls than the two reads of the pass.
TEST_F(TramosVentana, LaPasadaDePinturaNoConsultaPorTramo) {
  for (int i = 0; i < 10; ++i) (void)Tramo({{1, 0.5 + 0.5 * i}, {7, 0.5 + 0.5 * i}}, 3);
  PonFalloBaseDatos(13);
  const Pasada p = Pinta();
  EXPECT_FALSE(FalloBaseDatosProducido());
  PonFalloBaseDatos(0);
  EXPECT_EQ(p.polilineas, 10);
  EXPECT_EQ(p.centros.size(), 30u);
}

// Vertex by vertex: the first click creates the run, each next click appends, the right button
// takes the last one back, a double click adds its vertex and finishes.
TEST_F(TramosVentana, SeDibujaVerticeAVerticeYElBotonDerechoQuitaElUltimo) {
  v->PonUnidadesTramoNuevo(4);
  v->IniciaTramoProducto();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::TramoPrimerVertice);
  Clic(1, 1);
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::TramoSiguientes);
  ASSERT_EQ(TramosPlano().size(), 1u);
  const std::string t = TramosPlano()[0];
  Clic(5, 1);
  Clic(5, 4);
  EXPECT_EQ(Vertices(t).size(), 3u);
  ClicDerecho(6, 6);
  const std::vector<Punto> quedan = Vertices(t);
  ASSERT_EQ(quedan.size(), 2u);
  EXPECT_NEAR(quedan[1].x, Clicado(5, 1).x, 1e-9);
  EXPECT_EQ(v->ObtenPixelAncla().x, Px(5)) << "the next segment starts at the new last vertex";
  // The double click: press, release, double click, release.
  Raton(QEvent::MouseButtonPress, 7, 3, Qt::LeftButton, Qt::LeftButton);
  Raton(QEvent::MouseButtonRelease, 7, 3, Qt::LeftButton, Qt::NoButton);
  Raton(QEvent::MouseButtonDblClick, 7, 3, Qt::LeftButton, Qt::LeftButton);
  Raton(QEvent::MouseButtonRelease, 7, 3, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  const std::vector<Punto> hechos = Vertices(t);
  ASSERT_GE(hechos.size(), 3u);
  EXPECT_NEAR(hechos[2].x, Clicado(7, 3).x, 1e-9);
  EXPECT_EQ(ModuloDatosOLEDB->ObtenUnidadesTramo(t.c_str()), 4);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// A double click finishes the run with the vertex its first click placed, stored once: after two
// vertices the run keeps three, and a double click on the first vertex leaves a single vertex,
// which is no run (message 1140), where a repeated vertex would have made a run of zero length.
TEST_F(TramosVentana, UnDobleClicTerminaElTramoSinRepetirSuVertice) {
  struct Caso {
    const char *nombre;
    std::vector<Punto> clics; // before the double click
    Punto doble;
    size_t vertices; // 0: no run left
  };
  const std::vector<Caso> casos = {
      {"after two vertices", {{1, 1}, {5, 1}}, {5, 4}, 3},
      {"after one vertex", {{1, 1}}, {6, 2}, 2},
      {"on the first vertex", {}, {2, 2}, 0},
  };
  for (const Caso &c : casos) {
    for (const std::string &t : TramosPlano())
      ASSERT_EQ(BorraTramoProducto(Plan()->identificador, t.c_str()), 0);
    LimpiaCajasMostradas();
    v->PonUnidadesTramoNuevo(4);
    v->IniciaTramoProducto();
    for (const Punto &p : c.clics) Clic(p.x, p.y);
    Raton(QEvent::MouseButtonPress, c.doble.x, c.doble.y, Qt::LeftButton, Qt::LeftButton);
    Raton(QEvent::MouseButtonRelease, c.doble.x, c.doble.y, Qt::LeftButton, Qt::NoButton);
    Raton(QEvent::MouseButtonDblClick, c.doble.x, c.doble.y, Qt::LeftButton, Qt::LeftButton);
    Raton(QEvent::MouseButtonRelease, c.doble.x, c.doble.y, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo) << c.nombre;
    const std::vector<std::string> tramos = TramosPlano();
    if (c.vertices == 0) {
      EXPECT_TRUE(tramos.empty()) << c.nombre;
      ASSERT_EQ(ObtenCajasMostradas().size(), 1u) << c.nombre;
      EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1140)) << c.nombre;
      continue;
    }
    ASSERT_EQ(tramos.size(), 1u) << c.nombre;
    const std::vector<Punto> hechos = Vertices(tramos[0]);
    ASSERT_EQ(hechos.size(), c.vertices) << c.nombre;
    EXPECT_NEAR(hechos.back().x, Clicado(c.doble.x, c.doble.y).x, 1e-9) << c.nombre;
    EXPECT_NEAR(hechos.back().y, Clicado(c.doble.x, c.doble.y).y, 1e-9) << c.nombre;
    for (size_t i = 1; i < hechos.size(); ++i)
      EXPECT_FALSE(hechos[i].x == hechos[i - 1].x && hechos[i].y == hechos[i - 1].y)
          << c.nombre << ": vertex " << i << " repeats the one before";
    EXPECT_TRUE(ObtenCajasMostradas().empty()) << c.nombre;
  }
}

// The right button after the first vertex deletes the run and waits for a first vertex again;
// ending with a single vertex says so and deletes the run.
TEST_F(TramosVentana, SinDosVerticesNoQuedaTramo) {
  v->IniciaTramoProducto();
  Clic(1, 1);
  ClicDerecho(2, 2);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::TramoPrimerVertice);
  EXPECT_TRUE(TramosPlano().empty());
  Clic(1, 1);
  ASSERT_EQ(TramosPlano().size(), 1u);
  v->TerminaTramoProducto();
  EXPECT_TRUE(TramosPlano().empty());
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, TextoCadena(1140));
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
}

// A vertex the database refuses is reported and neither stored nor taken as the next anchor.
TEST_F(TramosVentana, UnVerticeQueLaBaseRechazaSeAvisaYNoSeDibuja) {
  v->IniciaTramoProducto();
  Clic(1, 1);
  const std::string t = TramosPlano()[0];
  Clic(4, 1);
  PonFalloBaseDatos(1);
  Clic(4, 6);
  EXPECT_TRUE(FalloBaseDatosProducido());
  PonFalloBaseDatos(0);
  EXPECT_EQ(Vertices(t).size(), 2u);
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(v->ObtenPixelAncla().y, Py(1)) << "the anchor stays on the last stored vertex";
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::TramoSiguientes);
}

// The copy's first vertex lands exactly on the press point; the copy alone is selected.
TEST_F(TramosVentana, DuplicarPoneElPrimerVerticeDeLaCopiaEnLaPulsacion) {
  const std::string t = Tramo({{1, 1}, {3, 2}, {4, 4}}, 3);
  ASSERT_EQ(AlternaSeleccionTramoProducto(t.c_str()), 1);
  v->IniciaDuplicacionTramo();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::DuplicandoTramo);
  Raton(QEvent::MouseMove, 5, 5, Qt::NoButton, Qt::NoButton);
  const Pasada fantasma = Pinta();
  EXPECT_EQ(fantasma.polilineas, 2) << "the run and its ghost";
  Clic(6, 3);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  const std::vector<std::string> tramos = TramosPlano();
  ASSERT_EQ(tramos.size(), 2u);
  const std::string copia = tramos[0] == t ? tramos[1] : tramos[0];
  const std::vector<Punto> c = Vertices(copia);
  ASSERT_EQ(c.size(), 3u);
  const Punto pulsado{PasaXPantallaAPlano(Plan(), Px(6)), PasaYPantallaAPlano(Plan(), Py(3))};
  EXPECT_NEAR(c[0].x, pulsado.x, 1e-9);
  EXPECT_NEAR(c[0].y, pulsado.y, 1e-9);
  EXPECT_NEAR(c[2].x - c[0].x, 3.0, 1e-9);
  EXPECT_NEAR(c[2].y - c[0].y, 3.0, 1e-9);
  EXPECT_TRUE(EsTramoProductoSeleccionado(copia.c_str()));
  EXPECT_FALSE(EsTramoProductoSeleccionado(t.c_str()));
  EXPECT_EQ(Vertices(t).size(), 3u);
}

// Editing: a vertex dragged, one added where the menu opened, one deleted, the database following;
// the selected vertex's marker is filled, the others outlined.
TEST_F(TramosVentana, EdicionDeLaGeometriaConLaBaseDeDatosAlDia) {
  const std::string t = Tramo({{1, 1}, {5, 1}, {5, 5}}, 3);
  ASSERT_EQ(AlternaSeleccionTramoProducto(t.c_str()), 1);
  v->IniciaEdicionFormaTramo();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::EdicionTramo);
  Raton(QEvent::MouseButtonPress, 5, 1, Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::ArrastreVerticeTramo);
  Raton(QEvent::MouseMove, 6, 2, Qt::NoButton, Qt::LeftButton);
  Raton(QEvent::MouseButtonRelease, 7, 2, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::EdicionTramo);
  std::vector<Punto> w = Vertices(t);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_NEAR(w[1].x, Clicado(7, 2).x, 1e-9);
  EXPECT_NEAR(w[1].y, Clicado(7, 2).y, 1e-9);

  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  v->DibujaTramoEnEdicion(dc, ColorSeleccion, R2_XORPEN);
  int rellenos = 0, lados = 0, discos = 0;
  for (const LlamadaDibujo &l : registro.Llamadas()) {
    if (l.operacion == "Elipse") ++discos;
    if (l.operacion == "Rectangulo") ++rellenos;
    if (l.operacion == "Linea") ++lados;
    if (l.operacion == "Rectangulo" || l.operacion == "Linea") {
      EXPECT_EQ(l.estado.modoMezcla, R2_XORPEN);
    }
  }
  EXPECT_EQ(discos, 0) << "no units while editing";
  EXPECT_EQ(rellenos, 1) << "the selected vertex";
  EXPECT_EQ(lados, 2 * 4) << "the two other vertices outlined";

  v->AnnadeVerticeTramoEnPixel(POINT{Px(3), Py(1)});
  w = Vertices(t);
  ASSERT_EQ(w.size(), 4u);
  // At the foot of the perpendicular on the first segment, between its ends.
  const double cruz = (w[2].x - w[0].x) * (w[1].y - w[0].y) - (w[2].y - w[0].y) * (w[1].x - w[0].x);
  EXPECT_NEAR(cruz, 0.0, 1e-6);
  EXPECT_GT(w[1].x, w[0].x);
  EXPECT_LT(w[1].x, w[2].x);
  QTest::keyClick(v, Qt::Key_Delete);
  EXPECT_EQ(Vertices(t).size(), 3u);
  ClicDerecho(9, 9);
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
  EXPECT_EQ(ObtenNumVerticesTramoProductoEnEdicion(), 0);
}

// The Insert key while a run's shape is edited adds a vertex where the cursor is, as the edit
// menu's "add point" does, only when the cursor is over the run being edited.
TEST_F(TramosVentana, LaTeclaInsertarAnnadeUnVerticeBajoElCursor) {
  const std::string t = Tramo({{1, 1}, {5, 1}, {5, 5}}, 3);
  const std::string otro = Tramo({{1, 7}, {7, 7}}, 2);
  ASSERT_EQ(AlternaSeleccionTramoProducto(t.c_str()), 1);
  v->IniciaEdicionFormaTramo();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::EdicionTramo);
  const struct {
    const char *nombre;
    double x, y;
    size_t vertices;
  } casos[] = {
      {"off any run", 3, 4, 3},
      {"over another run", 4, 7, 3},
      {"over the run being edited", 3, 1, 4},
  };
  for (const auto &c : casos) {
    QCursor::setPos(v->mapToGlobal(QPoint(Px(c.x), Py(c.y))));
    QTest::keyClick(v, Qt::Key_Insert);
    EXPECT_EQ(Vertices(t).size(), c.vertices) << c.nombre;
    EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::EdicionTramo) << c.nombre;
  }
  const std::vector<Punto> w = Vertices(t);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_NEAR(w[1].x, Clicado(3, 1).x, 0.05) << "between the first two vertices, under the cursor";
  EXPECT_NEAR(w[1].y, 1.0, 0.05);
  EXPECT_EQ(Vertices(otro).size(), 2u);
}

// ---------------------------------------------------------------- popup menus

class MenusVentana : public TramosVentana {
protected:
  void SetUp() override {
    TramosVentana::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        InsertaProductosPrueba("('SOLO', 'K2', 1, 0), ('NOCALC', 'K3', 3, 0), ('CENTRAL', 'K5', 5, 0), "
                               "('RARO', 'K6', 2, 0)"));
  }
  // A product placed through the window at a plan point, the selection emptied.
  ProductoColocado *Coloca(const char *nombre, const char *codigo, double x, double y) {
    ProductoColocado *c = ColocaProducto(nombre, codigo, x, y);
    v->VaciaSeleccion();
    return c;
  }
  // The menu a right press at the plan point shows (closed again at once), or null.
  QMenu *Menu(double x, double y) {
    Raton(QEvent::MouseButtonPress, x, y, Qt::RightButton, Qt::RightButton);
    QMenu *m = v->ObtenMenuMostrado();
    if (m) m->hide();
    return m;
  }
};

TEST_F(MenusVentana, CadaClaseTieneSuMenuSoloSiEsLaUnicaSeleccion) {
  struct Caso {
    const char *nombre, *codigo;
    QMenu *TFormVenProductos::*menu;
  };
  const Caso casos[] = {
      {"LUZ", "K1", &TFormVenProductos::menLumCalc},
      {"SOLO", "K2", &TFormVenProductos::menuSoloUbicable},
      {"NOCALC", "K3", &TFormVenProductos::menuLumNOCalc},
      {"BALIZA", "K4", &TFormVenProductos::menuBaliza},
      {"CENTRAL", "K5", &TFormVenProductos::menuLumCentralizable},
      {"RARO", "K6", &TFormVenProductos::menuDpDesconocido},
  };
  double x = 1;
  for (const Caso &c : casos) {
    ProductoColocado *p = Coloca(c.nombre, c.codigo, x, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Menu(x, 2), nullptr) << c.nombre << ": not selected, no menu";
    Clic(x, 2);
    ASSERT_EQ(v->ObtenProductoActual(), p) << c.nombre;
    EXPECT_EQ(Menu(x, 2), v->*(c.menu)) << c.nombre;
    x += 1.2;
  }
  // Two selected: no menu for either.
  Clic(1, 2);
  QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, QPoint(Px(2.2), Py(2)));
  ASSERT_EQ(v->CuentaElementosSeleccionados(), 2);
  EXPECT_EQ(Menu(1, 2), nullptr);
  // One selected, the press on another: no menu.
  Clic(1, 2);
  EXPECT_EQ(Menu(2.2, 2), nullptr);
}

TEST_F(MenusVentana, LasMarcasDelMenuSiguenElMontajeYLaCentralizacion) {
  ProductoColocado *luz = Coloca("LUZ", "K1", 2, 2);
  ProductoColocado *central = Coloca("CENTRAL", "K5", 5, 5);
  struct Caso {
    double alfa;
    bool techo, pared;
  };
  const Caso casos[] = {{0.0, true, false},
                        {AlfaPared, false, true},
                        {PI_MEDIOS + 0.05 * PI / 180.0, false, true},
                        {PI_MEDIOS + 0.2 * PI / 180.0, false, false},
                        {0.3, false, false}};
  for (const Caso &c : casos) {
    luz->alfa = c.alfa;
    Clic(2, 2);
    ASSERT_EQ(Menu(2, 2), v->menLumCalc) << c.alfa;
    EXPECT_EQ(v->menLumCalcTecho->isChecked(), c.techo) << c.alfa;
    EXPECT_EQ(v->menuLumCalcPared->isChecked(), c.pared) << c.alfa;
  }
  for (uint16_t conectada : {0, 1}) {
    central->centralizada = conectada;
    Clic(5, 5);
    ASSERT_EQ(Menu(5, 5), v->menuLumCentralizable);
    EXPECT_EQ(v->menuLumCentralizableConectada->isChecked(), conectada != 0);
  }
  // The coverage item follows the palette's box: shown coverage offers to hide it.
  bool visible = true;
  TFormVenProductos::AccionesPaletaProductos acciones;
  acciones.coberturaActiva = [] { return true; };
  acciones.coberturaVisible = [&visible] { return visible; };
  acciones.ponCoberturaVisible = [&visible](bool b) { visible = b; };
  v->PonAccionesPaleta(acciones);
  ASSERT_EQ(Menu(5, 5), v->menuLumCentralizable);
  EXPECT_EQ(v->menuLumCentralizableCoberGraf->text().toStdString(), TextoCadena(1135));
  v->menuLumCentralizableCoberGraf->trigger();
  EXPECT_FALSE(visible);
  ASSERT_EQ(Menu(5, 5), v->menuLumCentralizable);
  EXPECT_EQ(v->menuLumCentralizableCoberGraf->text().toStdString(), TextoCadena(1134));
}

TEST_F(MenusVentana, MenusDelTramoYDeSuEdicion) {
  ProductoColocado *luz = Coloca("LUZ", "K1", 7, 7);
  ASSERT_NE(luz, nullptr);
  const std::string t = Tramo({{1, 1}, {5, 1}, {5, 5}}, 3);
  EXPECT_EQ(Menu(3, 1), nullptr) << "not selected";
  Clic(3, 1);
  ASSERT_TRUE(EsTramoProductoSeleccionado(t.c_str()));
  EXPECT_EQ(Menu(3, 1), v->menuTramo);
  // A product the single selection: no run menu.
  Clic(7, 7);
  EXPECT_EQ(Menu(3, 1), nullptr);
  Clic(3, 1);
  ASSERT_EQ(Menu(3, 1), v->menuTramo);
  v->menuTramoEditarForma->trigger();
  ASSERT_EQ(v->ObtenEstado(), EstadoVenProductos::EdicionTramo);
  ASSERT_EQ(Menu(5, 1), v->menuTramoEdi);
  EXPECT_TRUE(v->menuTramoEdiBorrarPto->isEnabled()) << "a vertex under the press";
  ASSERT_EQ(Menu(3, 1), v->menuTramoEdi);
  EXPECT_FALSE(v->menuTramoEdiBorrarPto->isEnabled());
  v->menuTramoEdiAnadirPto->trigger();
  EXPECT_EQ(Vertices(t).size(), 4u);
  v->menuTramoEdiTerminar->trigger();
  EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
}

// ---------------------------------------------------------------- emission vectors

struct CasoFlecha {
  const char *nombre;
  double candelas, angulo;
  int32_t largo; // pixels; -1: the pixel length of 10 m
  bool cortada;
};

TEST_F(TramosVentana, LargoDeLasFlechasDeEmision) {
  AjustaVistaPrueba();
  const int32_t diezMetros = Px(10) - Px(0);
  const CasoFlecha casos[] = {
      {"200 cd at pi/2: 10 m", 200, PI_MEDIOS, -1, false},
      {"100 cd head-on: 10 m", 100, 0.0, -1, false},
      {"weak: the minimum", 1, 0.0, 15, false},
      {"no photometry: the minimum", -0.001, 0.0, 15, false},
      {"2000 cd: cut at 500 px", 2000, 0.0, 500, true},
  };
  for (const CasoFlecha &c : casos) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    const int32_t n = TFormVenProductos::DibujaFlechaEmision(dc, Plan(), Punto{1, 5}, Punto{1, 0}, c.candelas,
                                                             c.angulo, 15, 500, 0x02FFFF80, R2_COPYPEN);
    EXPECT_EQ(n, c.largo < 0 ? diezMetros : c.largo) << c.nombre;
    int lineas = 0, puntos = 0;
    int32_t fin = 0;
    for (const LlamadaDibujo &l : registro.Llamadas()) {
      if (l.operacion == "Linea") {
        ++lineas;
        fin = std::max(fin, l.puntos[1].x);
      }
      if (l.operacion == "Elipse") ++puntos;
    }
    EXPECT_EQ(lineas, c.cortada ? 2 : 1) << c.nombre;
    EXPECT_EQ(puntos, c.cortada ? 3 : 0) << c.nombre;
    EXPECT_NEAR(fin - Px(1), n, 1) << c.nombre;
  }
}

// A ceiling luminaire: no arrow for face 1, seen head-on; the four side faces point outward.
TEST_F(TramosVentana, LuminariaDeTechoSinFlechaDeFrente) {
  AjustaVistaPrueba();
  ProductoColocado *p = CreaProductoColocado();
  p->referencia = "LUZ";
  p->codigoReferencia = "K1";
  p->x = 5;
  p->y = 5;
  p->carasPosibles = 1 | 2 | 4 | 8 | 16;
  ListaAnnade(Plan()->productos, p);
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  v->DibujaCoberturaProducto(dc, p, 0x02FFFF80, R2_COPYPEN, false);
  int cabezas = 0;
  for (const LlamadaDibujo &l : registro.Llamadas()) {
    if (l.operacion != "Polilinea") continue;
    ++cabezas;
    const POINT punta = l.puntos[1];
    const double d = std::hypot(punta.x - Px(5), punta.y - Py(5));
    EXPECT_GT(d, 15.0) << "outward, at least the minimum length";
  }
  EXPECT_EQ(cabezas, 4);
}

// ---------------------------------------------------------------- coverage display

struct CasoCobertura {
  const char *nombre;
  double lp, lr, gamma;
  int regiones;
  COLORREF primera;
  std::vector<std::string> textos;
  uint32_t alineacion;
};

TEST_F(TramosVentana, ElipsesDeCoberturaConSusTextosPorCuadrante) {
  AjustaVistaPrueba();
  const std::string m2 = "\xC2\xB2";
  const int32_t dosMetros = Px(2) - Px(0);
  const CasoCobertura casos[] = {
      {"open areas lower: amber first, both texts",
       0.5,
       1.0,
       0.0,
       2,
       0x0232C8FA,
       {"0.50 lx.", "(6.28 m" + m2 + ")", "1.00 lx.", "(1.57 m" + m2 + ")"},
       TA_RIGHT | TA_TOP},
      {"routes lower: the open-area ellipse dark",
       2.0,
       1.0,
       0.0,
       2,
       0x02321414,
       {"1.00 lx.", "(1.57 m" + m2 + ")", "2.00 lx.", "(6.28 m" + m2 + ")"},
       TA_RIGHT | TA_TOP},
      {"same requirement: one ellipse",
       1.0,
       1.0,
       0.0,
       1,
       0x0232C8FA,
       {"1.00 lx.", "(1.57 m" + m2 + ")", "1.00 lx.", "(6.28 m" + m2 + ")"},
       TA_RIGHT | TA_TOP},
      {"no objective value; third quadrant",
       -1.0,
       1.0,
       4.0,
       2,
       0x0232C8FA,
       {"-- lx.", "(6.28 m" + m2 + ")", "1.00 lx.", "(1.57 m" + m2 + ")"},
       TA_LEFT | TA_BOTTOM},
  };
  for (const CasoCobertura &c : casos) {
    ObjetivoIluminacion *o = ObtenObjetivoPlanoActual();
    ASSERT_NE(o, nullptr);
    o->iluminanciaPlano = c.lp;
    o->minimoRecorridos = c.lr;
    v->PonElipsesCobertura(std::make_unique<ElipseCobertura>(0, 0, 2, 2, 1, 1),
                           std::make_unique<ElipseCobertura>(0, 0, 1, 1, 0.5, 0.5));
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    v->DibujaDistanciasCobertura(dc, R2_COPYPEN, 100, 100, c.gamma);
    int regiones = 0;
    COLORREF primera = 0;
    std::vector<std::string> textos;
    std::vector<POINT> posiciones;
    uint32_t alineacion = 0;
    for (const LlamadaDibujo &l : registro.Llamadas()) {
      if (l.operacion == "RellenaRegion") {
        if (regiones++ == 0) primera = l.brocha.color;
      }
      if (l.operacion == "Texto") {
        textos.push_back(l.texto);
        posiciones.push_back(l.puntos[0]);
        alineacion = l.estado.alineacionTexto;
      }
    }
    EXPECT_EQ(regiones, c.regiones) << c.nombre;
    EXPECT_EQ(primera & 0xFFFFFF, c.primera & 0xFFFFFF) << c.nombre;
    EXPECT_EQ(textos, c.textos) << c.nombre;
    EXPECT_EQ(alineacion, c.alineacion) << c.nombre;
    if (c.gamma == 0.0 && c.lp < c.lr && posiciones.size() == 4) {
      // The lower requirement's texts at its full semi-axis point, the other's at half of it.
      EXPECT_EQ(posiciones[0].x, 100 + dosMetros) << c.nombre;
      EXPECT_EQ(posiciones[0].y, 100);
      EXPECT_EQ(posiciones[1].y, 115) << "the second line 15 px below";
      EXPECT_EQ(posiciones[2].x, 100 + (Px(0.5) - Px(0))) << c.nombre;
    }
  }
}

} // namespace
