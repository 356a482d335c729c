// The work area: its layout, the three modes with the tools form's checks, the status bar panels
// and the prompt as drawn, the delete command, the point and route starts, the display flags and
// the tables of upward calls it fills.
#include "comun/cajas_mostradas_prueba.h"
#include "plano_editor_prueba.h"

#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "core/carpetas_configuracion.h"
#include "core/escalera.h"
#include "core/escalera_edicion.h"
#include "core/lista.h"
#include "core/producto_colocado.h"
#include "core/fichero_plano.h"
#include "core/ini_programa.h"
#include "core/plano_actual.h"
#include "core/servicios_gestor_proyectos.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "database/exportador_prod.h"
#include "database/modulo_datos_oledb.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "core/colores_editor.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/form_ven_resultados.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"
#include "platform/destino_registro.h"
#include "platform/modulo_idioma.h"
#include "products_ui/form_distancias.h"
#include "planeditor/form_herramientas.h"
#include "interfaz/form_paleta_control.h"
#include "shell/funciones_interfaz.h"
#include "planeditor/ventana_activa_plano.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

// Each test runs on a real work area, built inside an 800 by 600 panel over the plan of the base
// fixture. Tests drive it through the form's own methods, through the tools form's tabs, or
// through the tables of calls that ConectaAreaTrabajo fills. Message boxes go to a hook that
// answers them at once, so a test reads afterwards which boxes appeared instead of waiting for a
// button.
class AreaTrabajo : public PlanoEditorPrueba {
protected:
  // The base fixture comes first because the lines after it already write to its plan. The hook is
  // in place before the form is built, so a box shown during construction would be answered too.
  void SetUp() override {
    PlanoEditorPrueba::SetUp();
    // The rows that tests insert into PRODUCTOSUTILIZADOS carry this same text in IdPlano; with
    // another identifier they would not belong to the current plan.
    std::strcpy(Plan()->identificador, "PLANO-DE-PRUEBA");
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    LimpiaCajasMostradas();
    // A nonzero respuesta is returned as the button pressed; zero gives the default button of the
    // box's type. The hook reads the field at the time of each box, so a test may change the
    // answer between two commands.
    PonGanchoCajaMensaje(
        [this](const CajaMensajeMostrada &c) { return respuesta ? respuesta : BotonPorDefectoCaja(c.tipo); });
    panel = std::make_unique<QWidget>();
    panel->resize(800, 600);
    trabajo = new TFormTrabajo(panel.get());
    panel->show();
    ConectaAreaTrabajo();
  }
  // The panel goes first, taking the form with it while the plan, the selections and the grids
  // still exist. The tables of calls are then emptied, and the database module and the base
  // fixture's data go last.
  void TearDown() override {
    panel.reset();
    PonServiciosEditorPlano({});
    PonFuncionesInterfazCalculo({});
    PonFuncionesInterfazDXF({});
    delete ExportadorActual;
    // The selections borrow objects of the plan, so they are emptied before the base fixture's
    // teardown.
    VaciaSeleccionPuntos();
    VaciaSeleccionSalidas();
    LimpiaSeleccion();
    LiberaRejillasCalculo();
    DestruyeModuloDatos();
    PlanoEditorPrueba::TearDown();
  }
  // A project database with the schema, empty: the plan has no placed product.
  void CreaBaseDatos() { ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(CarpetaPrueba() / "trabajo.mdb")); }
  // The plan without elements (and no selection borrowing from the old ones).
  void VaciaRecintos() {
    // The selection must be emptied before the list is destroyed, or it would keep pointers to
    // freed elements.
    LimpiaSeleccion();
    ListaDestruye(Plan()->recintos);
    Plan()->recintos = CreaListaRecintos();
  }
  // Returns the first column of the first row. A query without rows gives -999.0, a value no test
  // here expects, so a missing row fails the comparison instead of passing as zero. The project
  // database has to be open already, through CreaBaseDatos.
  double LeeDouble(const std::string &sql) {
    ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
    q.PonSQL(sql);
    q.Abre();
    return q.EsFin() ? -999.0 : q.CampoEn(0).ComoDouble();
  }
  // Creates the plan's list of exits on first use. The pointer returned is the one placed in the
  // list, so the caller can select that exit but must not free it.
  Salida *AnnadeSalida(double x, double y) {
    if (!Plan()->salidas) Plan()->salidas = CreaListaSalidas();
    Salida *s = CreaSalida(0, x, y);
    ListaAnnade(Plan()->salidas, s);
    return s;
  }
  // Calls the form directly and so skips the conditions that the tools form checks on a change of
  // tab: mode 3 is reached here even on a plan without areas or products. Any number other than 1
  // or 2 means results.
  void ActivaModo(int modo) {
    switch (modo) {
    case 1: trabajo->ActivaModoPlano(); break;
    case 2: trabajo->ActivaModoProductos(); break;
    default: trabajo->ActivaModoResultados(); break;
    }
  }
  TFormHerramientas &Herramientas() { return *trabajo->ObtenHerramientas(); }
  QImage ImagenBarra() { return trabajo->ObtenBarraEstado()->grab().toImage(); }

  std::unique_ptr<QWidget> panel;
  TFormTrabajo *trabajo = nullptr; // owned by the panel
  // Zero means the default button; tests set IDOK or IDCANCEL to choose another.
  int respuesta = 0;
};

// A work area whose plans are files of a project's working folder, with the program's tables of
// upward calls; the database's part of a change of plan stands in (nothing to rebuild or refresh).
class CambioDePlano : public AreaTrabajo {
protected:
  void SetUp() override {
    // A fatal failure inside the base SetUp would return from that function alone; this wrapper
    // stops the rest of the setup as well.
    ASSERT_NO_FATAL_FAILURE(AreaTrabajo::SetUp());
    (void)CreaCarpetaUsuario(); // one that cannot be made shows in the manager's own start
    CalculaCarpetaCompartida();
    CreaInisPrograma();
    ASSERT_EQ(IniciaGestorProyectos(), 0);
    InstalaFuncionesInterfaz();
    // The two database services are replaced by functions that return 0, while the preparation of
    // the calculation calls the real function, so a change of plan still goes through that step.
    ServiciosGestorProyectos s;
    s.regeneraBaseIntercambio = [] { return 0; };
    s.actualizaDatosReferenciasPlano = [](Plano *) { return 0; };
    s.preparaCalculoPlano = [] { (void)PreparaCalculoPlano(); };
    PonServiciosGestorProyectos(std::move(s));
  }
  // The current plan, with one calculation area of 3 × 3 m from (x0, x0), written as that file.
  void GuardaPlanoConArea(const char *fichero, double x0) {
    VaciaRecintos();
    AnnadeRectangulo(RECINTO_AREA, x0, x0, x0 + 3, x0 + 3);
    Plan()->nombreFichero = fichero;
    ASSERT_EQ(GuardaPlano(Plan(), std::filesystem::path(ObtenDirTrabajo()) / fichero), GUARDA_PLANO_OK);
  }
  // Converts plan coordinates with the view of the plan current at the time of the call, not at
  // the time the image was taken. An image of the earlier plan can be read after the change only
  // because both plans have the same view.
  static QRgb Pixel(const QImage &imagen, double x, double y) {
    return imagen.pixel(PasaXPlanoAPantalla(ObtenPlanoActual(), x),
                        PasaYPlanoAPantalla(ObtenPlanoActual(), y));
  }
};

