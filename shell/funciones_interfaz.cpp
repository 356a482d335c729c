#include "shell/funciones_interfaz.h"

#include "shell/form_principal.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/gestor_sennalizacion.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/referencias_producto.h"
#include "core/salidas_plano.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "database/escritores_informe_rtf.h"
#include "database/servicios_reales_gestor_proyectos.h"
#include "database/sincroniza_proyecto.h"
#include "database/ventana_mensajes_catalogo.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "core/objetivo_sennalizacion.h"
#include "planeditor/servicios_editor_plano.h"
#include "calculation/tabla_isolux.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/form_ven_resultados.h"
#include "products_ui/form_sustituir_ref.h"
#include "objectives_ui/form_paleta_resultados.h"
#include "shell/form_principal.h"
#include "platform/caja_mensaje.h"
#include "platform/dialogos_fichero.h"
#include "platform/ventanas.h"
#include "report/informe_dibujos.h"
#include "rtf/acciones_informe_rtf.h"
#include "rtf/exporta_informe_rtf.h"
#include "rtf/dibujos_plano_informe_rtf.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "platform/contexto_dispositivo.h"
#include "planeditor/form_ven_productos.h"
#include "planeditor/form_ven_resultados.h"
#include "core/operaciones_plano.h"
#include "core/plano_actual.h"
#include "objectives_ui/estado_vista_resultados.h"
#include "planeditor/form_ven_edicion.h"
#include "report/form_config_informe_2.h"
#include "planeditor/form_dxf.h"
#include "planeditor/form_edi_salida.h"
#include "planeditor/form_pal_edicion_plano.h"
#include "planeditor/ventana_activa_plano.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace {

// Every entry of a table is a std::function of the same size, so a table's size counts its
// entries: a new entry that the lists below miss stops the build here.
constexpr size_t kTamEntrada = sizeof(std::function<void()>);
template <typename Tabla>
constexpr bool TieneEntradas(size_t n) {
  return sizeof(Tabla) == n * kTamEntrada;
}

static_assert(TieneEntradas<FuncionesInterfazCalculo>(9),
              "list the new entry in InstalaCalculo and EntradasVacias");
static_assert(TieneEntradas<FuncionesInterfazDXF>(14), "list the new entry in InstalaDXF and EntradasVacias");
static_assert(TieneEntradas<ServiciosGestorProyectos>(22),
              "list the new entry in InstalaGestorProyectos and EntradasVacias");
static_assert(TieneEntradas<AccionesVentanaMensajes>(7),
              "list the new entry in InstalaVentanaMensajes and EntradasVacias");
static_assert(TieneEntradas<EscritoresInformeRTF>(2), "list the new entry in EntradasVacias");
static_assert(TieneEntradas<AccionesEnlaceCatalogo>(2),
              "list the new entry in InstalaEnlaceCatalogo and EntradasVacias");
static_assert(TieneEntradas<ServiciosSincronizacion>(11), "list the new entry in EntradasVacias");
static_assert(TieneEntradas<AccionesCambioIdioma>(5),
              "list the new entry in InstalaCambioIdioma and EntradasVacias");
static_assert(TieneEntradas<AccionesSalidas>(1), "list the new entry in InstalaSalidas and EntradasVacias");
static_assert(TieneEntradas<ServiciosEditorPlano>(18),
              "list the new entry in InstalaEditorPlano and EntradasVacias");
static_assert(TieneEntradas<FuncionesExportaInformeRTF>(10),
              "list the new entry in InstalaExportaInformeRTF and EntradasVacias");
static_assert(TieneEntradas<DibujosPlanoInformeRTF>(8),
              "list the new entry in InstalaDibujosPlanoInformeRTF and EntradasVacias");
static_assert(TieneEntradas<BitmapsPlanoInformeRTF>(6),
              "list the new entry in InstalaDibujosPlanoInformeRTF and EntradasVacias");
static_assert(TieneEntradas<FuncionesPaletaResultados>(2),
              "list the new entry in ConectaPaletaResultados and EntradasVacias");

