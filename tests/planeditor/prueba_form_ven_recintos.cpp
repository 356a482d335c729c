// The areas window's painting: geometry in its editing colours, point objects, the grid, the
// origin cross, the selection, the prompt, the plan-name caption and the tool's XOR feedback.
#include "plano_editor_prueba.h"

#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_dibujo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/proyecto.h"
#include "core/puntos_plano.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/colores_editor.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "core/primitivas_rop.h"
#include "platform/destino_registro.h"

#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

// Fixture that paints the areas window into a recorder instead of a screen. SetUp installs
// callbacks that feed the window its switches and catch its prompt and title. Tests then build
// plan elements, call Pinta and inspect the recorded calls by operation and colour.
class VenRecintos : public PlanoEditorPrueba {
protected:
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    // The callbacks capture this and read the fields when called, so a test can change verReticula
    // or verPlantilla between paints without installing the services again.
    ServiciosEditorPlano s;
    s.hayBarraEstado = [] { return true; };
    s.ponTextoBarraEstado = [this](const std::string &t, int32_t panel) {
      // Only text for panel 5 reaches indicacion; text for other panels is dropped, so it cannot
      // overwrite the prompt under test.
      if (panel == 5) indicacion = t;
    };
    // The marker differs from an empty string, so a test expecting "" passes only if the window
    // wrote empty text, not if it cleared the bar.
    s.borraBarraEstado = [this] { indicacion = "(vacío)"; };
    s.obtenVerReticula = [this] { return verReticula; };
    s.obtenVerPlantillaDXF = [this] { return verPlantilla; };
    s.ponNombrePlano = [this](const std::string &t) { titulo = t; };
    PonServiciosEditorPlano(s);
    ventana = std::make_unique<TFormVenRecintos>(nullptr);
    // With 400 of the 404 pixels across used for the view, the 20 m set below come out at 20
    // pixels per metre.
    ventana->resize(404, 204);
    PonVista(0, 10, 20, 0);
  }
  void TearDown() override {
    // The window goes before the base class tears down its part, the reverse of the order in
    // SetUp.
    ventana.reset();
    PlanoEditorPrueba::TearDown();
  }
  void PonVista(double izquierda, double arriba, double derecha, double abajo) {
    // The view belongs to the plan, not the window, so the window must be told to update after
    // each change.
    PonVentanaVistaPlano(izquierda, arriba, derecha, abajo);
    ventana->ActualizaVista();
  }
  // An obstacle and a safety point selected, each as the only one of its kind.
  static void SeleccionaObstaculoYPunto() {
    // Selecting the point afterwards leaves the obstacle selected, since each kind keeps its own
    // selection.
    SeleccionaSoloRecinto(AnnadeRectangulo(RECINTO_OBSTACULO, 1, 1, 4, 4));
    SeleccionaSoloPunto(AnnadePunto(PUNTO_SEGURIDAD, 5, 5));
  }
  // Those two and an exit of the kind at (6, 6), added to the plan and to the selected exits (null
  // when the plan refuses it).
  static Salida *SeleccionaObstaculoPuntoYSalida(int16_t tipoSalida) {
    SeleccionaObstaculoYPunto();
    Salida *salida = CreaSalida(tipoSalida, 6, 6);
    // A value-returning function cannot use ASSERT_EQ, so a refusal is recorded with EXPECT_EQ and
    // signalled by null. Callers must assert on the result before using it.
    const int insertada = InsertaSalidaPlanoActual(salida);
    EXPECT_EQ(insertada, 0) << "the exit added to the plan";
    if (insertada != 0) return nullptr;
    AlternaSeleccionSalida(salida);
    return salida;
  }
  // Paints the whole window and returns the drawing calls in order. Painting also refreshes
  // indicacion and titulo, which is why some tests call it and ignore the result.
  std::vector<LlamadaDibujo> Pinta() {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    ventana->DibujaVentana(dc, RECT{0, 0, 404, 204});
    return registro.Llamadas();
  }
  // Full-height grey lines: the vertical grid lines, by pixel column.
  static std::vector<int32_t> ColumnasReticula(const std::vector<LlamadaDibujo> &llamadas) {
    // Columns keep drawing order, so front() is the first line drawn. The end points are matched
    // as top then bottom; a line recorded from bottom to top would not count.
    std::vector<int32_t> v;
    for (const LlamadaDibujo &l : llamadas)
      if (l.operacion == "Linea" && l.estado.pluma.color == ColorGris && l.puntos[0].y == 0 &&
          l.puntos[1].y == 204)
        v.push_back(l.puntos[0].x);
    return v;
  }

  // Rebuilt for each test by SetUp; a test may also replace it to examine a freshly constructed
  // window.
  std::unique_ptr<TFormVenRecintos> ventana;
  std::string indicacion, titulo;
  uint32_t verReticula = 0, verPlantilla = 0;
};

} // namespace