// The low limit on blue keeps white and light grey from counting as yellow.
bool EsAmarillo(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) < 20; }
// The limit on red keeps white out, since its blue is high as well.
bool EsAzul(QRgb c) { return qBlue(c) > 150 && qRed(c) < 100; }

} // namespace

// ---------------------------------------------------------------- layout

TEST_F(AreaTrabajo, ColocaVentanasHerramientasBarraYNombreSegunElTamano) {
  EXPECT_EQ(FormTrabajo, trabajo);
  EXPECT_EQ(FormVenRecintos, trabajo->ObtenVentanaRecintos());
  EXPECT_EQ(FormVenProductos, trabajo->ObtenVentanaProductos());
  EXPECT_EQ(FormVenResultados, trabajo->ObtenVentanaResultados());
  EXPECT_EQ(FormPaletaResultados, trabajo->ObtenPaletaResultados());
  struct Caso {
    int ancho, alto;
  };
  // Only the panel is resized; the form has to follow it and lay out its children again. The sizes
  // go up and then down, so shrinking below the initial size is covered too.
  for (const Caso c : {Caso{800, 600}, Caso{1280, 760}, Caso{400, 300}}) {
    panel->resize(c.ancho, c.alto);
    const RECT r = trabajo->ObtenRectanguloColocacion();
    // For 800 by 600 this is left 0, top 20, right 665, bottom 579.
    EXPECT_EQ(r, (RECT{0, 20, c.ancho - 135, c.alto - 21})) << c.ancho;
    // QRect takes a width and a height where RECT has right and bottom, hence 41 here and 21
    // above: for a height of 600, 579 - 20 = 559 = 600 - 41.
    const QRect esperado(0, 20, c.ancho - 135, c.alto - 41);
    EXPECT_EQ(trabajo->ObtenVentanaRecintos()->geometry(), esperado);
    EXPECT_EQ(trabajo->ObtenVentanaProductos()->geometry(), esperado);
    EXPECT_EQ(trabajo->ObtenVentanaResultados()->geometry(), esperado);
    EXPECT_EQ(trabajo->ObtenBarraEstado()->geometry(), QRect(0, c.alto - 19, c.ancho - 5, 16));
    // The tools form takes a strip 130 pixels wide at the right edge. At 800 pixels it starts at
    // 670, which leaves 5 pixels between it and the plan windows ending at 665.
    EXPECT_EQ(Herramientas().geometry(), QRect(c.ancho - 130, 0, 130, c.alto - 16));
    // The palettes fill their pages, below the tab strip.
    for (TFormPaletaControl *p : {trabajo->ObtenPaletaEdicionPlano(), trabajo->ObtenPaletaProductos(),
                                  trabajo->ObtenPaletaResultados()}) {
      EXPECT_EQ(p->width(), 130);
      EXPECT_EQ(p->height(), c.alto - 16 - Herramientas().ObtenBarraPestanas()->height());
    }
  }
  RECT copia{};
  const RECT r = trabajo->ObtenRectanguloColocacion();
  // The function returns its destination, so both the pointer and the copied contents are checked.
  EXPECT_EQ(CopiaRectangulo(&copia, &r), &copia);
  EXPECT_EQ(copia, r);
  // The panel is the form's parent, so destroying it runs the form's destructor.
  panel.reset();
  EXPECT_EQ(FormTrabajo, nullptr) << "the destructor clears the program-wide references";
  EXPECT_EQ(FormVenRecintos, nullptr);
  EXPECT_EQ(FormVenResultados, nullptr);
  EXPECT_EQ(FormPalEdicionPlano, nullptr);
}

TEST_F(AreaTrabajo, NombreDelProyectoYDelPanelEnLaCabecera) {
  // The old form goes before the new one is built, because its destructor clears the program-wide
  // references that the new one sets.
  panel.reset();
  ObtenProyecto()->nombre = "Hospital";
  panel = std::make_unique<QWidget>();
  panel->setWindowTitle("PLANOS");
  trabajo = new TFormTrabajo(panel.get());
  // Checked before the tables are connected, so this heading comes from the construction itself:
  // project name, separator and the panel's window title.
  EXPECT_EQ(trabajo->ObtenNombrePlano(), "Hospital : PLANOS");
  ConectaAreaTrabajo();
  // This call reaches the form through the editor's table, which the line before has just filled
  // for the new form.
  PonNombrePlanoEditor("Hospital : Planta 1");
  EXPECT_EQ(trabajo->ObtenNombrePlano(), "Hospital : Planta 1");
}

// ---------------------------------------------------------------- modes

TEST_F(AreaTrabajo, EmpiezaEnModoPlanoConSuVentanaYSuPaleta) {
  EXPECT_EQ(trabajo->ObtenModo(), 1);
  EXPECT_EQ(trabajo->ObtenVentanaActiva(), trabajo->ObtenVentanaRecintos());
  EXPECT_EQ(trabajo->ObtenPaletaActiva(), trabajo->ObtenPaletaEdicionPlano());
  EXPECT_EQ(Herramientas().ObtenPestanaActiva(), TFormHerramientas::tbShPlano);
  EXPECT_FALSE(trabajo->ObtenVentanaRecintos()->isHidden());
  EXPECT_TRUE(trabajo->ObtenVentanaProductos()->isHidden());
  EXPECT_TRUE(trabajo->ObtenVentanaResultados()->isHidden());
  EXPECT_EQ(trabajo->ObtenVerReticula(), 0u);
  EXPECT_EQ(trabajo->ObtenVerPlantillaDXF(), 0u);
  EXPECT_EQ(trabajo->ObtenTomaFoco(), 1u);
  EXPECT_EQ(Herramientas().ObtenBarraPestanas()->tabText(0).toStdString(), TextoCadena(855));
  EXPECT_EQ(Herramientas().ObtenBarraPestanas()->tabText(1).toStdString(), TextoCadena(857));
  EXPECT_EQ(Herramientas().ObtenBarraPestanas()->tabText(2).toStdString(), TextoCadena(859));
  EXPECT_EQ(Herramientas().ObtenBarraPestanas()->tabToolTip(2).toStdString(), TextoCadena(860));
}

// Each mode shows exactly its window and its palette, on its tab.
TEST_F(AreaTrabajo, CadaModoMuestraSoloSuVentanaYSuPaleta) {
  struct Caso {
    int modo;
  };
  // Starting in plan mode, the sequence makes the changes 1 to 2, 2 to 3, 3 to 1 and 1 to 3, the
  // last one jumping over products mode. The plan has no elements, which direct activation does
  // not mind.
  for (const Caso c : {Caso{2}, Caso{3}, Caso{1}, Caso{3}}) {
    ActivaModo(c.modo);
    EXPECT_EQ(trabajo->ObtenModo(), c.modo);
    const std::vector<QWidget *> ventanas{trabajo->ObtenVentanaRecintos(), trabajo->ObtenVentanaProductos(),
                                          trabajo->ObtenVentanaResultados()};
    const std::vector<QWidget *> paletas{trabajo->ObtenPaletaEdicionPlano(), trabajo->ObtenPaletaProductos(),
                                         trabajo->ObtenPaletaResultados()};
    for (int i = 0; i < 3; ++i) {
      // Index i belongs to mode i + 1: in mode 2 only index 1 may be visible.
      EXPECT_EQ(ventanas[i]->isHidden(), i != c.modo - 1) << "mode " << c.modo << " window " << i;
      EXPECT_EQ(paletas[i]->isHidden(), i != c.modo - 1) << "mode " << c.modo << " palette " << i;
    }
    EXPECT_EQ(trabajo->ObtenVentanaActiva(), ventanas[c.modo - 1]);
    EXPECT_EQ(trabajo->ObtenPaletaActiva(), paletas[c.modo - 1]);
    EXPECT_EQ(Herramientas().ObtenPestanaActiva(), c.modo - 1);
  }
}