// The DXF layer dialog with all four buttons, owned by the work area's active plan window (none
// without a work area), its right edge 15 pixels inside the window's right edge and its bottom 28
// pixels above the window's bottom; shown modally.
void MuestraDialogoCapasDXF(Plano *plano) {
  QWidget *ventana = ObtenVentanaActivaPlano();
  TFormDXF dialogo(ventana);
  dialogo.MuestraCapas(plano, true, true, true, true);
  if (ventana) {
    // Placed once shown, when its frame is known (modal from the start).
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.show();
    const QPoint abajoDerecha = ventana->mapToGlobal(QPoint(ventana->width(), ventana->height()));
    dialogo.move(abajoDerecha.x() - 15 - dialogo.frameGeometry().width(),
                 abajoDerecha.y() - 28 - dialogo.frameGeometry().height());
  }
  dialogo.exec();
}

// The plan windows' view of the work area and the main window. Until the work area and the main
// window exist: no status bar (nothing written), no grid or template shown, no caption, no search
// panel (closed, nothing to fold or focus), and the results palette's defaults (shading, first
// height, no point objects, no signage tab, no category). The results window repaints itself when
// a plan window changes (it is the work area's child): nothing to invalidate from here yet.
void InstalaEditorPlano() {
  ServiciosEditorPlano s;
  s.hayBarraEstado = [] { return false; };
  s.ponTextoBarraEstado = [](const std::string &, int32_t) {};
  s.borraBarraEstado = [] {};
  s.obtenVerReticula = [] { return uint32_t{0}; };
  s.obtenVerPlantillaDXF = [] { return uint32_t{0}; };
  s.ponNombrePlano = [](const std::string &) {};
  s.invalidaVentanaResultados = [] {};
  s.estaPanelBusquedaAbierto = [] { return false; };
  s.enfocaListaPlanos = [] {};
  s.pliegaPanelBusqueda = [] {};
  s.obtenModoResultados = [] { return int32_t{0}; };
  s.obtenAlturaResultados = [] { return int32_t{1}; };
  s.obtenVerPuntosSeguridad = [] { return false; };
  s.esPestanaSennalizacion = [] { return false; };
  s.obtenVerZonasEvac = [] { return false; };
  s.obtenVerZonasFire = [] { return false; };
  s.obtenVerZonasInfor = [] { return false; };
  PonServiciosEditorPlano(std::move(s));
}

// The calculation writes to the same status bar as the plan windows (through their table, so that
// the work area points one place). No work area yet: no active plan window holding a tracer (the
// calculation builds its own), no results palette (never an interactive calculation); the rows
// drawn are shown by repainting the results window. When another plan becomes current, each plan
// window that exists drops what it holds of the old plan.
void InstalaCalculo() {
  FuncionesInterfazCalculo f;
  f.hayAreaTrabajo = [] { return false; };
  f.obtenTrazadorActivo = []() -> Trazador * { return nullptr; };
  f.descartaPlanoVentanas = [] {
    if (!FormTrabajo) return;
    for (TFormVenEdicion *v : {static_cast<TFormVenEdicion *>(FormTrabajo->ObtenVentanaRecintos()),
                               static_cast<TFormVenEdicion *>(FormTrabajo->ObtenVentanaProductos()),
                               static_cast<TFormVenEdicion *>(FormTrabajo->ObtenVentanaResultados())})
      if (v) v->DescartaPlanoAnterior();
  };
  f.ponTextoBarraEstado = [](const char *texto, int32_t panel) {
    PonTextoBarraEstadoEditor(texto ? texto : "", panel);
  };
  f.borraBarraEstado = [] { BorraBarraEstadoEditor(); };
  f.esCalculoInteractivo = [] { return false; };
  f.dibujaFilasResultados = [](int32_t, int32_t) { InvalidaVentanaResultadosEditor(); };
  // The products window draws the pictograms; until the work area connects it, nothing is drawn.
  f.dibujaPictogramaRotulo = [](ContextoDispositivo &, int32_t, int32_t, ProductoColocado *) {};
  f.dibujaRotuloNumerado = [](ContextoDispositivo &, int32_t, int32_t *, ProductoColocado *) {};
  PonFuncionesInterfazCalculo(std::move(f));
}