TEST_F(VenRecintos, PlanoSinElementosConPuntosCruzIndicacionYTitulo) {
  ObtenProyecto()->nombre = "Hospital";
  Plan()->nombre = "Planta 1";
  AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  ventana->PonEstado(EstadoVenRecintos::NuevoOrigen);
  const auto llamadas = Pinta();
  int cruz = 0, simbolos = 0;
  for (const LlamadaDibujo &l : llamadas) {
    // The comparison adds 0 or 1. The cross is expected as two separate white lines.
    cruz += l.operacion == "Linea" && l.estado.pluma.color == ColorBlanco;
    simbolos += l.operacion == "RellenaRegion" && l.brocha.color == ColorRojo;
  }
  EXPECT_EQ(cruz, 2) << "the origin cross";
  EXPECT_EQ(simbolos, 1) << "the point object";
  EXPECT_EQ(indicacion, TextoCadena(44));
  EXPECT_EQ(titulo, "Hospital : ") << "no plan loaded from a file yet";
  // The title leaves out the plan's name until this flag is set, although the name was already
  // there for the first paint.
  Plan()->cargado = 1;
  Pinta();
  EXPECT_EQ(titulo, "Hospital : Planta 1");
}

TEST_F(VenRecintos, ReticulaDesdeElMultiploDelPaso) {
  verReticula = 1;
  struct Caso {
    // The first line is the left edge divided by the step, truncated towards zero. For 17.6 that
    // is 1, so 10 m, left of the view; for -27.6 it is -2, so -20 m, inside it.
    double izquierda;
    double primera; // the first vertical line, possibly off the left edge
  };
  // 40 m over 400 pixels: a 10 m step.
  for (const Caso c : {Caso{-7.4, 0.0}, Caso{17.6, 10.0}, Caso{-27.6, -20.0}}) {
    PonVista(c.izquierda, 20, c.izquierda + 40, 0);
    ASSERT_DOUBLE_EQ(ventana->ObtenPasoReticula(), 10.0);
    const std::vector<int32_t> columnas = ColumnasReticula(Pinta());
    ASSERT_FALSE(columnas.empty());
    EXPECT_EQ(columnas.front(), Px(c.primera)) << c.izquierda;
    // At 40 m over 400 pixels, 10 m is 100 pixels, measured through Px so that rounding matches
    // the window's.
    EXPECT_EQ(columnas[1] - columnas[0], Px(10) - Px(0));
  }
  verReticula = 0;
  EXPECT_TRUE(ColumnasReticula(Pinta()).empty()) << "the grid switched off";
  verReticula = 1;
  // 4000 m over 400 pixels is 0.1 pixels per metre, so the lines would be too dense and none is
  // drawn even with the grid on.
  PonVista(0, 2000, 4000, 0); // 25 m would span about 2 pixels
  EXPECT_TRUE(ColumnasReticula(Pinta()).empty());
}

TEST_F(VenRecintos, PuntoSeleccionadoMuestraSuValor) {
  PuntoSeguridad *a = AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  AnnadePunto(PUNTO_SEGURIDAD, 8, 5)->iluminanciaCalculada = 3.0;
  a->iluminanciaCalculada = 1.25;
  VaciaSeleccionPuntos();
  SeleccionaSoloPunto(a);
  std::vector<std::string> textos;
  for (const LlamadaDibujo &l : Pinta())
    if (l.operacion == "Texto") textos.push_back(l.texto);
  // The whole list is compared, so order matters and the unselected point's 3.0 must not appear.
  EXPECT_EQ(textos, (std::vector<std::string>{" ", "1.25", " "}));
}

TEST_F(VenRecintos, PlantillaDXFSoloConSuIndicador) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 4, 4);
  AnnadeRecinto(RECINTO_DIBUJO_DXF, {{5, 5}, {9, 9}}, false);
  // Paints afresh on each call, so it sees the current value of verPlantilla. The area's outline
  // is not grey and does not count.
  auto grises = [&] {
    int n = 0;
    for (const LlamadaDibujo &l : Pinta())
      n += l.operacion == "Polilinea" && l.estado.pluma.color == ColorGris;
    return n;
  };
  EXPECT_EQ(grises(), 0);
  verPlantilla = 1;
  EXPECT_EQ(grises(), 1);
}