// Gives the window a tool in progress, the bar two texts and the palette a marked button, so each
// of the three resets has something to undo.
TEST_F(AreaTrabajo, CambiarDeModoVaciaLaBarraYDejaLaHerramientaEnReposo) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  trabajo->ObtenVentanaRecintos()->PonEstado(EstadoVenRecintos::NuevoOrigen);
  trabajo->PonTextoBarraEstado("x = 1.00", 0);
  trabajo->PonTextoBarraEstado("algo", 5);
  trabajo->ObtenPaletaEdicionPlano()->MarcaBoton(trabajo->ObtenPaletaEdicionPlano());
  // Plan mode is already active here. Choosing it again must still reset everything; a shortcut
  // for an unchanged mode would leave the tool running.
  trabajo->ActivaModoPlano();
  EXPECT_EQ(trabajo->ObtenVentanaRecintos()->ObtenEstado(), EstadoVenRecintos::Reposo);
  EXPECT_FALSE(trabajo->ObtenPaletaEdicionPlano()->HayBotonMarcado());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(trabajo->ObtenTextoBarraEstado(i), "") << i;
}

// Products mode returns the products window to idle, with nothing selected; results mode empties
// the products window's selection and the point objects', stairs' and exits'.
TEST_F(AreaTrabajo, ModoResultadosVaciaLasSeleccionesDePuntosYSalidas) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 2, 2);
  Salida *s = AnnadeSalida(1, 1);
  if (!Plan()->escaleras) Plan()->escaleras = CreaListaEscaleras();
  Escalera *e = CreaEscalera();
  ListaAnnade(Plan()->escaleras, e);
  if (!Plan()->productos) Plan()->productos = CreaListaProductosColocados();
  ProductoColocado *producto = CreaProductoColocado();
  ListaAnnade(Plan()->productos, producto);
  TFormVenProductos *v = trabajo->ObtenVentanaProductos();
  // Selects one object of each kind again for every round, because the mode change of the round
  // before has emptied the selections. The assertions prove there was something to empty.
  auto selecciona = [&] {
    SeleccionaSoloPunto(p);
    // The next call toggles, so an exit that was still selected would be deselected by it;
    // emptying first makes the result certain.
    VaciaSeleccionSalidas();
    AlternaSeleccionSalida(s);
    (void)VaciaSeleccionEscaleras();
    // The change reports 1 when the stair has become selected; the stairs were emptied just before
    // for the same reason as the exits.
    ASSERT_EQ(CambiaSeleccionEscalera(e), 1);
    ASSERT_EQ(v->AnnadeSeleccionProducto(producto), 1);
    ASSERT_EQ(CuentaPuntosSeleccionados(), 1);
    ASSERT_EQ(CuentaSalidasSeleccionadas(), 1);
  };
  for (int modo : {2, 3}) {
    SCOPED_TRACE(modo);
    ASSERT_NO_FATAL_FAILURE(selecciona());
    // A state other than idle, so that the check for idle in products mode shows a real change.
    v->PonEstado(EstadoVenProductos::SeleccionMultiple);
    ActivaModo(modo);
    EXPECT_EQ(CuentaPuntosSeleccionados(), 0);
    EXPECT_EQ(CuentaSalidasSeleccionadas(), 0);
    EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);
    EXPECT_EQ(v->CuentaElementosSeleccionados(), 0);
    // The return to idle is required of products mode; for results mode the test asks just for
    // empty selections.
    if (modo == 2) {
      EXPECT_EQ(v->ObtenEstado(), EstadoVenProductos::Reposo);
    }
  }
}

// Products mode is in the loop as well: each of the three modes must leave ExportadorActual null.
// A new exporter is needed per round because the change before has removed the last one.
TEST_F(AreaTrabajo, ModosPlanoYResultadosBorranLaExportacionPendiente) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  for (int modo : {1, 2, 3}) {
    ExportadorActual = new ExportadorProd(Plan(), nullptr, nullptr);
    ActivaModo(modo);
    EXPECT_EQ(ExportadorActual, nullptr);
  }
}

// An open coverage-distances dialog, shown without blocking as the products grid shows it, does
// not outlive a change of mode, whichever the mode it was opened in and the mode chosen.
TEST_F(AreaTrabajo, CambiarDeModoDestruyeElDialogoDeDistancias) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  // All nine pairs are tried, including those where the mode stays the same, since choosing the
  // current mode again must also close the dialog.
  for (int desde : {1, 2, 3}) {
    for (int hacia : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(desde) + " -> " + std::to_string(hacia));
      // The starting mode is set before the dialog is created; the other way round this change
      // would already destroy it.
      ActivaModo(desde);
      // QPointer becomes null when its object is destroyed, so the check below tells a destroyed
      // dialog from one that is merely hidden.
      QPointer<TFormDistancias> dialogo = ObtenFormDistancias("LUZ", nullptr);
      dialogo->show();
      ActivaModo(hacia);
      EXPECT_TRUE(dialogo.isNull());
      EXPECT_EQ(FormDistancias, nullptr);
      // Does nothing when the dialog is gone, as expected. After a failure it removes the dialog,
      // so the next pair does not start with an old one.
      delete dialogo.data();
    }
  }
  // Without a dialog the change goes on as ever.
  trabajo->ActivaModoProductos();
  EXPECT_EQ(FormDistancias, nullptr);
}

// Follows the tracer through modes 2, 3 and 1: the window being entered gets one and the window
// being left gives its own up, so plan mode ends with neither the products nor the results window
// holding one.
TEST_F(AreaTrabajo, ProductosYResultadosCreanElTrazadorYElCambioLoSuelta) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  trabajo->ActivaModoProductos();
  EXPECT_NE(trabajo->ObtenVentanaProductos()->ObtenTrazador(), nullptr);
  trabajo->ActivaModoResultados();
  EXPECT_EQ(trabajo->ObtenVentanaProductos()->ObtenTrazador(), nullptr);
  EXPECT_NE(trabajo->ObtenVentanaResultados()->ObtenTrazador(), nullptr);
  trabajo->ActivaModoPlano();
  EXPECT_EQ(trabajo->ObtenVentanaResultados()->ObtenTrazador(), nullptr);
}