// The plan's isolux table, the wait cursor, the calculation, the plan-edit palette's DXF controls
// (while that palette exists) and the layer dialog are the real ones. No work area yet: mode 0
// (none), no template or grid flags to set, no plan window to refit (the plan keeps its stored
// view), no results mode or isolux display to switch to.
void InstalaDXF() {
  FuncionesInterfazDXF f;
  f.obtenTablaIsolux = [](Plano *plano) { return ObtenTablaIsolux(plano); };
  f.obtenModo = [] { return int32_t{0}; };
  f.ponVerPlantillaDXF = [](bool) {};
  f.ponVerReticula = [](bool) {};
  f.activaControlesDXF = [] {
    if (auto *p = dynamic_cast<TFormPalEdicionPlano *>(FormPalEdicionPlano)) p->ActivaControlesDXF();
  };
  f.desactivaControlesDXF = [] {
    if (auto *p = dynamic_cast<TFormPalEdicionPlano *>(FormPalEdicionPlano)) p->DesactivaControlesDXF();
  };
  f.marcaPlantillaDXF = [] {
    if (auto *p = dynamic_cast<TFormPalEdicionPlano *>(FormPalEdicionPlano)) p->MarcaPlantillaDXF(true);
  };
  f.activaPlantillaDXFProductos = [] {};
  f.ajustaVentanaPlano = [](const double *) {};
  f.ponCursorEspera = [](bool espera) {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return;
    if (espera)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  f.muestraDialogoCapasDXF = [](Plano *plano) { MuestraDialogoCapasDXF(plano); };
  f.activaModoResultados = [] {};
  f.ponModoIsolux = [] {};
  // The export reads the grids afterwards and tells the user itself when they are not valid.
  f.calcula = [] { (void)CalculaPlanoActual(); };
  PonFuncionesInterfazDXF(std::move(f));
}

// The database's real services (PonServiciosRealesGestorProyectos), the signage manager, the
// signage objectives' comparison and the product manager's warning. The folder chooser is the
// main window's ElegirCrearDir: until the main window exists the platform's chooser runs over the
// window with the focus, starting in the projects folder or the last project folder as the
// use-projects-folder flag says.
void InstalaGestorProyectos() {
  PonServiciosRealesGestorProyectos();
  ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
  s.haySennalizacion = [] { return ObtenGestorSennalizacion().HaySennalizacion(); };
  s.ajustaRevisionSennalizacion = [](Proyecto *proyecto) {
    ObtenGestorSennalizacion().AjustaRevisionSennalizacion(proyecto);
  };
  s.obtenCarpetaPictogramas = [] { return ObtenGestorSennalizacion().ObtenNombreDirPictogramas(); };
  s.comparaObjetivosSennalizacion = ComparaObjetivosSennalizacion;
  s.eligeCreaDir = []() -> std::optional<std::string> {
    const char *inicial = ObtenUsarDirProyectos() ? ObtenDirProyectos() : ObtenDirUltimoProyecto();
    const char *elegida = EligeCreaDirectorio(nullptr, ObtenVentanaConFoco(), inicial ? inicial : "");
    if (!elegida) return std::nullopt;
    if (CompruebaNombreCarpetaProyecto(ObtenNombreNuevoDirectorio()) != CARPETA_PROYECTO_OK)
      return std::nullopt;
    return std::string(elegida);
  };
  s.avisaReferenciasTipoDesconocido = [] { AvisaReferenciasTipoDesconocido(); };
  PonServiciosGestorProyectos(std::move(s));
}

// No main window yet: a system close request ends the event loop (there is no project question
// to ask without it). No lists, product views, palettes or objectives tab to refresh, no
// discontinued-references dialog (nothing shown), no preselected-products window to own the
// warnings (the window with the focus owns them); the window with the focus is repainted.
void InstalaVentanaMensajes() {
  AccionesVentanaMensajes a;
  a.terminaPrograma = [] {
    if (QCoreApplication::instance()) QCoreApplication::quit();
  };
  a.actualizaGrids = [] {};
  a.refrescaVistaProductos = [] {};
  a.muestraRefDescatalogadas = [] {};
  a.redibujaVentanaFoco = [] {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
      if (QWidget *w = QApplication::focusWidget()) w->window()->update();
  };
  a.actualizaTrasCambioCatalogo = [] {};
  a.obtenPropietarioAvisos = []() -> HVentana { return nullptr; };
  PonAccionesVentanaMensajes(std::move(a));
}

// No catalogue dialogs yet: in place of the "catalogue not available" dialog the plain message
// that the second brand shows (string 349); the catalogue chooser answers as if cancelled.
void InstalaEnlaceCatalogo() {
  AccionesEnlaceCatalogo a;
  a.muestraCatalogoNoDisponible = [] {
    MuestraCajaMensaje(nullptr, TextoCadena(349), TextoCadena(21), MB_OK | MB_ICONWARNING);
  };
  a.eligeCatalogo = [](const std::string &) -> std::optional<std::string> { return std::nullopt; };
  PonAccionesEnlaceCatalogo(std::move(a));
}

// New projects and plans take string 2 as their names. No main menu to mark, no help open to
// close and no work area to repaint yet.
void InstalaCambioIdioma() {
  AccionesCambioIdioma a;
  a.marcaMenuIdiomas = [](int, int) {};
  a.cierraAyuda = [](const std::string &) {};
  a.repintaAreaTrabajo = [] {};
  a.ponNombresPorDefecto = [] {
    // An unnamed project shows the default name of the language shown: "Sin Nombre", "Untitled".
    Proyecto *proyecto = ObtenProyecto();
    const bool sinNombre = proyecto && proyecto->nombre == ObtenNombreProyectoPorDefecto();
    PonNombresPorDefecto(TextoCadena(2), TextoCadena(2));
    if (sinNombre) proyecto->nombre = ObtenNombreProyectoPorDefecto();
  };
  // Every open top-level window that takes captions, with or without the main window.
  a.traduceTextos = [] { TraduceVentanasAbiertas(); };
  PonAccionesCambioIdioma(std::move(a));
}

// The exit editor, owned by and centred on the work area's active plan window (no owner without
// a work area).
void InstalaSalidas() {
  AccionesSalidas a;
  a.editaSalida = [](Salida *salida) {
    QWidget *propietario = ObtenVentanaActivaPlano();
    TFormEdiSalida dialogo(propietario, salida);
    if (propietario) CentraVentana(&dialogo, propietario);
    return dialogo.exec();
  };
  PonAccionesSalidas(std::move(a));
}

// An entry of a table: its name and its place in the table.
template <typename Tabla, typename Funcion>
struct Entrada {
  const char *nombre;
  Funcion Tabla::*miembro;
};

// Appends "tabla.entry" to `vacias` for each of the entries left empty in `t`, in the order given.
template <typename Tabla, typename... Funcion>
void AnotaVacias(std::vector<std::string> &vacias, const char *tabla, const Tabla &t,
                 Entrada<Tabla, Funcion>... entradas) {
  const auto anota = [&](const char *nombre, bool lleno) {
    if (!lleno) vacias.push_back(std::string(tabla) + "." + nombre);
  };
  (anota(entradas.nombre, static_cast<bool>(t.*entradas.miembro)), ...);
}

// The RTF export commands' view of the work area, the options dialog and the main window; each
// entry asks the work area or the main window only while it exists.
void InstalaExportaInformeRTF() {
  FuncionesExportaInformeRTF f;
  f.muestraOpciones = [](int32_t modo) {
    PonInformeRTF(1);
    TFormConfigInforme_2 dialogo(modo, FormTrabajo);
    dialogo.MuestraOpciones();
    return dialogo.Ejecuta() != mrCancel;
  };
  f.obtenModo = [] { return FormTrabajo ? FormTrabajo->ObtenModo() : int32_t{1}; };
  f.activaModo = [](int32_t modo) {
    if (!FormTrabajo) return;
    switch (modo) {
    case 1: FormTrabajo->ActivaModoPlano(); break;
    case 2: FormTrabajo->ActivaModoProductos(); break;
    default: FormTrabajo->ActivaModoResultados(); break;
    }
    if (TFormVenEdicion *v = FormTrabajo->ObtenVentanaActiva()) v->AjustaVistaCliente();
    ActualizaPixelesPlano(ObtenPlanoActual());
  };
  f.obtenModoResultados = [] { return ObtenModoResultados(); };
  f.obtenAlturaResultados = [] { return static_cast<int32_t>(ObtenAlturaResultados()); };
  f.ponAlturaResultados = [](int32_t altura) { PonAlturaResultados(static_cast<uint32_t>(altura)); };
  f.actualizaPaleta = [] {
    if (TFormPaletaResultados *p = ObtenPaletaResultados()) p->Actualiza();
  };
  f.muestraPestanaPlanos = [] {
    if (FormPrincipal && FormPrincipal->pestanaPlanos && !FormPrincipal->pestanaPlanos->isVisible())
      FormPrincipal->pestanaPlanos->show();
  };
  f.traeVentanaPrincipal = [] {
    if (!FormPrincipal) return;
    FormPrincipal->raise();
    FormPrincipal->activateWindow();
  };
  f.ventanaTrabajo = []() -> HVentana { return FormTrabajo; };
  PonFuncionesExportaInformeRTF(std::move(f));
}

// The RTF report's plan pictures drawn by the work area's windows while they exist.
void InstalaDibujosPlanoInformeRTF() {
  DibujosPlanoInformeRTF d;
  d.dibujaSombreado = [](ContextoDispositivo &dc, RejillaCalculo *rejilla, const RECT *r) {
    if (FormVenResultados) FormVenResultados->DibujaSombreadoInforme(dc, rejilla, r);
  };
  d.dibujaIsolux = [](ContextoDispositivo &dc, RejillaCalculo *rejilla, const RECT *r) {
    if (FormVenResultados) FormVenResultados->DibujaIsoluxInforme(dc, rejilla, r);
  };
  d.dibujaProductos = [](ContextoDispositivo &dc, const RECT *r) {
    if (!FormVenProductos) return;
    FormVenProductos->DibujaPlanoProductosInforme(dc, r);
    FormVenProductos->DibujaTramosProductoInforme(dc, ObtenPlanoActual(), r);
  };
  d.dibujaRecorrido = [](ContextoDispositivo &dc, const RECT *r, int32_t n) {
    if (FormVenResultados) FormVenResultados->DibujaRecorridoInforme(dc, r, n);
  };
  d.dibujaGraficoRecorrido = [](ContextoDispositivo &dc, const RECT &r, RejillaCalculo *rejilla, int32_t n) {
    if (FormVenResultados) FormVenResultados->DibujaGraficoRecorridoInforme(dc, r, rejilla, n);
  };
  d.dibujaPuntos = [](ContextoDispositivo &dc, const RECT *r) {
    if (FormVenResultados) FormVenResultados->DibujaPuntosInforme(dc, r);
  };
  d.dibujaEjes = [](ContextoDispositivo &dc) {
    if (FormTrabajo && FormTrabajo->ObtenVentanaActiva())
      FormTrabajo->ObtenVentanaActiva()->DibujaEjes(dc, true);
  };
  d.actualizaVista = [] {
    if (FormTrabajo && FormTrabajo->ObtenVentanaActiva()) FormTrabajo->ObtenVentanaActiva()->ActualizaVista();
  };
  PonDibujosPlanoInformeRTF(std::move(d));

  // The chapters' bitmaps are the printed report's plan pictures.
  BitmapsPlanoInformeRTF b;
  b.creaBitmapProductos = CreaBitmapProductos;
  b.creaBitmapResultados = CreaBitmapResultados;
  b.creaBitmapPuntos = CreaBitmapPuntos;
  b.creaBitmapRecorridos = CreaBitmapRecorrido;
  b.creaBitmapSennalizacion = CreaBitmapSennalizacion;
  b.creaBitmapRotulosNumerados = CreaBitmapRotulosNumerados;
  PonBitmapsPlanoInformeRTF(std::move(b));
}

} // namespace

