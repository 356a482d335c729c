// TFormPrincipal: the program's main window (one instance, in the global FormPrincipal). Two tabs
// on an owner-drawn tab strip with a veto: PROYECTO, with the tool bar and the zones of the
// project (identification, designer, plans, products, objectives), and PLANOS, which hosts the
// work area beside the foldable plan search panel. It owns the main menu and its actions, the
// language submenu (built from the installed languages), the application-wide event filter
// (hints shown for the program's hint time, arrow keys kept from the plan windows, the plan
// window's hint hidden when the pointer leaves it) and the close action: the project manager's
// save question, then the window closes and the event loop ends; Cancel keeps it open.
//
// The document and help commands (print, RTF report, budget in three formats, settings, the two
// about boxes, the web tutorial) are one table of handlers: each says whether it first resolves a
// zone of the PROYECTO tab left in edit, which operation it runs and whether the lists are
// refreshed afterwards.
#pragma once

#include "interfaz/tiempo_pistas.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TFrameLstPlanos;
class TFrameProdPresel;
class TFramePortadaInforme;
class TFrameTodosObjs;
class QKeyEvent;
class QSplitter;
class QStackedWidget;
class QToolButton;
class TBarraPestanas;
class TFormTrabajo;
class TFormVenEdicion;

class TFormPrincipal : public QMainWindow {
  Q_OBJECT

public:
  explicit TFormPrincipal(QWidget *parent = nullptr);
  ~TFormPrincipal() override;

  // ---- Texts: caption, menus, actions, tool bar, both tabs and the work area.
  Q_INVOKABLE void TraduceTextos();
  void TraduceMenus();
  void TraducePestanaProyecto();
  void TraduceAcciones();
  void TraduceBarraHerramientas();
  void TraducePestanaPlanos();

  // ---- Language submenu
  void CreaMenuIdiomas();
  // The check mark moves from one row to the other (the language switch's first step).
  void MarcaMenuIdiomas(int filaAnterior, int filaNueva);
  void accionEligeIdiomaExecute(QAction *elemento);

  // ---- Tabs
  // The veto before a change of tab: false keeps the current tab.
  bool pestanasChanging(int actual, int nueva);
  void pestanasChange();
  // 0 PROYECTO, 1 PLANOS.
  int ObtenPestanaActiva() const;
  // Changes the tab as a click would (through the veto); true when it changed.
  bool CambiaPestana(int indice);

  // ---- Plan search panel of the PLANOS tab
  void pnlBusquedabitbtDesplegarClick();
  void PliegaPanelBusqueda();
  bool PanelBusquedaAbierto() const;
  int AnchoPanelBusqueda() const;
  // The name of the fold button's current glyph ("HIRUKIEZKER" or "HIRUKIESKUBI").
  const char *GlifoBotonPliegue() const { return glifoPliegue_; }

  // ---- Project commands. Save and Save as answer whether the project was saved.
  void NuevoProClick();
  void AbrirProClick();
  bool GuardarProClick();
  bool GuardarcomoProClick();
  void BorrarProClick();
  // The folder for the project: chosen or created; nothing when the user cancelled.
  std::optional<std::string> ElegirCrearDir();

  // ---- The PROYECTO tab's zones and lists
  bool EditandoZonaEnPestanaProyecto() const;
  // The question about the zone in edit: 0 kept, 1 dropped, 2 cancel.
  int GuardaCancelaZonaEnEdicionEnPestanaProyecto();
  // The title of the zone in edit; nothing when none is.
  std::optional<std::string> TituloZonaEditadaEnPestanaProyecto() const;
  void PonBorde(QWidget *zona);
  void QuitaBorde();
  void ActivaZonasPestanaProyecto(bool activa);
  void InicializaPestanaProyecto();
  void InicializaDatosPanelIdentifProy();
  // The objectives zone shows the project's objectives, out of edit, the signage tab only when the
  // project has signage.
  void MuestraObjetivosProyecto();
  void ActualizaGrids();
  // Identification zone
  void pnlIdentifProybitbtModifClick();
  void pnlIdentifProybitbtAceptarClick();
  void pnlIdentifProybitbtCancelarClick();
  // Designer zone
  void framePortadaInforme1bitbtModifClick();
  void framePortadaInforme1bitbtAceptarClick();
  void framePortadaInforme1bitbtCancelarClick();
  // Objectives zone: told after each of its frames' Modificar, Aceptar and Cancelar (the border and
  // the other zones follow its edit state), and after an Aceptar that stored the objective (the
  // project is saved).
  void FrameTodosObjs1CambioEdicion();
  void FrameTodosObjs1Guardado();
  // Accepts (Enter) or cancels (Escape) the zone in edit (false: no zone was in edit).
  bool TerminaZonaEnEdicion(bool acepta);
  // The PLANOS tab's plan list: open the selected plan and follow it in the PROYECTO tab's list.
  void frameLstPlanos2bitbtVisualizarClick();
  // Plans of the open project's plan list.
  int32_t NumPlanosProyecto() const;