// Another plan made current: no plan window keeps the raster of the plan that was current, so that
// the placement checks (and the calculation) read the new plan's; and the window, repainted,
// shows the new plan. Plan A has its area at the lower left, plan B at the upper right, both
// with the same view.
TEST_F(CambioDePlano, NingunaVentanaGuardaNadaDelPlanoAnterior) {
  trabajo->ActivaModoProductos(); // the view fitted to the products window, for both files
  ASSERT_NO_FATAL_FAILURE(GuardaPlanoConArea("01A.pln", 1));
  ASSERT_NO_FATAL_FAILURE(GuardaPlanoConArea("02B.pln", 6));
  ASSERT_EQ(CambiaPlanoActual("01A.pln"), CAMBIA_PLANO_OK);
  trabajo->ActivaModoProductos();
  const std::vector<TFormVenEdicion *> ventanas = {
      trabajo->ObtenVentanaRecintos(), trabajo->ObtenVentanaProductos(), trabajo->ObtenVentanaResultados()};
  // Gives every window a raster of plan A, the hidden ones too; otherwise the null checks after
  // the change could pass for windows that never had one. CreaTrazador returns 0 on success.
  for (TFormVenEdicion *v : ventanas) {
    if (!v->ObtenTrazador()) {
      ASSERT_EQ(v->CreaTrazador(), 0u);
    }
  }
  // Zero means that the point lies on a calculation area; (2.5, 2.5) is the centre of A's.
  ASSERT_EQ(EstadoFueraDeRecintos(2.5, 2.5), 0) << "on A's area";
  const QImage antes = trabajo->ObtenVentanaProductos()->grab().toImage();
  // The two colours have to differ, or the crossed comparisons at the end would hold whatever was
  // painted.
  ASSERT_NE(Pixel(antes, 2.5, 2.5), Pixel(antes, 7.5, 7.5)) << "A's area and the floorless background";

  ASSERT_EQ(CambiaPlanoActual("02B.pln"), CAMBIA_PLANO_OK);
  for (TFormVenEdicion *v : ventanas) EXPECT_EQ(v->ObtenTrazador(), nullptr);
  // The active tracer must be cleared along with the windows' own, since it would otherwise still
  // point to one of those released.
  EXPECT_EQ(ObtenTrazadorActivo(), nullptr);
  EXPECT_EQ(EstadoFueraDeRecintos(7.5, 7.5), 0) << "on B's area";
  EXPECT_NE(EstadoFueraDeRecintos(2.5, 2.5), 0) << "A's area is not in B";
  const QImage despues = trabajo->ObtenVentanaProductos()->grab().toImage();
  // The comparison is crossed: B's centre must look as A's centre did, and A's old centre must
  // look as the background did. An image left over from A would fail both.
  EXPECT_EQ(Pixel(despues, 7.5, 7.5), Pixel(antes, 2.5, 2.5)) << "B's area painted as A's was";
  EXPECT_EQ(Pixel(despues, 2.5, 2.5), Pixel(antes, 7.5, 7.5)) << "nothing left of A's area";
}