void InstalaFuncionesInterfaz() {
  InstalaEditorPlano();
  // The windows' calls up into the main window, and the plan editor's view of the work area it
  // hosts: each asks the main window only while it exists.
  ConectaServiciosVentanaPrincipal();
  InstalaCalculo();
  InstalaDXF();
  InstalaGestorProyectos();
  InstalaVentanaMensajes();
  PonAccionesInformeRTF();
  InstalaExportaInformeRTF();
  InstalaDibujosPlanoInformeRTF();
  InstalaEnlaceCatalogo();
  PonServiciosSincronizacion(ServiciosSincronizacionProyecto());
  InstalaCambioIdioma();
  InstalaSalidas();
  // The work area's own answers over the stand-ins above; each one asks the work area only while it
  // exists, so the entries stay valid before it is created and after it is destroyed.
  ConectaAreaTrabajo();
  ConectaPaletaResultados();
  // The products grid's substitution runs on the products window: in the current plan, or in every
  // plan of the project (which takes a reference that gives no light to the unplaced units).
  PonSustitucionReferencia([](bool enPlano, const char *codigosViejos, const char *nombreViejo,
                              const char *codigosNuevos, const char *nombreNuevo) -> int {
    if (!FormVenProductos) return TFormVenProductos::SUSTITUYE_FALLO;
    return enPlano ? FormVenProductos->SustituyeReferenciaPlano(codigosViejos, nombreViejo, nombreNuevo,
                                                                codigosNuevos)
                   : FormVenProductos->SustituyeReferenciaTodosPlanos(codigosViejos, nombreViejo, nombreNuevo,
                                                                      codigosNuevos);
  });
}