TEST_F(VenRecintos, SeleccionEnColorDeSeleccionYCuentaEnLaIndicacion) {
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 1, 1, 4, 4);
  SeleccionaSoloRecinto(r);
  int seleccionados = 0;
  for (const LlamadaDibujo &l : Pinta())
    seleccionados += l.operacion == "Polilinea" && l.estado.pluma.color == ColorSeleccion;
  EXPECT_EQ(seleccionados, 1);
  EXPECT_EQ(indicacion, "Número de elementos seleccionados : 1");
  LimpiaSeleccion();
  // Clearing the selection is followed by a repaint because the prompt is checked as painting
  // leaves it.
  Pinta();
  EXPECT_EQ(indicacion, "") << "nothing selected: an empty prompt";
}

TEST_F(VenRecintos, RealimentacionDelRectanguloEnXORSeBorraAlRedibujar) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 9, 9);
  // One bitmap holds the plan without the rubber band, the other the plan with it, so any pixel
  // difference comes from the feedback.
  MapaBits sin(404, 204), con(404, 204);
  ventana->DibujaVentana(sin.Contexto(), RECT{0, 0, 404, 204});
  ventana->PonEstado(EstadoVenRecintos::RectanguloOpuesto, Punto{2, 8});
  ventana->DibujaVentana(con.Contexto(), RECT{0, 0, 404, 204});
  // The band ends at the window's own pointer position; erasing needs exactly the same corners.
  const POINT puntero = ventana->ObtenPunteroPixel();
  auto iguales = [&] {
    for (int y = 0; y < 204; ++y)
      for (int x = 0; x < 404; ++x)
        if (sin.LeePixel(x, y) != con.LeePixel(x, y)) return false;
    return true;
  };
  EXPECT_FALSE(iguales()) << "the rubber band from (2, 8) to the pointer";
  // The tool draws the same outline again to erase it before it moves on.
  DibujaRectanguloROP(con.Contexto(), Px(2), Py(8), puntero.x, puntero.y, ColorGris, R2_XORPEN);
  // XOR with the same colour twice restores each pixel, since p ^ c ^ c is p. A corner off by one
  // pixel would leave traces and fail here.
  EXPECT_TRUE(iguales());
}

// The selections borrow the plan's records: a plan replaced while they still name its elements
// must not leave them pointing into freed memory for the next repaint to read.
TEST_F(VenRecintos, UnPlanoSustituidoNoDejaSeleccionesQueApuntenASusElementos) {
  Salida *salida = SeleccionaObstaculoPuntoYSalida(1);
  ASSERT_NE(salida, nullptr);
  PonSalidaActual(salida);
  // One element of each kind must be selected first, or the zero counts below would prove nothing.
  ASSERT_EQ(CuentaSeleccion() + CuentaPuntosSeleccionados() + CuentaSalidasSeleccionadas(), 3);

  ReiniciaPlanoActual();
  PonVista(0, 10, 20, 0);
  EXPECT_EQ(CuentaSeleccion(), 0);
  EXPECT_EQ(CuentaPuntosSeleccionados(), 0);
  EXPECT_EQ(CuentaSalidasSeleccionadas(), 0);
  // The pointer is now only an identity to compare; the test must not read through it after the
  // plan is replaced.
  EXPECT_FALSE(EsSalidaActual(salida));
  int seleccionados = 0;
  for (const LlamadaDibujo &l : Pinta())
    seleccionados += l.operacion == "Polilinea" && l.estado.pluma.color == ColorSeleccion;
  EXPECT_EQ(seleccionados, 0);
  EXPECT_EQ(indicacion, "");
}

TEST_F(VenRecintos, LaVentanaNuevaEmpiezaSinElementosNiPuntosSeleccionados) {
  SeleccionaObstaculoYPunto();
  // The new window is constructed before the assignment destroys the old one, so both exist
  // briefly.
  ventana = std::make_unique<TFormVenRecintos>(nullptr);
  EXPECT_EQ(ventana->ObtenEstado(), EstadoVenRecintos::Reposo);
  EXPECT_EQ(CuentaSeleccion(), 0);
  EXPECT_EQ(CuentaPuntosSeleccionados(), 0);
}