  // ---- Document and help commands
  void ActImprProyExecute();
  void ActExportInformeProyRTFExecute();
  void ActImprPlanoExecute();
  void ActExportInformePlanoRTFExecute();
  void ActExportPresuProyExecute();
  void ActExportPresuProyFIEBDCExecute();
  void ActExportPresuProyTEXTOExecute();
  void ActExportPresuProyRTFExecute();
  void ValorDefectoClick();
  void mnuVersionClick();
  void mnuTravenioClick();
  void mnuTutorialClick();
  // Closes the main window (the close question decides).
  void ActSalirExecute();
  // Closes the main window without the close question: the user has just answered the session's
  // save question, whose No leaves the changes unsaved. True when the window closed.
  bool CierraSinPreguntaGuardar();

  // The work area hosted in the PLANOS tab (null until it exists).
  TFormTrabajo *ObtenAreaTrabajo() const { return trabajo_; }

  // ---- Components (names as in the form's design)
  TBarraPestanas *pestanas = nullptr;
  QStackedWidget *paginas = nullptr;
  QWidget *pestanaProyecto = nullptr, *pestanaPlanos = nullptr;
  // PROYECTO
  QWidget *pnlToolBar = nullptr;
  QToolButton *bitbtNuevoPro = nullptr, *bitbtAbrirPro = nullptr, *bitbtGuardarPro = nullptr,
              *bitbtImprimirPro = nullptr, *bitbtExportarProRTF = nullptr, *bitbtExportPresu = nullptr;
  QSplitter *sp_Vertical = nullptr, *spHorizontal = nullptr;
  QWidget *pnlSplitHorizontal = nullptr, *pnlObj = nullptr, *pnlObjDatos = nullptr, *pnlZonaPlanos = nullptr,
          *pnlLstPlanos = nullptr, *pnlZonaProductos = nullptr, *pnlProdPresel = nullptr,
          *pnlIdentifProyDatos = nullptr, *pnlProyectistaDatos = nullptr;
  QLabel *lbTitObj = nullptr, *lbTitPlanos = nullptr, *lbTitProd = nullptr, *lbTitIdentif = nullptr,
         *lbTitProyPor = nullptr;
  QLabel *pnlIdentifProylbNombre = nullptr, *pnlIdentifProyDescripcion = nullptr,
         *pnlIdentifProylbDirectorio = nullptr;
  QLineEdit *pnlIdentifProyedNombre = nullptr, *pnlIdentifProyedNombreDir = nullptr;
  QPlainTextEdit *pnlIdentifProymemoDescripcion = nullptr;
  QPushButton *pnlIdentifProybitbtModif = nullptr, *pnlIdentifProybitbtAceptar = nullptr,
              *pnlIdentifProybitbtCancelar = nullptr;
  // The orange border around the zone in edit.
  QWidget *shBorde = nullptr;
  TFramePortadaInforme *framePortadaInforme1 = nullptr;
  TFrameLstPlanos *frameLstPlanos1 = nullptr;
  TFrameProdPresel *frameProdPresel1 = nullptr;
  // The project's objectives (lighting and signage tabs), edited as a zone.
  TFrameTodosObjs *FrameTodosObjs1 = nullptr;
  // PLANOS
  QWidget *pnlBusqueda = nullptr, *pnlTrabajo = nullptr;
  TFrameLstPlanos *frameLstPlanos2 = nullptr;
  QLabel *pnlTitpnlBusqueda = nullptr;
  QSplitter *splitNavegar = nullptr;
  QAbstractButton *pnlBusquedabitbtDesplegar = nullptr;
  // Logos
  QWidget *pnlLogotipo = nullptr;
  QLabel *imgLogoTipo = nullptr, *imgLogoKemro = nullptr;
  // Menu
  QMenu *menuArchivo = nullptr, *ExportPresu = nullptr, *menuPersonalizar = nullptr, *mnuIdiomas = nullptr,
        *menuAyuda = nullptr;
  QAction *NuevoPro = nullptr, *AbrirPro = nullptr, *GuardarPro = nullptr, *GuardarcomoPro = nullptr,
          *BorrarPro = nullptr, *ImprInforme = nullptr, *ExportInformeRTF = nullptr,
          *ExportPresuFIEBDC = nullptr, *ExportPresuTEXTO = nullptr, *ExportPresuRTF = nullptr,
          *menuSalir = nullptr, *ValorDefecto = nullptr, *mnuOrbel = nullptr, *mnuVersion = nullptr,
          *mnuTutorial = nullptr, *mnuTravenio = nullptr;
  // Actions of the action list
  QAction *ActSalir = nullptr, *ActImprProy = nullptr, *ActImprPlano = nullptr, *ActExportPresuProy = nullptr,
          *ActExportInformeProyRTF = nullptr, *ActExportInformePlanoRTF = nullptr,
          *ActExportPresuProyFIEBDC = nullptr, *ActExportPresuProyTEXTO = nullptr,
          *ActExportPresuProyRTF = nullptr;

protected:
  void closeEvent(QCloseEvent *evento) override;
  void showEvent(QShowEvent *evento) override;
  bool eventFilter(QObject *objeto, QEvent *evento) override;
  void keyPressEvent(QKeyEvent *evento) override;

public:
  // One entry of the table of document and help commands (defined with the table).
  struct AccionDocumento;

private:
  void CreaComponentes();
  QWidget *CreaPestanaProyecto();
  QWidget *CreaPestanaPlanos();
  void CreaMenus();
  void CreaAcciones();
  void AplicaMarca();
  void EjecutaAccionDocumento(const AccionDocumento &accion);
  // The fold button stands on the splitter, vertically centred on the work area.
  void ColocaBotonPliegue();
  void PonGlifoPliegue(const char *nombre);
  void PonAnchoPanelBusqueda(int ancho);
  // The work area's current plan window refits the whole plan with its margin.
  void AjustaVentanaPlanoActual();
  TFormVenEdicion *VentanaPlanoActual() const;
  // The main window's entries in the tables of calls up into the user interface.
  void ConectaVentanaPrincipal();
  void DesconectaVentanaPrincipal();
  // Before New and Open: the zone in edit resolved and saved, or the project's save question.
  // False abandons the command.
  bool ResuelveProyectoAntesDeCambiar();
  // New without its questions (also after an open that failed).
  void CreaProyectoNuevo();
  // The identification edits read-only or editable.
  void PonModoEdicionIdentif(bool editando);
  void EnlazaCatalogoProyectoAbierto(bool &fallido);
  void CopiaFotometriasYPictogramas();