// The tools form's tab change checks the plan: (elements, placed product, tab) -> (mode, message).
TEST_F(AreaTrabajo, PestanasDeModoConSusCondiciones) {
  CreaBaseDatos();
  struct Caso {
    const char *nombre;
    bool area, pedestal, producto;
    int pestana;
    int modo;    // the mode and tab after the change
    int mensaje; // 0 none
  };
  // The two tabs ask for different things. Products needs a calculation area, so a pedestal alone
  // gives 853 and plan mode. Results is refused with 852 when there are no elements, but a
  // pedestal gets past that check; lacking a placed product, it then gives 854 and lands in
  // products mode, which the products tab itself would have refused.
  const Caso casos[] = {
      {"products without area", false, false, false, TFormHerramientas::tbShProductos, 1, 853},
      {"products with a pedestal only", false, true, false, TFormHerramientas::tbShProductos, 1, 853},
      {"products with an area", true, false, false, TFormHerramientas::tbShProductos, 2, 0},
      {"results with nothing", false, false, false, TFormHerramientas::tbShResultados, 1, 852},
      {"results with areas but no product", true, false, false, TFormHerramientas::tbShResultados, 2, 854},
      {"results with a pedestal and no product", false, true, false, TFormHerramientas::tbShResultados, 2,
       854},
      {"results with an area and a product", true, false, true, TFormHerramientas::tbShResultados, 3, 0},
      {"plan", true, false, true, TFormHerramientas::tbShPlano, 1, 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    VaciaRecintos();
    // Removes the product row that an earlier case may have inserted, so the cases do not depend
    // on their order.
    ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS", {});
    if (c.area) AnnadeRectangulo(0, 0, 0, 5, 5);
    if (c.pedestal) AnnadeRectangulo(2, 6, 6, 8, 8);
    // The product exists just as a database row, not in the plan's own list, which shows that the
    // condition counts rows of PRODUCTOSUTILIZADOS.
    if (c.producto)
      ModuloDatosOLEDB->ConexionMDB.Ejecuta(
          "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano) VALUES ('{A}', 'PLANO-DE-PRUEBA')", {});
    trabajo->ActivaModoResultados(); // start away from the plan mode
    LimpiaCajasMostradas();
    // In the results cases that tab is already the active one, so the checks must run even when
    // the tab does not change. A refusal does not stay in results mode either: it goes to the mode
    // given in the table.
    Herramientas().SeleccionaPestana(c.pestana);
    EXPECT_EQ(trabajo->ObtenModo(), c.modo);
    EXPECT_EQ(Herramientas().ObtenPestanaActiva(), c.modo - 1) << "the tab follows the mode";
    // The second argument, 21, is the string number of the box's title. Comparing the whole list
    // also proves that there was one box and no more, or none.
    EXPECT_EQ(TextosCajasMostradas(),
              c.mensaje ? std::vector<std::string>{TextoCaja(c.mensaje, 21)} : std::vector<std::string>{});
  }
}

// Dropping the table makes the count of products fail. The failure must not be taken for zero
// products, which would show message 854 and end in products mode; results opens without a box.
TEST_F(AreaTrabajo, UnErrorAlContarLosProductosDejaAbrirResultados) {
  CreaBaseDatos();
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("DROP TABLE PRODUCTOSUTILIZADOS", {});
  AnnadeRectangulo(0, 0, 0, 5, 5);
  Herramientas().SeleccionaPestana(TFormHerramientas::tbShResultados);
  EXPECT_EQ(trabajo->ObtenModo(), 3);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

TEST_F(AreaTrabajo, UnClicEnLaPestanaCambiaElModo) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  BarraPestanasModos *barra = Herramientas().ObtenBarraPestanas();
  // Sends a press and a release to the centre of the tab, in the bar's own coordinates. The
  // release has no button in its set of held buttons, because Qt reports the state after the
  // event.
  auto clic = [barra](int pestana) {
    const QPointF centro = barra->tabRect(pestana).center();
    QMouseEvent pulsa(QEvent::MouseButtonPress, centro, barra->mapToGlobal(centro), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent suelta(QEvent::MouseButtonRelease, centro, barra->mapToGlobal(centro), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(barra, &pulsa);
    QApplication::sendEvent(barra, &suelta);
  };
  clic(TFormHerramientas::tbShProductos);
  EXPECT_EQ(trabajo->ObtenModo(), 2);
  EXPECT_FALSE(trabajo->ObtenVentanaProductos()->isHidden());
  // With the elements gone while products mode is active, the next click is refused and must bring
  // both the mode and the selected tab back to plan.
  VaciaRecintos();
  clic(TFormHerramientas::tbShResultados);
  EXPECT_EQ(trabajo->ObtenModo(), 1);
  EXPECT_EQ(barra->currentIndex(), TFormHerramientas::tbShPlano);
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(852, 21)});
  clic(TFormHerramientas::tbShProductos);
  EXPECT_EQ(trabajo->ObtenModo(), 1);
  // The list of boxes is not cleared between the clicks, so both refusals appear in order.
  EXPECT_EQ(TextosCajasMostradas(), (std::vector<std::string>{TextoCaja(852, 21), TextoCaja(853, 21)}));
}

// ---------------------------------------------------------------- status bar

TEST_F(AreaTrabajo, BarraDeEstadoGuardaSeisPanelesYBorraTodos) {
  for (int i = 0; i < 6; ++i) trabajo->PonTextoBarraEstado("p" + std::to_string(i), i);
  // Panels go from 0 to 5. Writes to 6 and to -1 must be ignored and must not reach a neighbouring
  // panel, which the loop below confirms.
  trabajo->PonTextoBarraEstado("fuera", 6);
  trabajo->PonTextoBarraEstado("fuera", -1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(trabajo->ObtenTextoBarraEstado(i), "p" + std::to_string(i));
  trabajo->BorraBarraEstado();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(trabajo->ObtenTextoBarraEstado(i), "");
  const BarraEstadoAyuda *barra = trabajo->ObtenBarraEstado();
  EXPECT_EQ(barra->RectanguloPanel(0), (RECT{0, 0, 100, 16}));
  EXPECT_EQ(barra->RectanguloPanel(4), (RECT{340, 0, 410, 16}));
  // The last panel takes what is left of the bar: the panel is 800 wide, the bar 795, so it runs
  // from 410 to 795.
  EXPECT_EQ(barra->RectanguloPanel(5), (RECT{410, 0, 795, 16}));
  EXPECT_TRUE(barra->EsUltimoPanel(barra->RectanguloPanel(5)));
  EXPECT_FALSE(barra->EsUltimoPanel(barra->RectanguloPanel(4)));
}

TEST_F(AreaTrabajo, IndicacionConImagenDeAyudaSobreAmarillo) {
  const RECT r = trabajo->ObtenBarraEstado()->RectanguloPanel(5);
  const int h = trabajo->ObtenBarraEstado()->height();
  // Counts yellow pixels over the full height of the prompt's panel; the image's width limits the
  // loop so that no pixel outside it is read.
  auto amarillos = [&](const QImage &img) {
    int n = 0;
    for (int x = r.left; x < r.right && x < img.width(); ++x)
      for (int y = 0; y < h; ++y) n += EsAmarillo(img.pixel(x, y));
    return n;
  };
  QImage vacia = ImagenBarra();
  EXPECT_EQ(amarillos(vacia), 0) << "an empty prompt draws nothing";
  EXPECT_FALSE(EsAzul(vacia.pixel(r.left + 2, (h - 2) / 2)));

  trabajo->PonTextoBarraEstado("Marque el primer punto", 5);
  QImage llena = ImagenBarra();
  // With the panel starting at 410 and a height of 16, this samples (412, 7), inside the space for
  // the picture.
  EXPECT_TRUE(EsAzul(llena.pixel(r.left + 2, (h - 2) / 2))) << "the help picture";
  EXPECT_FALSE(EsAmarillo(llena.pixel(r.left + 2, (h - 2) / 2)));
  // The yellow is expected from about h - 2 pixels into the panel, that is 424: the pixel at 425
  // must be yellow, and the one at 423, sampled on the next line, must not.
  EXPECT_TRUE(EsAmarillo(llena.pixel(r.left + h - 1, 1))) << "the text's background starts after the picture";
  EXPECT_FALSE(EsAmarillo(llena.pixel(r.left + h - 3, 1)));
  EXPECT_GT(amarillos(llena), 100);
  // Dark text pixels inside the yellow strip.
  int oscuros = 0;
  // Starts past the picture because its blue could count as dark too: qGray gives blue a low
  // weight, so pure blue comes out at 39, under the limit of 80. The yellow itself is far above
  // it.
  for (int x = r.left + h - 2; x < r.left + 120; ++x)
    for (int y = 0; y < h; ++y) oscuros += qGray(llena.pixel(x, y)) < 80;
  EXPECT_GT(oscuros, 10);
}

TEST_F(AreaTrabajo, TextoDeLosPanelesEnSuSitio) {
  // Leaves out the two top and two bottom rows, so that lines along the bar's edges are not
  // counted as text.
  auto oscurosEn = [](const QImage &img, int desde, int hasta) {
    int n = 0;
    for (int x = desde; x < hasta; ++x)
      for (int y = 2; y < img.height() - 2; ++y) n += qGray(img.pixel(x, y)) < 80;
    return n;
  };
  trabajo->PonTextoBarraEstado("dx = 3.25", 2);
  const QImage img = ImagenBarra();
  EXPECT_GT(oscurosEn(img, 200, 270), 10) << "panel 2";
  EXPECT_EQ(oscurosEn(img, 0, 200), 0) << "panels 0 and 1 are empty";
  // Starts at 272 and not at 270, to leave out the boundary between panels 2 and 3.
  EXPECT_EQ(oscurosEn(img, 272, 410), 0) << "panels 3 and 4 are empty";
}

// ---------------------------------------------------------------- delete

TEST_F(AreaTrabajo, BorrarUnSoloObjetoNoPreguntaYDosSi) {
  Recinto *obstaculo = AnnadeRectangulo(1, 1, 1, 2, 2);
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 3, 3);
  // Just the obstacle is selected, so the safety point survives this deletion and is used again
  // below.
  SeleccionaSoloRecinto(obstaculo);
  trabajo->BorraElementosSeleccionados();
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(ListaObtenNumElementos(Plan()->recintos), 0);

  // The first obstacle was destroyed by the deletion, so the pointer has to be given a new one.
  obstaculo = AnnadeRectangulo(1, 1, 1, 2, 2);
  SeleccionaSoloRecinto(obstaculo);
  // Selecting a single point replaces the selection of points, not that of elements. The obstacle
  // stays selected, which makes two objects in all, and the question appears.
  SeleccionaSoloPunto(p);
  respuesta = IDCANCEL;
  trabajo->BorraElementosSeleccionados();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(TextosCajasMostradas()[0], TextoCaja(327, 26));
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo, MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST);
  EXPECT_EQ(ListaObtenNumElementos(Plan()->recintos), 1) << "Cancel deletes nothing";
  EXPECT_EQ(ListaObtenNumElementos(Plan()->puntosSeguridad), 1);

  respuesta = IDOK;
  // Nothing is selected again after the cancelled attempt: Cancel must leave the selection as it
  // was, and this call then deletes both objects.
  trabajo->BorraElementosSeleccionados();
  EXPECT_EQ(ListaObtenNumElementos(Plan()->recintos), 0);
  EXPECT_EQ(ListaObtenNumElementos(Plan()->puntosSeguridad), 0);
  EXPECT_EQ(Plan()->modificado, 1);
}