TEST_F(VenRecintos, ReiniciaHerramientaVuelveAReposoConTodoDeseleccionado) {
  Salida *salida = SeleccionaObstaculoPuntoYSalida(0);
  ASSERT_NE(salida, nullptr);
  // State, hint and selections are all set away from idle, so the checks after the reset show real
  // changes.
  ventana->PonEstado(EstadoVenRecintos::RectanguloOpuesto, Punto{1, 1});
  ventana->MuestraPista("pista");
  ASSERT_TRUE(ventana->HayPista());

  ventana->ReiniciaHerramienta();
  EXPECT_EQ(ventana->ObtenEstado(), EstadoVenRecintos::Reposo);
  EXPECT_EQ(CuentaSeleccion(), 0);
  EXPECT_EQ(CuentaPuntosSeleccionados(), 0);
  EXPECT_EQ(CuentaSalidasSeleccionadas(), 0);
  EXPECT_FALSE(ventana->HayPista());
  EXPECT_EQ(ventana->cursor().shape(), Qt::CrossCursor);
  Pinta();
  EXPECT_EQ(indicacion, "") << "idle with nothing selected: an empty prompt";
}

// The plan's stairs are painted: light blue when not selected, yellow once selected.
TEST_F(VenRecintos, EscalerasPintadasSegunSuSeleccion) {
  Plano *plano = Plan();
  plano->escaleras = CreaListaEscaleras();
  Escalera *e = CreaEscaleraActual();
  // The first side runs from (2, 2) to (6, 2), and the second is generated from a point 1.5 m off
  // it. Flights are rebuilt only once both sides exist.
  ASSERT_EQ(AnnadePuntoEscaleraActual({2, 2}, 1), PUNTO_ESCALERA_OK);
  ASSERT_EQ(AnnadePuntoEscaleraActual({6, 2}, 1), PUNTO_ESCALERA_OK);
  ASSERT_EQ(GeneraSegundoLadoEscalera(e, {3, 3.5}), SEGUNDO_LADO_OK);
  ASSERT_EQ(RehaceTramosEscalera(e), REHACE_TRAMOS_OK);
  // This drops the current-staircase reference, not the record: e is added to the plan's list next
  // and selected later.
  OlvidaEscaleraActual();
  ASSERT_EQ(AnnadeEscalera(plano->escaleras, e), LISTA_OK);
  auto cuenta = [](const std::vector<LlamadaDibujo> &llamadas, COLORREF color) {
    int n = 0;
    for (const LlamadaDibujo &l : llamadas)
      if (l.estado.pluma.color == color && (l.operacion == "Polilinea" || l.operacion == "Linea")) ++n;
    return n;
  };
  const auto normal = Pinta();
  EXPECT_GT(cuenta(normal, ColorEscaleraNormal), 0);
  ASSERT_EQ(CambiaSeleccionEscalera(e), 1);
  const auto seleccionada = Pinta();
  // Selection recolours the whole staircase; no line in the normal colour may remain beneath the
  // highlight.
  EXPECT_EQ(cuenta(seleccionada, ColorEscaleraNormal), 0);
  EXPECT_GT(cuenta(seleccionada, ColorEscaleraResaltada), 0);
}

// The signage plane of a category: the routes for EVAC, the point objects for FIRE, neither for
// another category or none; the obstacles in black always.
TEST_F(VenRecintos, PlanoDeSennalizacionPorCategoria) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 3, 3);
  AnnadeRecinto(RECINTO_RECORRIDO, {{1, 5}, {8, 5}}, false);
  AnnadePunto(PUNTO_SEGURIDAD, 5, 8);
  auto plano = [this](const char *categoria) {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    ventana->DibujaPlanoSennalizacion(dc, categoria, nullptr);
    int rutas = 0, puntos = 0, obstaculos = 0;
    for (const LlamadaDibujo &l : registro.Llamadas()) {
      if (l.estado.pluma.color == ColorRecorrido) ++rutas;
      if (l.operacion == "RellenaRegion" && l.color == 0x020000FF) ++puntos;
      if (l.operacion == "RellenaRegion" && l.color == ColorNegro) ++obstaculos;
    }
    // Counts are reduced to present or absent, so the test does not depend on how many calls draw
    // each kind.
    return std::vector<int>{rutas > 0, puntos > 0, obstaculos > 0};
  };
  EXPECT_EQ(plano("EVAC"), (std::vector<int>{1, 0, 1}));
  // The lower-case spelling shows that the category is matched without regard to case.
  EXPECT_EQ(plano("fire"), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(plano("INFOR"), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(plano(nullptr), (std::vector<int>{0, 0, 1}));
}