  void ColocaBorde();
  // The objectives column no wider than its widest; the rest of the width to the lists.
  void AjustaColumnaObjetivos();

  std::function<std::optional<std::string>()> eligeCreaDirAnterior_;
  std::function<void()> actualizaGridsAnterior_;
  std::function<void()> actualizaTrasCambioCatalogoAnterior_;
  QWidget *zonaBorde_ = nullptr; // the zone the border stands around, while shown
  TFormTrabajo *trabajo_ = nullptr;
  const char *glifoPliegue_ = "HIRUKIEZKER";
  // The close runs without its save question (CierraSinPreguntaGuardar).
  bool cierreSinPregunta_ = false;
  int anchoBusqueda_ = 257; // the search panel's width, kept for the times it is not laid out
};

extern TFormPrincipal *FormPrincipal;

// Points the interface's table of upward calls, and the plan editor's entry of the hosted work
// area, at the main window in FormPrincipal, read at each call: without a main window they answer
// as their empty entries do. The main window calls it when it is made, start-up with the other
// tables (InstalaFuncionesInterfaz).
void ConectaServiciosVentanaPrincipal();

// Every open window takes its captions again from the string table: the main window (and through
// it the work area), and every other top-level window that declares an invokable TraduceTextos.
void TraduceVentanasAbiertas();