TEST_F(AreaTrabajo, BorrarUnaSalidaSolaNoPregunta) {
  // Two exits exist and one is selected, so the count of 1 afterwards shows that the other was
  // kept.
  Salida *s = AnnadeSalida(1, 1);
  AnnadeSalida(2, 2);
  VaciaSeleccionSalidas();
  AlternaSeleccionSalida(s);
  trabajo->BorraElementosSeleccionados();
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(CuentaSalidas(Plan()), 1);
  EXPECT_EQ(Plan()->modificado, 1);
}

TEST_F(AreaTrabajo, NadaSeleccionadoNoCambiaElPlano) {
  AnnadeRectangulo(0, 0, 0, 5, 5);
  // Cleared after the rectangle is added, so a 1 found afterwards could come only from the
  // command.
  Plan()->modificado = 0;
  trabajo->BorraElementosSeleccionados();
  EXPECT_EQ(Plan()->modificado, 0);
  EXPECT_EQ(ListaObtenNumElementos(Plan()->recintos), 1);
}

// Deleting elements: (type deleted, mode) -> grids invalidated, origin moved.
TEST_F(AreaTrabajo, BorrarElementosInvalidaRejillasYRecolocaElOrigen) {
  struct Caso {
    const char *nombre;
    int16_t tipo;
    bool otraArea; // a second calculation area stays
    int modo;
    bool invalida;
    bool mueve;
  };
  // Every deletion except that of a route invalidates the grids. The origin moves when an area or
  // a pedestal is deleted in plan mode and a calculation area remains to give the new corner.
  // Without one, or in products mode, the coordinates stay.
  const Caso casos[] = {
      {"an obstacle", 1, true, 1, true, false},
      {"an area with another left, plan mode", 0, true, 1, true, true},
      {"a pedestal with an area left, plan mode", 2, true, 1, true, true},
      {"an area with another left, products mode", 0, true, 2, true, false},
      {"the last area, obstacles left", 0, false, 1, true, false},
      {"an evacuation route", 3, true, 1, false, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    VaciaRecintos();
    LimpiaSeleccion();
    // The deleted rectangle lies at (1, 1), nearer the origin than the area that may stay at (4,
    // 5); the route is a line of two points instead.
    Recinto *borrado =
        c.tipo == 3 ? AnnadeRecinto(3, {{4, 4}, {6, 6}}, false) : AnnadeRectangulo(c.tipo, 1, 1, 3, 3);
    if (c.otraArea) AnnadeRectangulo(0, 4, 5, 8, 9);
    Recinto *obstaculo = AnnadeRectangulo(1, 6, 6, 7, 7);
    if (c.modo == 2)
      trabajo->ActivaModoProductos();
    else
      trabajo->ActivaModoPlano();
    // Marked valid by hand once the mode is set, so that a zero found later is the work of the
    // deletion and not of the mode change.
    for (int altura : {1, 2}) ObtenRejillaCalculo(altura)->valida = 1;
    SeleccionaSoloRecinto(borrado);
    trabajo->BorraElementosSeleccionados();
    EXPECT_EQ(ObtenRejillaCalculo(1)->valida == 0, c.invalida);
    EXPECT_EQ(ObtenRejillaCalculo(2)->valida == 0, c.invalida);
    // The first corner of an obstacle that is never deleted serves as the probe. It starts at (6,
    // 6); moving the origin to (4, 5) takes it to (6 - 4, 6 - 5) = (2, 1).
    const Punto *esquina = *Elementos<const Punto>(obstaculo->puntos).begin();
    if (c.mueve) {
      EXPECT_DOUBLE_EQ(esquina->x, 2.0) << "the origin moved to (4, 5)";
      EXPECT_DOUBLE_EQ(esquina->y, 1.0);
    } else {
      EXPECT_DOUBLE_EQ(esquina->x, 6.0);
      EXPECT_DOUBLE_EQ(esquina->y, 6.0);
    }
  }
}

// ---------------------------------------------------------------- point and route starts

TEST_F(AreaTrabajo, ColocarPuntosSinAreaDeCalculoSeRechaza) {
  struct Caso {
    int mensaje;
    int16_t tipo;
  };
  // Each start has its own refusal message, paired here with the point type that the plan window
  // must report once the start is accepted.
  const Caso casos[] = {{627, 0}, {628, 2}, {629, 3}};
  auto inicia = [this](int16_t tipo) {
    switch (tipo) {
    case 0: trabajo->IniciaColocacionPuntoSeguridad(); break;
    case 2: trabajo->IniciaColocacionCuadroElectrico(); break;
    default: trabajo->IniciaColocacionPuntoTest(); break;
    }
  };
  AnnadeRectangulo(2, 1, 1, 3, 3); // a pedestal is no calculation area
  for (const Caso &c : casos) {
    LimpiaCajasMostradas();
    // Starts from results mode, so that a refusal which changed the mode anyway would show, and so
    // that an accepted start has to switch to plan mode.
    trabajo->ActivaModoResultados();
    inicia(c.tipo);
    EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(c.mensaje, 21)});
    EXPECT_EQ(ObtenCajasMostradas()[0].tipo, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(trabajo->ObtenModo(), 3) << "nothing else happens";
  }
  AnnadeRectangulo(0, 0, 0, 5, 5);
  for (const Caso &c : casos) {
    LimpiaCajasMostradas();
    trabajo->ActivaModoResultados();
    inicia(c.tipo);
    EXPECT_TRUE(ObtenCajasMostradas().empty());
    EXPECT_EQ(trabajo->ObtenModo(), 1);
    EXPECT_EQ(trabajo->ObtenVentanaRecintos()->ObtenEstado(), EstadoVenRecintos::ColocacionPunto);
    EXPECT_EQ(trabajo->ObtenVentanaRecintos()->ObtenTipoPunto(), c.tipo);
    // The prompt in the last panel must be the window's own text for its state, so the two cannot
    // disagree.
    EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), trabajo->ObtenVentanaRecintos()->ObtenTextoEstado());
  }
}

TEST_F(AreaTrabajo, RecorridoDeEvacuacionPasaAModoPlano) {
  ConectaAreaTrabajo();
  AnnadeRectangulo(0, 0, 0, 5, 5);
  trabajo->ActivaModoProductos();
  // Called from products mode: the command has to change the mode first and start the polygon
  // afterwards, because entering plan mode puts the tool back to idle. Type 3 is the evacuation
  // route.
  trabajo->IniciaRecorridoEvacuacion();
  EXPECT_EQ(trabajo->ObtenModo(), 1);
  EXPECT_EQ(trabajo->ObtenVentanaRecintos()->ObtenEstado(), EstadoVenRecintos::PoligonoPrimerVertice);
  EXPECT_EQ(trabajo->ObtenVentanaRecintos()->ObtenTipoElemento(), 3);
  EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), TextoCadena(1009));
}

// ---------------------------------------------------------------- flags and upward calls