// AnotaVacias over the table `Tabla` as `obten` returns it, with the names of its entries in order:
// each name becomes an Entrada (the preprocessor walks the list, a name at a time).
#define ORBEL_ANOTA_VACIAS(Tabla, obten, ...)                                                                \
  AnotaVacias(vacias, #Tabla, obten(), ORBEL_EXPANDE(ORBEL_ENTRADAS(Tabla, __VA_ARGS__)))
#define ORBEL_ENTRADAS(Tabla, entrada, ...)                                                                  \
  Entrada<Tabla, decltype(Tabla::entrada)>{#entrada, &Tabla::entrada} __VA_OPT__(                            \
      , ORBEL_ENTRADAS_SIGUE ORBEL_PARENTESIS(Tabla, __VA_ARGS__))
#define ORBEL_ENTRADAS_SIGUE() ORBEL_ENTRADAS
#define ORBEL_PARENTESIS ()
#define ORBEL_EXPANDE(...) ORBEL_EXPANDE2(ORBEL_EXPANDE2(ORBEL_EXPANDE2(ORBEL_EXPANDE2(__VA_ARGS__))))
#define ORBEL_EXPANDE2(...) ORBEL_EXPANDE1(ORBEL_EXPANDE1(ORBEL_EXPANDE1(ORBEL_EXPANDE1(__VA_ARGS__))))
#define ORBEL_EXPANDE1(...) ORBEL_EXPANDE0(ORBEL_EXPANDE0(ORBEL_EXPANDE0(ORBEL_EXPANDE0(__VA_ARGS__))))
#define ORBEL_EXPANDE0(...) __VA_ARGS__

std::vector<std::string> EntradasVaciasFuncionesInterfaz() {
  std::vector<std::string> vacias;
  ORBEL_ANOTA_VACIAS(FuncionesInterfazCalculo, ObtenFuncionesInterfazCalculo, hayAreaTrabajo,
                     obtenTrazadorActivo, descartaPlanoVentanas, ponTextoBarraEstado, borraBarraEstado,
                     esCalculoInteractivo, dibujaFilasResultados, dibujaPictogramaRotulo,
                     dibujaRotuloNumerado);
  ORBEL_ANOTA_VACIAS(FuncionesInterfazDXF, ObtenFuncionesInterfazDXF, obtenTablaIsolux, obtenModo,
                     ponVerPlantillaDXF, ponVerReticula, activaControlesDXF, desactivaControlesDXF,
                     marcaPlantillaDXF, activaPlantillaDXFProductos, ajustaVentanaPlano, ponCursorEspera,
                     muestraDialogoCapasDXF, activaModoResultados, ponModoIsolux, calcula);
  ORBEL_ANOTA_VACIAS(ServiciosGestorProyectos, ObtenServiciosGestorProyectos, borraBaseIntercambio,
                     regeneraBaseIntercambio, abreBaseIntercambio, copiaBaseDatosDesdeDirTrabajo,
                     copiaBaseDatosADirTrabajo, cargaBaseProductosPreseleccionados, preparaBaseDatosProyecto,
                     obtenRutaBaseDatosActual, borraTablaAuxiliar, leePlanosBaseDatos, guardaPlanoBaseDatos,
                     borraPlanoBaseDatos, actualizaDatosReferenciasPlano, leeLuminariasPlano,
                     preparaCalculoPlano, invalidaRejillas, haySennalizacion, ajustaRevisionSennalizacion,
                     obtenCarpetaPictogramas, comparaObjetivosSennalizacion, eligeCreaDir,
                     avisaReferenciasTipoDesconocido);
  ORBEL_ANOTA_VACIAS(AccionesVentanaMensajes, ObtenAccionesVentanaMensajes, terminaPrograma, actualizaGrids,
                     refrescaVistaProductos, muestraRefDescatalogadas, redibujaVentanaFoco,
                     actualizaTrasCambioCatalogo, obtenPropietarioAvisos);
  ORBEL_ANOTA_VACIAS(EscritoresInformeRTF, ObtenEscritoresInformeRTF, escribePresupuesto,
                     escribeContraPortada);
  ORBEL_ANOTA_VACIAS(AccionesEnlaceCatalogo, ObtenAccionesEnlaceCatalogo, muestraCatalogoNoDisponible,
                     eligeCatalogo);
  ORBEL_ANOTA_VACIAS(ServiciosSincronizacion, ObtenServiciosSincronizacion, cargaProyecto,
                     obtenNombreCatalogo, guardaProductosProyecto, aseguraProductosTramos, listaPlanos,
                     sincronizaPlano, eliminaPlanosHuerfanos, actualizaProductosProyecto,
                     refrescaReferenciasTramos, recalculaUtilizados, liberaProyecto);
  ORBEL_ANOTA_VACIAS(AccionesCambioIdioma, ObtenAccionesCambioIdioma, marcaMenuIdiomas, cierraAyuda,
                     repintaAreaTrabajo, ponNombresPorDefecto, traduceTextos);
  ORBEL_ANOTA_VACIAS(AccionesSalidas, ObtenAccionesSalidas, editaSalida);
  ORBEL_ANOTA_VACIAS(ServiciosEditorPlano, ObtenServiciosEditorPlano, hayBarraEstado, ponTextoBarraEstado,
                     borraBarraEstado, obtenVerReticula, obtenVerPlantillaDXF, ponNombrePlano,
                     invalidaVentanaResultados, estaPanelBusquedaAbierto, enfocaListaPlanos,
                     pliegaPanelBusqueda, obtenAreaTrabajo, obtenModoResultados, obtenAlturaResultados,
                     obtenVerPuntosSeguridad, esPestanaSennalizacion, obtenVerZonasEvac, obtenVerZonasFire,
                     obtenVerZonasInfor);
  ORBEL_ANOTA_VACIAS(FuncionesExportaInformeRTF, ObtenFuncionesExportaInformeRTF, muestraOpciones, obtenModo,
                     activaModo, obtenModoResultados, obtenAlturaResultados, ponAlturaResultados,
                     actualizaPaleta, muestraPestanaPlanos, traeVentanaPrincipal, ventanaTrabajo);
  ORBEL_ANOTA_VACIAS(DibujosPlanoInformeRTF, ObtenDibujosPlanoInformeRTF, dibujaSombreado, dibujaIsolux,
                     dibujaProductos, dibujaRecorrido, dibujaGraficoRecorrido, dibujaPuntos, dibujaEjes,
                     actualizaVista);
  ORBEL_ANOTA_VACIAS(BitmapsPlanoInformeRTF, ObtenBitmapsPlanoInformeRTF, creaBitmapProductos,
                     creaBitmapResultados, creaBitmapPuntos, creaBitmapRecorridos, creaBitmapSennalizacion,
                     creaBitmapRotulosNumerados);
  ORBEL_ANOTA_VACIAS(FuncionesPaletaResultados, ObtenFuncionesPaletaResultados, calcula, ponModo);
  return vacias;
}