TEST_F(AreaTrabajo, BanderasDeReticulaYPlantillaSoloElByteBajo) {
  struct Caso {
    uint32_t pon, queda;
  };
  // The value 0x100 is the telling case: it is not zero, yet its low byte is, so the flag ends up
  // off. Likewise 0x101 is kept as 1, while 0xFF fits whole.
  for (const Caso c : {Caso{1, 1}, Caso{0x101, 1}, Caso{0x100, 0}, Caso{0xFF, 0xFF}, Caso{0, 0}}) {
    trabajo->PonVerReticula(c.pon);
    trabajo->PonVerPlantillaDXF(c.pon);
    EXPECT_EQ(trabajo->ObtenVerReticula(), c.queda) << c.pon;
    EXPECT_EQ(trabajo->ObtenVerPlantillaDXF(), c.queda) << c.pon;
  }
}

TEST_F(AreaTrabajo, LaReticulaDelAreaSigueLaBanderaDelAreaDeTrabajo) {
  ConectaAreaTrabajo();
  TFormVenRecintos *ventana = trabajo->ObtenVentanaRecintos();
  ventana->resize(404, 204);
  // A view of 40 by 20 plan units in a window of 404 by 204 pixels comes to about 10 pixels a
  // unit.
  PonVentanaVistaPlano(0, 20, 40, 0);
  ventana->ActualizaVista();
  // Draws the window into a recorder instead of onto the screen and counts the lines made with the
  // grey pen, so the result does not depend on reading pixels.
  auto lineasGrises = [&] {
    DestinoRegistro registro;
    ContextoDispositivo dc(registro);
    ventana->DibujaVentana(dc, RECT{0, 0, 404, 204});
    int n = 0;
    for (const LlamadaDibujo &l : registro.Llamadas())
      n += l.operacion == "Linea" && l.estado.pluma.color == ColorGris;
    return n;
  };
  // With the flag off no grey line is drawn at all, so the ones counted later can be attributed to
  // the grid.
  EXPECT_EQ(lineasGrises(), 0);
  // Set through the DXF table and read back from the form, which shows that the two share one
  // flag; drawing then follows it without another call to the window.
  ObtenFuncionesInterfazDXF().ponVerReticula(true);
  EXPECT_EQ(trabajo->ObtenVerReticula(), 1u);
  EXPECT_GT(lineasGrises(), 4);
  trabajo->PonVerReticula(0);
  EXPECT_EQ(lineasGrises(), 0);
  ObtenFuncionesInterfazDXF().ponVerPlantillaDXF(true);
  EXPECT_EQ(ObtenVerPlantillaDXFEditor(), 1u);
}

TEST_F(AreaTrabajo, TablasDeLlamadasHaciaArribaApuntanAlAreaDeTrabajo) {
  ConectaAreaTrabajo();
  EXPECT_TRUE(HayAreaTrabajo());
  EXPECT_TRUE(HayBarraEstadoEditor());
  // The calculation and the editor have separate tables, but both must write to the same status
  // bar; the clear made through the calculation's table then empties it.
  PonTextoBarraEstadoCalculo("Calculando 50 %", 5);
  EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), "Calculando 50 %");
  PonTextoBarraEstadoEditor("x = 1.00", 0);
  EXPECT_EQ(trabajo->ObtenTextoBarraEstado(0), "x = 1.00");
  BorraBarraEstadoCalculo();
  EXPECT_EQ(trabajo->ObtenTextoBarraEstado(5), "");

  AnnadeRectangulo(0, 0, 0, 5, 5);
  EXPECT_EQ(ObtenFuncionesInterfazDXF().obtenModo(), 1);
  // This call goes straight to the form: results opens with an area and no placed product, without
  // the conditions of the tools form.
  ObtenFuncionesInterfazDXF().activaModoResultados();
  EXPECT_EQ(trabajo->ObtenModo(), 3);
  EXPECT_EQ(ObtenTrazadorActivo(), trabajo->ObtenVentanaResultados()->ObtenTrazador());
  EXPECT_NE(ObtenTrazadorActivo(), nullptr);

  // The order is left, top, right, bottom: the checks below expect -1 as the left limit of the
  // view and 9 as the right one.
  const double rectangulo[4] = {-1, 9, 9, -1};
  trabajo->ActivaModoPlano();
  ObtenFuncionesInterfazDXF().ajustaVentanaPlano(rectangulo);
  EXPECT_DOUBLE_EQ(Plan()->vistaIzquierda, -1);
  EXPECT_DOUBLE_EQ(Plan()->vistaDerecha, 9);

  // The tables stay filled after the form has gone, so their functions must cope with its absence:
  // the mode reads 0, which is none of the three, and the texts are dropped.
  panel.reset();
  EXPECT_FALSE(HayAreaTrabajo()) << "no work area once it is gone";
  EXPECT_FALSE(HayBarraEstadoEditor());
  EXPECT_EQ(ObtenFuncionesInterfazDXF().obtenModo(), 0);
  PonTextoBarraEstadoCalculo("nada", 5); // no crash without a work area
}

TEST(InformeRTF, BanderaDelDestinoDelInforme) {
  EXPECT_EQ(EsInformeRTF(), 0);
  PonInformeRTF(1);
  EXPECT_EQ(EsInformeRTF(), 1);
  // The flag belongs to the whole program, so it is put back to 0 for the tests that run later.
  PonInformeRTF(0);
  EXPECT_EQ(EsInformeRTF(), 0);
}

// Products mode shows the plan in the products window.
TEST_F(AreaTrabajo, ModoProductosMuestraElPlano) {
  ObtenProyecto()->nombre = "Hospital";
  Plan()->nombre = "Planta 1";
  Plan()->cargado = 1;
  AnnadeRectangulo(0, 0, 0, 5, 5);
  AnnadeRectangulo(1, 6, 0, 8, 2);
  trabajo->ActivaModoProductos();
  TFormVenEdicion *ventana = trabajo->ObtenVentanaProductos();
  // Painting may still be pending after the change of mode; the buffer is read only once this has
  // brought it up to date.
  ventana->PintaSiPendiente();
  const MapaBits &bufer = ventana->ObtenBufer();
  // The points read are the centres of the two rectangles, (2.5, 2.5) and (7, 1), away from their
  // outlines. The mask drops the top byte, which is not part of the colour.
  EXPECT_EQ(bufer.LeePixel(Px(2.5), Py(2.5)) & 0xFFFFFF, 0x000000u) << "the calculation area";
  EXPECT_EQ(bufer.LeePixel(Px(7), Py(1)) & 0xFFFFFF, ColorObstaculo & 0xFFFFFF) << "the obstacle";
  EXPECT_EQ(trabajo->ObtenNombrePlano(), "Hospital : Planta 1");
}

TEST_F(AreaTrabajo, TraduceTextosCambiaLasPestanasAlIdiomaCargado) {
  const auto modulo = ModuloIdioma::CreaDesdeTexto("[cadenas]\n855\tPlan\n856\tEdit plan\n857\tProd.\n"
                                                   "858\tPlace products\n859\tResults\n860\tResults view\n");
  ASSERT_NE(modulo, nullptr);
  CargarTablaCadenas(modulo.get());
  trabajo->TraduceTextos();
  // The program's own texts come back before the checks, so the tabs must keep the captions they
  // were given, and later tests do not run with this short table.
  RestableceTablasTexto();
  BarraPestanasModos *barra = Herramientas().ObtenBarraPestanas();
  EXPECT_EQ(barra->tabText(0).toStdString(), "Plan");
  EXPECT_EQ(barra->tabToolTip(1).toStdString(), "Place products");
  EXPECT_EQ(barra->tabText(2).toStdString(), "Results");
  // A longer caption widens its tab rather than being cut.
  const QFontMetrics m(barra->font());
  EXPECT_GE(barra->tabRect(2).width(), m.horizontalAdvance("Results"));
}

// A change of language while the program runs gives the products window's popup menus the new
// language's captions.
TEST_F(AreaTrabajo, TraduceTextosTraduceLosMenusDeLaVentanaDeProductos) {
  TFormVenProductos *v = trabajo->ObtenVentanaProductos();
  // Confirms the caption in the original language first, so the change seen below is due to the
  // translation.
  ASSERT_EQ(v->menLumCalcEditar->text().toStdString(), TextoCadena(1027));
  const auto modulo =
      ModuloIdioma::CreaDesdeTexto("[cadenas]\n1027\tEdit\n1064\tEdit point\n1124\tEdit data\n1312\tOrient (O)\n");
  ASSERT_NE(modulo, nullptr);
  CargarTablaCadenas(modulo.get());
  trabajo->TraduceTextos();
  RestableceTablasTexto();
  EXPECT_EQ(v->menLumCalcEditar->text().toStdString(), "Edit");
  EXPECT_EQ(v->menuPtoSegEditar->text().toStdString(), "Edit point");
  EXPECT_EQ(v->menuPtoSegOrientar->text().toStdString(), "Orient (O)");
  EXPECT_EQ(v->menuEscaleraEditarDatos->text().toStdString(), "Edit data");
  // The original table is loaded again by now, so a second pass must restore the first caption;
  // the menus are translated each time and not just once.
  trabajo->TraduceTextos();
  EXPECT_EQ(v->menLumCalcEditar->text().toStdString(), TextoCadena(1027)) << "and back";
}

// Re-origining after a deletion moves the placed luminaires of the database with the plan; when the
// database fails, the error is shown and nothing of the plan moves.
TEST_F(AreaTrabajo, RecolocarElOrigenMueveLasLuminariasOFallaSinMoverNada) {
  CreaBaseDatos();
  ModuloDatosOLEDB->ConexionMDB.Ejecuta(
      "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CoordenadaX, CoordenadaY) "
      "VALUES ('{A}', 'PLANO-DE-PRUEBA', 6.0, 7.0)",
      {});
  Recinto *borrado = AnnadeRectangulo(0, 1, 1, 3, 3);
  Recinto *queda = AnnadeRectangulo(0, 4, 5, 8, 9);
  SeleccionaSoloRecinto(borrado);
  // The area left has its corner at (4, 5), which becomes the origin: the luminaire at (6, 7)
  // moves to (2, 2) and the corner itself to (0, 0).
  trabajo->BorraElementosSeleccionados();
  EXPECT_DOUBLE_EQ(LeeDouble("SELECT CoordenadaX FROM PRODUCTOSUTILIZADOS"), 2.0);
  EXPECT_DOUBLE_EQ(LeeDouble("SELECT CoordenadaY FROM PRODUCTOSUTILIZADOS"), 2.0);
  const Punto *esquina = *Elementos<const Punto>(queda->puntos).begin();
  EXPECT_DOUBLE_EQ(esquina->x, 0.0);
  EXPECT_DOUBLE_EQ(esquina->y, 0.0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  // Without the table the update of the luminaires fails, which is the error the second half
  // needs.
  ModuloDatosOLEDB->ConexionMDB.Ejecuta("DROP TABLE PRODUCTOSUTILIZADOS", {});
  borrado = AnnadeRectangulo(0, -2, -2, -1, -1);
  // The area kept from before now runs from (0, 0) to (4, 4); together with this one the lowest x
  // is -3 and the lowest y is 0. That differs from the current origin, so a move is attempted and
  // reaches the database.
  Recinto *otra = AnnadeRectangulo(0, -3, 1, -2, 2); // the remaining areas' corner becomes (-3, 0)
  SeleccionaSoloRecinto(borrado);
  trabajo->BorraElementosSeleccionados();
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
  EXPECT_DOUBLE_EQ(esquina->x, 0.0) << "the plan stays where it was";
  // The new area is checked as well as the old one, so a move that stopped halfway through the
  // plan would be noticed.
  EXPECT_DOUBLE_EQ((*Elementos<const Punto>(otra->puntos).begin())->x, -3.0);
  // The elements are deleted before the move is tried, and its failure does not bring them back:
  // the two remaining areas are counted, not three.
  EXPECT_EQ(ListaObtenNumElementos(Plan()->recintos), 2) << "the deletion itself stands";
}

// With the plan of a program just started (no project, no plan opened) the work area builds,
// switches, paints and refuses the commands.
TEST_F(AreaTrabajo, ConElPlanDeUnProgramaRecienArrancadoNadaFalla) {
  // The form is destroyed before the project and the plan are released, so that it never refers to
  // freed data; a new one is then built without them.
  panel.reset();
  LiberaProyectoYPlanoActual();
  panel = std::make_unique<QWidget>();
  panel->resize(640, 480);
  trabajo = new TFormTrabajo(panel.get());
  panel->show();
  ConectaAreaTrabajo();
  for (int modo : {2, 3, 1}) {
    ActivaModo(modo);
    EXPECT_EQ(trabajo->ObtenModo(), modo);
    // Taking the image forces the panel and the visible window to paint, so drawing without an
    // open plan is exercised in each mode.
    EXPECT_FALSE(panel->grab().isNull());
  }
  // Nothing is selected, so the command has to return without asking; the list compared below
  // holds just the refusal of the test point.
  trabajo->BorraElementosSeleccionados();
  trabajo->IniciaColocacionPuntoTest();
  EXPECT_EQ(TextosCajasMostradas(), std::vector<std::string>{TextoCaja(629, 21)});
  Herramientas().SeleccionaPestana(TFormHerramientas::tbShResultados);
  EXPECT_EQ(trabajo->ObtenModo(), 1);
}

// The hint of the tab under the pointer, none off the tab row.
TEST_F(AreaTrabajo, PistaDeLaPestanaBajoElPuntero) {
  BarraPestanasModos *barra = Herramientas().ObtenBarraPestanas();
  // A move without a button held is enough; the event goes straight to the bar, so the real
  // pointer does not matter.
  auto mueve = [barra](QPointF p) {
    QMouseEvent e(QEvent::MouseMove, p, barra->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(barra, &e);
  };
  // Ends on tab 2, so a hint is showing when the pointer then leaves the row, and the last check
  // proves that it is removed. Tab 1, for example, must give string 856 + 2 = 858.
  for (int pestana : {1, 0, 2}) {
    mueve(barra->tabRect(pestana).center());
    EXPECT_EQ(barra->toolTip().toStdString(), TextoCadena(856 + 2 * pestana)) << pestana;
  }
  // Three pixels beyond the right edge of the last tab and at half the bar's height, so the point
  // is still inside the bar's rows but on no tab.
  mueve(QPointF(barra->tabRect(2).right() + 3, barra->height() / 2.0));
  EXPECT_TRUE(barra->toolTip().isEmpty()) << "right of the last tab";
}
