/*
 * Builds and runs the main window: a PROYECTO tab with the project's details, plans, products and
 * objectives, and a plans tab with a search panel beside the work area. The constructor creates
 * actions, menus and pages, fills them from the current project, and then hooks the window into
 * the language, catalogue, project-manager and plan-editor services, which call back through the
 * global FormPrincipal. On the PROYECTO tab one zone at a time is meant to be in edit: it gets a
 * border, the other zones' buttons are disabled, and leaving the tab or running certain commands
 * first settles it. Document and help commands go through one table that says what to ask, run and
 * refresh. The destructor undoes the hooks.
 */
#include "shell/form_principal.h"
#include "core/protege_manejador.h"
#include "core/vista_plano.h"

#include "core/carpetas_configuracion.h"
#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/tabla_cadenas.h"
#include "database/presupuesto.h"
#include "database/ventana_mensajes_catalogo.h"
#include "objectives_ui/controles_objetivos.h"
#include "objectives_ui/form_ed_escalera.h"
#include "objectives_ui/frame_obj.h"
#include "objectives_ui/frame_obj_senalizacion.h"
#include "objectives_ui/frame_todos_objs.h"
#include "planeditor/form_trabajo.h"
#include "products_ui/frame_prod_presel.h"
#include "report/imprime_informe.h"
#include "rtf/exporta_informe_rtf.h"
#include "planeditor/form_ven_edicion.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/escritorio.h"
#include "platform/ventanas.h"
#include "interfaz/barra_pestanas.h"
#include "interfaz/estilo_interfaz.h"
#include "shell/form_acerca_de_orbel.h"
#include "shell/form_config_orbel.h"
#include "shell/form_acerca_de_travenio.h"
#include "shell/form_formato_presu.h"
#include "interfaz/form_paleta_control.h"
#include "planeditor/frame_lst_planos.h"
#include "shell/frame_portada_informe.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/servicios_gestor_proyectos.h"
#include "platform/formato.h"
#include "platform/traduccion_qt.h"
#include "interfaz/imagenes_interfaz.h"
#include "interfaz/servicios_interfaz.h"
#include "shell/logica_principal.h"
#include "interfaz/textos_interfaz.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

// Set at the start of the constructor and cleared by the destructor. The service callbacks capture
// no window and test this pointer on each call, so they do nothing, or return a neutral value,
// while there is no window.
TFormPrincipal *FormPrincipal = nullptr;

namespace {

// These numbers index both the tab bar and the stacked pages, so CreaComponentes has to add tabs
// and pages in this same order.
constexpr int kPestanaProyecto = 0;
constexpr int kPestanaPlanos = 1;
constexpr int kAltoBotonPliegue = 300;
constexpr int kAnchoBotonPliegue = 8;
// The objectives column's widest: the frames' labels at the program's font wrap into each other
// below this width (273 pixels suited a smaller font).
constexpr int kAnchoMaximoObjetivos = 330;

// A zone of the PROYECTO tab: a title band over a panel of its own.
QWidget *CreaZona(QWidget *padre, QLabel *&titulo, QWidget *&panel) {
  // The title band and the panel are handed back through the reference parameters, and the caller
  // fills the panel. The panel has the stretch, so the band keeps its own height and the panel
  // takes the rest.
  auto *zona = new QWidget(padre);
  titulo = CreaBandaTitulo(zona);
  panel = new QWidget(zona);
  auto *l = new QVBoxLayout(zona);
  l->setContentsMargins(3, 3, 3, 3);
  l->setSpacing(2);
  l->addWidget(titulo);
  l->addWidget(panel, 1);
  return zona;
}

QToolButton *CreaBotonBarra(QWidget *padre, const char *nombre, GlifoInterfaz glifo) {
  auto *b = new QToolButton(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setIcon(IconoInterfaz(glifo));
  b->setIconSize(QSize(22, 22));
  b->setFixedSize(QSize(30, 30));
  b->setAutoRaise(true);
  return b;
}

QAction *CreaAccion(QObject *padre, const char *nombre) {
  auto *a = new QAction(padre);
  a->setObjectName(QString::fromLatin1(nombre));
  return a;
}

// A button that is only its picture, drawn over its whole size (the fold button is 8 pixels wide:
// a tool button's frame and margins would leave its glyph no room).
class BotonImagen : public QAbstractButton {
public:
  // Without a focus policy, a click on the button leaves the keyboard focus where it was.
  explicit BotonImagen(QWidget *padre) : QAbstractButton(padre) { setFocusPolicy(Qt::NoFocus); }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter g(this);
    g.drawPixmap(rect(), icon().pixmap(size()));
  }
};

// The search starts at the object itself, so an object counts as its own descendant. A null object
// gives false.
bool EsDescendienteDe(QObject *objeto, const QObject *antecesor) {
  for (QObject *o = objeto; o; o = o->parent())
    if (o == antecesor) return true;
  return false;
}

// Finds the nearest plan window at or above the object by walking up its parents, or null when the
// object lies outside all of them.
TFormVenEdicion *VentanaPlanoDe(QObject *objeto) {
  for (QObject *o = objeto; o; o = o->parent())
    if (auto *v = qobject_cast<TFormVenEdicion *>(o)) return v;
  return nullptr;
}

} // namespace

// One document or help command: whether it first resolves a zone of the PROYECTO tab left in
// edit, the operation it runs (none while the operation's subsystem has not been built) and
// whether every list is refreshed afterwards.
struct TFormPrincipal::AccionDocumento {
  const char *nombre;
  bool preguntaZona;
  void (*operacion)(TFormPrincipal &);
  bool actualizaGrids;
};

namespace {

// These thin wrappers exist to give each export the signature the command table stores; the window
// argument goes unused.
void ExportaPresupuestoFIEBDC(TFormPrincipal &) { ExportaPresupuestoCatalogo(kFormatoFIEBDC, 0); }
void ExportaPresupuestoTexto(TFormPrincipal &) { ExportaPresupuestoCatalogo(kFormatoTexto, 0); }
void ExportaPresupuestoDocumentoRTF(TFormPrincipal &) { ExportaPresupuestoRTF(); }

// Both pointers to the dialog agree on its life: the unique_ptr destroys it at the end of this
// function, and its destructor takes it off the main window's list of children. The format is read
// after exec returns, and a cancelled dialog gives -1, which falls into the default case and
// exports nothing.
void EligeFormatoYExportaPresupuesto(TFormPrincipal &principal) {
  auto dialogo = std::make_unique<TFormFormatoPresu>(&principal);
  dialogo->PreparaOpciones();
  CentraVentana(dialogo.get(), &principal);
  dialogo->exec();
  switch (dialogo->ObtenFormato()) {
  case kFormatoFIEBDC: ExportaPresupuestoCatalogo(kFormatoFIEBDC, 0); break;
  case kFormatoTexto: ExportaPresupuestoCatalogo(kFormatoTexto, 0); break;
  case kFormatoRTF: ExportaPresupuestoRTF(); break;
  default: break;
  }
}

// Needs a dialog type that can be built from the main window alone. Each instantiation has the
// signature of a table operation, so a new plain dialog needs a table entry and no function of its
// own.
template <typename Dialogo>
void MuestraDialogoModal(TFormPrincipal &principal) {
  auto dialogo = std::make_unique<Dialogo>(&principal);
  CentraVentana(dialogo.get(), &principal);
  dialogo->exec();
}

// The language comes from the user INI on each call. Without an INI an empty language is passed on
// to DireccionTutorial.
void AbreTutorial(TFormPrincipal &principal) {
  const GestorFichConfig *ini = ObtenIniUsuario();
  const std::string idioma = ini ? ini->LeeValor("QORVE", "IDIOMA", 256) : std::string();
  AbreEnEscritorio(&principal, DireccionTutorial(idioma));
}

// The project report prints whatever the user's plan; the plan report prints the current plan.
void ImprimeProyecto(TFormPrincipal &) { (void)ImprimeInformeProyecto(FormTrabajo); } // it told the user
void ImprimePlano(TFormPrincipal &) {
  (void)ImprimeInformePlano(FormTrabajo, ObtenPlanoActual());
} // the same

// The RTF reports, as the printed ones: the whole project, or the current plan.
void ExportaProyectoRTF(TFormPrincipal &) { (void)ExportaInformeProyectoRTF(); } // it told the user
void ExportaPlanoRTF(TFormPrincipal &) { (void)ExportaInformePlanoRTF(ObtenPlanoActual()); } // the same

// The columns are the name, whether a zone in edit is settled first, the operation, and whether
// the lists are refreshed afterwards. For example, ActImprProy asks, prints and refreshes, while
// ActImprPlano just prints the current plan.
const TFormPrincipal::AccionDocumento kAccionesDocumento[] = {
    {"ActImprProy", true, ImprimeProyecto, true},
    {"ActExportInformeProyRTF", true, ExportaProyectoRTF, true},
    {"ActImprPlano", false, ImprimePlano, false},
    {"ActExportInformePlanoRTF", false, ExportaPlanoRTF, false},
    {"ActExportPresuProy", false, EligeFormatoYExportaPresupuesto, true},
    {"ActExportPresuProyFIEBDC", true, ExportaPresupuestoFIEBDC, true},
    {"ActExportPresuProyTEXTO", true, ExportaPresupuestoTexto, true},
    {"ActExportPresuProyRTF", true, ExportaPresupuestoDocumentoRTF, true},
    {"ValorDefecto", false, MuestraDialogoModal<TFormConfigOrbel>, false},
    {"mnuVersion", false, MuestraDialogoModal<TFormAcercaDeOrbel>, false},
    {"mnuTravenio", false, MuestraDialogoModal<TFormAcercaDeTravenio>, false},
    {"mnuTutorial", false, AbreTutorial, false},
};

// A linear search by exact name. The reference returned points into the constant table, so it
// stays valid for the whole run. A name with no entry is a programming error and ends the program,
// so renaming an entry means changing its handler too.
const TFormPrincipal::AccionDocumento &AccionDocumentoDe(const char *nombre) {
  for (const auto &a : kAccionesDocumento)
    if (std::string_view(a.nombre) == nombre) return a;
  std::abort(); // every handler below names an entry of the table
}

// The application-wide filter: hints for the program's hint time, arrow keys kept from the plan
// windows, and the plan window's hint hidden when the pointer moves elsewhere.
class FiltroEventosAplicacion : public QObject {
public:
  explicit FiltroEventosAplicacion(QObject *padre) : QObject(padre) {}

  // Asked anew on each event instead of storing a window, because the active plan window changes
  // while the filter stays installed. It may be empty or return null, and both cases are tested.
  std::function<TFormVenEdicion *()> ventanaPlanoActual;

protected:
  // Returning true stops the event here and returning false lets it reach its object. Tooltips
  // that were shown and plain arrow keys inside plan windows are stopped; mouse moves and leaves
  // are merely observed.
  bool eventFilter(QObject *objeto, QEvent *evento) override {
    switch (evento->type()) {
    case QEvent::ToolTip: {
      auto *w = qobject_cast<QWidget *>(objeto);
      // Non-widget objects and widgets without a hint of their own go on to their normal handling.
      if (!w || w->toolTip().isEmpty()) return false;
      const auto *ayuda = static_cast<QHelpEvent *>(evento);
      QToolTip::showText(ayuda->globalPos(), w->toolTip(), w, QRect(), ObtenTiempoPistas());
      // Stopped here because the widget's default handling would show the hint again with Qt's own
      // display time.
      return true;
    }
    case QEvent::KeyPress: {
      const auto *tecla = static_cast<QKeyEvent *>(evento);
      const bool flecha = tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down ||
                          tecla->key() == Qt::Key_Left || tecla->key() == Qt::Key_Right;
      // The test covers the plan window and everything inside it. An arrow with a modifier, such
      // as Shift+Left, still gets through.
      if (flecha && tecla->modifiers() == Qt::NoModifier && VentanaPlanoDe(objeto)) return true;
      return false;
    }
    case QEvent::MouseMove: {
      TFormVenEdicion *plano = ventanaPlanoActual ? ventanaPlanoActual() : nullptr;
      // Widgets only: the window system's window sees every move first, whatever lies under it.
      if (plano && objeto->isWidgetType() && !EsDescendienteDe(objeto, plano)) plano->OcultaPista();
      return false;
    }
    case QEvent::Leave: {
      // Widgets that do not track the mouse see no moves: the pointer leaving the plan window
      // is the move elsewhere.
      TFormVenEdicion *plano = ventanaPlanoActual ? ventanaPlanoActual() : nullptr;
      // Compares with the plan window itself, so leaving one of its child widgets does not hide
      // the hint.
      if (plano && objeto == plano) plano->OcultaPista();
      return false;
    }
    default: return false;
    }
  }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TFormPrincipal::TFormPrincipal(QWidget *parent) : QMainWindow(parent) {
  // Set before anything else is built, so that services called while the components are being
  // created can already find the window.
  FormPrincipal = this;
  ConectaServiciosVentanaPrincipal();
  setObjectName(QStringLiteral("FormPrincipal"));
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setMinimumSize(400, 300);
  // Has to run before the work area is made, since it creates pnlTrabajo, the work area's parent.
  CreaComponentes();

  // The whole primary screen.
  if (QScreen *pantalla = QGuiApplication::primaryScreen()) {
    const QRect r = pantalla->availableGeometry();
    resize(r.width(), r.height());
    move(r.left(), r.top());
  }
  AplicaMarca();
  // The work area fills the work panel by itself; it creates the plan windows and palettes.
  trabajo_ = new TFormTrabajo(pnlTrabajo);
  // Reads the current project without testing for null, so a project must exist before this window
  // is constructed. It also needs the frames made in CreaComponentes.
  InicializaPestanaProyecto();
  CreaMenuIdiomas();
  TraduceTextos();
  // Hooked up last, so that a language, catalogue or project-manager callback reaches a window
  // whose panels and menus already exist.
  ConectaVentanaPrincipal();

  // The filter is a child of the window and is destroyed with it; Qt then drops it from the
  // application by itself.
  auto *filtro = new FiltroEventosAplicacion(this);
  filtro->ventanaPlanoActual = [this] { return VentanaPlanoActual(); };
  qApp->installEventFilter(filtro);
}

// The hooks are taken back before the global pointer is cleared. The comparison keeps a second
// window's pointer intact if one has been constructed since.
TFormPrincipal::~TFormPrincipal() {
  DesconectaVentanaPrincipal();
  if (FormPrincipal == this) FormPrincipal = nullptr;
}

void TFormPrincipal::CreaComponentes() {
  // Actions come before menus because several menu items are connected to them; in the opposite
  // order CreaMenus would connect to pointers not yet set.
  CreaAcciones();
  CreaMenus();

  auto *centro = new QWidget(this);
  auto *vertical = new QVBoxLayout(centro);
  vertical->setContentsMargins(10, 10, 15, 10);
  vertical->setSpacing(0);

  // The bar and the page stack are separate widgets kept in step by hand. Its two tabs start
  // without text and are named by the translation methods.
  pestanas = new TBarraPestanas(centro);
  pestanas->setObjectName(QStringLiteral("pestanas"));
  pestanas->PonAnchoPestana(300);
  pestanas->addTab(QString());
  pestanas->addTab(QString());
  // Asked before a change, with the power to refuse it; the currentChanged connection further down
  // acts once the change has been made.
  pestanas->puedeCambiar = [this](int actual, int nueva) { return pestanasChanging(actual, nueva); };

  pnlLogotipo = new QWidget(centro);
  pnlLogotipo->setObjectName(QStringLiteral("pnlLogotipo"));
  imgLogoTipo = new QLabel(pnlLogotipo);
  imgLogoTipo->setPixmap(LogoProducto(false, QSize(150, 34)));
  imgLogoKemro = new QLabel(pnlLogotipo);
  imgLogoKemro->setPixmap(LogoProducto(true, QSize(150, 34)));
  auto *logos = new QHBoxLayout(pnlLogotipo);
  logos->setContentsMargins(0, 0, 0, 3);
  logos->addWidget(imgLogoTipo);
  logos->addWidget(imgLogoKemro);

  auto *cabecera = new QHBoxLayout;
  cabecera->addWidget(pestanas, 0, Qt::AlignBottom);
  cabecera->addStretch(1);
  cabecera->addWidget(pnlLogotipo, 0, Qt::AlignBottom);
  vertical->addLayout(cabecera);

  paginas = new QStackedWidget(centro);
  paginas->setObjectName(QStringLiteral("paginas"));
  auto *marco = new QFrame(centro);
  marco->setFrameShape(QFrame::Box);
  marco->setLineWidth(1);
  auto *enMarco = new QVBoxLayout(marco);
  enMarco->setContentsMargins(1, 1, 1, 1);
  enMarco->addWidget(paginas);
  vertical->addWidget(marco, 1);

  pestanaProyecto = CreaPestanaProyecto();
  pestanaPlanos = CreaPestanaPlanos();
  paginas->addWidget(pestanaProyecto);
  paginas->addWidget(pestanaPlanos);
  paginas->setCurrentIndex(kPestanaProyecto);
  pestanas->setCurrentIndex(kPestanaProyecto);
  // Connected after the first page has been selected, so that building the window does not run
  // pestanasChange before the work area and the lists are ready. The page is turned first because
  // pestanasChange works on the page now shown.
  connect(pestanas, &QTabBar::currentChanged, this, ManejadorProtegido(this, [this](int i) {
            paginas->setCurrentIndex(i);
            pestanasChange();
          }));
  setCentralWidget(centro);
}

QWidget *TFormPrincipal::CreaPestanaProyecto() {
  // Created without a parent; adding it to the page stack in CreaComponentes gives it its owner.
  auto *pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("pestanaProyecto"));
  PonFondoPanel(pagina);

  pnlToolBar = new QWidget(pagina);
  pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
  bitbtNuevoPro = CreaBotonBarra(pnlToolBar, "bitbtNuevoPro", GlifoInterfaz::NuevoProyecto);
  bitbtAbrirPro = CreaBotonBarra(pnlToolBar, "bitbtAbrirPro", GlifoInterfaz::AbrirProyecto);
  bitbtGuardarPro = CreaBotonBarra(pnlToolBar, "bitbtGuardarPro", GlifoInterfaz::GuardarProyecto);
  bitbtImprimirPro = CreaBotonBarra(pnlToolBar, "bitbtImprimirPro", GlifoInterfaz::ImprimirInforme);
  bitbtExportarProRTF = CreaBotonBarra(pnlToolBar, "bitbtExportarProRTF", GlifoInterfaz::ExportarRTF);
  bitbtExportPresu = CreaBotonBarra(pnlToolBar, "bitbtExportPresu", GlifoInterfaz::ExportarPresupuesto);
  auto *barra = new QHBoxLayout(pnlToolBar);
  barra->setContentsMargins(4, 3, 4, 3);
  barra->setSpacing(2);
  for (QToolButton *b : {bitbtNuevoPro, bitbtAbrirPro, bitbtGuardarPro}) barra->addWidget(b);
  barra->addSpacing(10);
  for (QToolButton *b : {bitbtImprimirPro, bitbtExportarProRTF, bitbtExportPresu}) barra->addWidget(b);
  barra->addStretch(1);
  connect(bitbtImprimirPro, &QToolButton::clicked, this,
          ManejadorProtegido(this, [this] { ActImprProyExecute(); }));
  connect(bitbtExportarProRTF, &QToolButton::clicked, this,
          ManejadorProtegido(this, [this] { ActExportInformeProyRTFExecute(); }));
  connect(bitbtExportPresu, &QToolButton::clicked, this,
          ManejadorProtegido(this, [this] { ActExportPresuProyExecute(); }));

  // Identification (left) and designer details (right) on top; plans over products below; the
  // objectives at the right, never wider than their frame needs.
  sp_Vertical = new QSplitter(Qt::Horizontal, pagina);
  sp_Vertical->setObjectName(QStringLiteral("sp_Vertical"));
  sp_Vertical->setChildrenCollapsible(false);
  pnlSplitHorizontal = new QWidget(sp_Vertical);
  pnlSplitHorizontal->setObjectName(QStringLiteral("pnlSplitHorizontal"));

  QWidget *zonaIdentif = CreaZona(pnlSplitHorizontal, lbTitIdentif, pnlIdentifProyDatos);
  pnlIdentifProyDatos->setObjectName(QStringLiteral("pnlIdentifProyDatos"));
  pnlIdentifProylbNombre = new QLabel(pnlIdentifProyDatos);
  pnlIdentifProyDescripcion = new QLabel(pnlIdentifProyDatos);
  pnlIdentifProylbDirectorio = new QLabel(pnlIdentifProyDatos);
  pnlIdentifProyedNombre = new QLineEdit(pnlIdentifProyDatos);
  pnlIdentifProymemoDescripcion = new QPlainTextEdit(pnlIdentifProyDatos);
  pnlIdentifProyedNombreDir = new QLineEdit(pnlIdentifProyDatos);
  // Room for three lines plus 12 pixels for frame and margins: with a line spacing of 16 the
  // height is 16 * 3 + 12 = 60.
  pnlIdentifProymemoDescripcion->setFixedHeight(
      pnlIdentifProymemoDescripcion->fontMetrics().lineSpacing() * 3 + 12);
  // Read-only until the identification zone's edit mode: light grey fields.
  for (QWidget *campo : std::initializer_list<QWidget *>{
           pnlIdentifProyedNombre, pnlIdentifProymemoDescripcion, pnlIdentifProyedNombreDir}) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, QColor(238, 238, 238));
    campo->setPalette(p);
  }
  pnlIdentifProyedNombre->setReadOnly(true);
  pnlIdentifProymemoDescripcion->setReadOnly(true);
  pnlIdentifProyedNombreDir->setReadOnly(true);
  pnlIdentifProybitbtModif = new QPushButton(pnlIdentifProyDatos);
  pnlIdentifProybitbtModif->setObjectName(QStringLiteral("pnlIdentifProybitbtModif"));
  pnlIdentifProybitbtAceptar = CreaBotonGlifo(pnlIdentifProyDatos, GlifoInterfaz::Aceptar);
  pnlIdentifProybitbtAceptar->setObjectName(QStringLiteral("pnlIdentifProybitbtAceptar"));
  pnlIdentifProybitbtCancelar = CreaBotonGlifo(pnlIdentifProyDatos, GlifoInterfaz::Cancelar);
  pnlIdentifProybitbtCancelar->setObjectName(QStringLiteral("pnlIdentifProybitbtCancelar"));
  for (QPushButton *b : {pnlIdentifProybitbtModif, pnlIdentifProybitbtAceptar, pnlIdentifProybitbtCancelar})
    b->setAutoDefault(false);
  auto *formIdentif = new QFormLayout;
  formIdentif->setContentsMargins(6, 6, 6, 0);
  formIdentif->addRow(pnlIdentifProylbNombre, pnlIdentifProyedNombre);
  formIdentif->addRow(pnlIdentifProyDescripcion, pnlIdentifProymemoDescripcion);
  formIdentif->addRow(pnlIdentifProylbDirectorio, pnlIdentifProyedNombreDir);
  auto *botonesIdentif = new QHBoxLayout;
  botonesIdentif->setContentsMargins(6, 0, 6, 6);
  botonesIdentif->addStretch(1);
  botonesIdentif->addWidget(pnlIdentifProybitbtModif);
  botonesIdentif->addWidget(pnlIdentifProybitbtAceptar);
  botonesIdentif->addWidget(pnlIdentifProybitbtCancelar);
  auto *identif = new QVBoxLayout(pnlIdentifProyDatos);
  identif->setContentsMargins(0, 0, 0, 0);
  identif->addLayout(formIdentif);
  identif->addStretch(1);
  identif->addLayout(botonesIdentif);
  // The zone starts out of edit. Which of the three buttons are hidden is also the record of the
  // edit state: a hidden Modificar means the identification is being edited.
  pnlIdentifProybitbtAceptar->hide();
  pnlIdentifProybitbtCancelar->hide();
  connect(pnlIdentifProybitbtModif, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { pnlIdentifProybitbtModifClick(); }));
  connect(pnlIdentifProybitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { pnlIdentifProybitbtAceptarClick(); }));
  connect(pnlIdentifProybitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { pnlIdentifProybitbtCancelarClick(); }));

  QWidget *zonaProyectista = CreaZona(pnlSplitHorizontal, lbTitProyPor, pnlProyectistaDatos);
  pnlProyectistaDatos->setObjectName(QStringLiteral("pnlProyectistaDatos"));
  framePortadaInforme1 = new TFramePortadaInforme(pnlProyectistaDatos);
  framePortadaInforme1->setObjectName(QStringLiteral("framePortadaInforme1"));
  {
    auto *l = new QVBoxLayout(pnlProyectistaDatos);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(framePortadaInforme1);
  }
  // The frame's buttons are wired to the window and not to the frame's own handlers. The window's
  // methods call those handlers and add what the frame cannot do: the border, the disabling of
  // other zones and the saving of the project.
  connect(framePortadaInforme1->bitbtModif, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { framePortadaInforme1bitbtModifClick(); }));
  connect(framePortadaInforme1->bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { framePortadaInforme1bitbtAceptarClick(); }));
  connect(framePortadaInforme1->bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { framePortadaInforme1bitbtCancelarClick(); }));

  spHorizontal = new QSplitter(Qt::Vertical, pnlSplitHorizontal);
  spHorizontal->setChildrenCollapsible(false);
  QWidget *zonaPlanos = CreaZona(spHorizontal, lbTitPlanos, pnlLstPlanos);
  pnlZonaPlanos = zonaPlanos;
  pnlZonaPlanos->setObjectName(QStringLiteral("pnlZonaPlanos"));
  pnlLstPlanos->setObjectName(QStringLiteral("pnlLstPlanos"));
  QWidget *zonaProductos = CreaZona(spHorizontal, lbTitProd, pnlProdPresel);
  pnlZonaProductos = zonaProductos;
  pnlZonaProductos->setObjectName(QStringLiteral("pnlZonaProductos"));
  pnlProdPresel->setObjectName(QStringLiteral("pnlProdPresel"));
  for (QWidget *lista : {pnlLstPlanos, pnlProdPresel}) {
    PonFondoPanel(lista, Qt::white);
    lista->setMinimumHeight(120);
  }
  {
    // The project's products grid, refreshed with every list (ActualizaGrids).
    frameProdPresel1 = new TFrameProdPresel(pnlProdPresel);
    frameProdPresel1->setObjectName(QStringLiteral("FrameProdPresel1"));
    // The list's changing commands run with the list framed and the other zones disabled; the
    // lists are refreshed after them.
    frameProdPresel1->envuelveComando = [this](const std::function<void()> &comando) {
      // The steps nest: border on, zones off, command, refresh, then border and zones back. The
      // refresh happens while the other zones are still disabled, so their buttons cannot be used
      // on lists that are out of date.
      PonBorde(pnlProdPresel);
      ActivaZonasPestanaProyecto(false);
      comando();
      ActualizaGrids();
      QuitaBorde();
      ActivaZonasPestanaProyecto(true);
    };
    auto *l = new QVBoxLayout(pnlProdPresel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(frameProdPresel1);
  }
  frameLstPlanos1 = new TFrameLstPlanos(pnlLstPlanos);
  frameLstPlanos1->setObjectName(QStringLiteral("frameLstPlanos1"));
  {
    auto *l = new QVBoxLayout(pnlLstPlanos);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(frameLstPlanos1);
  }
  // Every plan command of the PROYECTO tab's list shows the border around the list meanwhile.
  frameLstPlanos1->envuelveComando = [this](const std::function<void()> &comando) {
    PonBorde(pnlLstPlanos);
    comando();
    QuitaBorde();
  };
  spHorizontal->addWidget(zonaPlanos);
  spHorizontal->addWidget(zonaProductos);
  // The plans and the products share the height left under the top zones evenly: each list keeps
  // several rows in sight (the products' buttons set that zone's least height).
  spHorizontal->setStretchFactor(0, 1);
  spHorizontal->setStretchFactor(1, 1);
  spHorizontal->setSizes({1000, 1000}); // scaled to the splitter's height, half each

  auto *arriba = new QHBoxLayout;
  arriba->setSpacing(6);
  arriba->addWidget(zonaIdentif, 1);
  arriba->addWidget(zonaProyectista, 1);
  auto *izquierda = new QVBoxLayout(pnlSplitHorizontal);
  izquierda->setContentsMargins(0, 0, 0, 0);
  izquierda->addLayout(arriba);
  izquierda->addWidget(spHorizontal, 1);

  QLabel *titObj = nullptr;
  pnlObj = CreaZona(sp_Vertical, titObj, pnlObjDatos);
  lbTitObj = titObj;
  pnlObj->setObjectName(QStringLiteral("pnlObj"));
  pnlObjDatos->setObjectName(QStringLiteral("pnlObjDatos"));
  // The project's objectives frame; its buttons act on the project, and the zone follows them.
  FrameTodosObjs1 = new TFrameTodosObjs(pnlObjDatos);
  FrameTodosObjs1->setObjectName(QStringLiteral("FrameTodosObjs1"));
  FrameTodosObjs1->pnlTitulo->hide(); // the zone's own title band names it
  FrameTodosObjs1->EnlazaBotonesProyecto([this] { FrameTodosObjs1CambioEdicion(); },
                                         [this] { FrameTodosObjs1Guardado(); });
  {
    auto *l = new QVBoxLayout(pnlObjDatos);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(FrameTodosObjs1);
  }
  // This maximum is also what AjustaColumnaObjetivos reads when it hands surplus width back to the
  // left pane.
  pnlObj->setMaximumWidth(kAnchoMaximoObjetivos);
  pnlObj->setMinimumWidth(180);
  sp_Vertical->addWidget(pnlSplitHorizontal);
  sp_Vertical->addWidget(pnlObj);
  sp_Vertical->setStretchFactor(0, 1);
  sp_Vertical->setStretchFactor(1, 0);
  sp_Vertical->installEventFilter(this); // the objectives column kept within its widest

  auto *l = new QVBoxLayout(pagina);
  l->setContentsMargins(4, 4, 4, 4);
  l->setSpacing(4);
  l->addWidget(pnlToolBar);
  l->addWidget(sp_Vertical, 1);

  // A plain orange panel that serves as the border. It is laid behind a zone and made slightly
  // larger, so that just its rim shows. The page is a first parent; PonBorde moves it to the
  // parent of the zone it marks.
  shBorde = new QWidget(pagina);
  shBorde->setObjectName(QStringLiteral("shBorde"));
  shBorde->setAutoFillBackground(true);
  PonFondoPanel(shBorde, QColor(255, 86, 30));
  shBorde->hide();

  connect(bitbtNuevoPro, &QToolButton::clicked, this, ManejadorProtegido(this, [this] { NuevoProClick(); }));
  connect(bitbtAbrirPro, &QToolButton::clicked, this, ManejadorProtegido(this, [this] { AbrirProClick(); }));
  connect(bitbtGuardarPro, &QToolButton::clicked, this,
          ManejadorProtegido(this, [this] { (void)GuardarProClick(); }));
  return pagina;
}

QWidget *TFormPrincipal::CreaPestanaPlanos() {
  auto *pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("pestanaPlanos"));
  PonFondoPanel(pagina);

  splitNavegar = new QSplitter(Qt::Horizontal, pagina);
  splitNavegar->setObjectName(QStringLiteral("splitNavegar"));
  // The handle is as wide as the fold button, which is placed exactly over it.
  splitNavegar->setHandleWidth(kAnchoBotonPliegue);
  splitNavegar->setChildrenCollapsible(false);

  pnlBusqueda = new QWidget(splitNavegar);
  pnlBusqueda->setObjectName(QStringLiteral("pnlBusqueda"));
  pnlBusqueda->setMinimumWidth(kAnchoMinimoBusqueda);
  pnlBusqueda->setMaximumWidth(kAnchoMaximoBusqueda);
  pnlTitpnlBusqueda = CreaBandaTitulo(pnlBusqueda);
  pnlTitpnlBusqueda->setObjectName(QStringLiteral("pnlTitpnlBusqueda"));
  pnlTitpnlBusqueda->setMinimumWidth(0);
  // The panel may shrink to 2 pixels: its contents must not hold it open.
  pnlTitpnlBusqueda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  frameLstPlanos2 = new TFrameLstPlanos(pnlBusqueda);
  frameLstPlanos2->setObjectName(QStringLiteral("frameLstPlanos2"));
  frameLstPlanos2->setFocusPolicy(Qt::StrongFocus);
  frameLstPlanos2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  frameLstPlanos2->setMinimumWidth(0);
  frameLstPlanos2->bitbtEliminar->hide();
  frameLstPlanos2->PonFormaEstrecha();
  // Up and down open the plan they reach; a click opens the plan of a row other than the last.
  frameLstPlanos2->teclaGrid = [this](int tecla) {
    frameLstPlanos2->dbgPlanosKeyDown(tecla);
    if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) frameLstPlanos2bitbtVisualizarClick();
  };
  // The wheel moves the row and opens the plan it reaches, as the arrow keys do.
  frameLstPlanos2->ruedaGrid = [this](int delta) {
    // The selected plan is compared before and after the turn, so a wheel turn at either end of
    // the list, where the row cannot move, does not open the same plan again.
    const std::string antes = frameLstPlanos2->ObtenIdPlanoSeleccionado();
    frameLstPlanos2->dbgPlanosRuedaRaton(delta);
    if (frameLstPlanos2->ObtenIdPlanoSeleccionado() != antes) frameLstPlanos2bitbtVisualizarClick();
  };
  frameLstPlanos2->pulsaFila = [this](int fila) {
    const FilaPlano *f = frameLstPlanos2->Fila(fila);
    if (!f || f->idPlano == frameLstPlanos2->ObtenIdPlanoPulsado()) return;
    // Recorded before the plan is opened, so a second click on the same row returns at the test
    // above.
    frameLstPlanos2->PonIdPlanoPulsado(f->idPlano);
    frameLstPlanos2bitbtVisualizarClick();
  };
  auto *busqueda = new QVBoxLayout(pnlBusqueda);
  busqueda->setContentsMargins(0, 0, 0, 0);
  busqueda->setSpacing(2);
  busqueda->addWidget(pnlTitpnlBusqueda);
  busqueda->addWidget(frameLstPlanos2, 1);

  pnlTrabajo = new QWidget(splitNavegar);
  pnlTrabajo->setObjectName(QStringLiteral("pnlTrabajo"));
  pnlTrabajo->setMinimumWidth(200);
  splitNavegar->addWidget(pnlBusqueda);
  splitNavegar->addWidget(pnlTrabajo);
  splitNavegar->setStretchFactor(0, 0);
  splitNavegar->setStretchFactor(1, 1);
  splitNavegar->setSizes({kAnchoMaximoBusqueda, 1000});

  // A child of the page and not of the splitter, which would treat it as another pane. No layout
  // manages it, so ColocaBotonPliegue has to place it whenever the geometry changes.
  pnlBusquedabitbtDesplegar = new BotonImagen(pagina);
  pnlBusquedabitbtDesplegar->setObjectName(QStringLiteral("pnlBusquedabitbtDesplegar"));
  pnlBusquedabitbtDesplegar->setFixedSize(kAnchoBotonPliegue, kAltoBotonPliegue);
  pnlBusquedabitbtDesplegar->setIconSize(QSize(kAnchoBotonPliegue, kAltoBotonPliegue));
  pnlBusquedabitbtDesplegar->setCursor(Qt::PointingHandCursor);
  // The glyph for an open panel, matching the widest size given to the splitter above.
  PonGlifoPliegue("HIRUKIEZKER");
  connect(pnlBusquedabitbtDesplegar, &QAbstractButton::clicked, this,
          ManejadorProtegido(this, [this] { pnlBusquedabitbtDesplegarClick(); }));
  connect(splitNavegar, &QSplitter::splitterMoved, this, ManejadorProtegido(this, [this] {
            // Dragged by hand: the glyph follows the width reached.
            anchoBusqueda_ = splitNavegar->sizes().value(0, anchoBusqueda_);
            PonGlifoPliegue(PanelBusquedaAbierto() ? "HIRUKIEZKER" : "HIRUKIESKUBI");
            // Called for the button's hint, which depends on whether the panel now counts as open;
            // the other texts of the tab are set again to the same values.
            TraducePestanaPlanos();
            ColocaBotonPliegue();
          }));
  // The window watches the page and the work panel so that its eventFilter can put the fold button
  // back in place when either is shown, resized or laid out again.
  pagina->installEventFilter(this);
  pnlTrabajo->installEventFilter(this);

  auto *l = new QVBoxLayout(pagina);
  l->setContentsMargins(4, 4, 4, 4);
  l->addWidget(splitNavegar);
  return pagina;
}

// Creates the actions that hold the exit, print and export handlers. Menu items and service
// callbacks trigger these same actions, while the toolbar buttons call the handlers directly.
void TFormPrincipal::CreaAcciones() {
  ActSalir = CreaAccion(this, "ActSalir");
  ActImprProy = CreaAccion(this, "ActImprProy");
  ActImprPlano = CreaAccion(this, "ActImprPlano");
  ActExportPresuProy = CreaAccion(this, "ActExportPresuProy");
  ActExportInformeProyRTF = CreaAccion(this, "ActExportInformeProyRTF");
  ActExportInformePlanoRTF = CreaAccion(this, "ActExportInformePlanoRTF");
  ActExportPresuProyFIEBDC = CreaAccion(this, "ActExportPresuProyFIEBDC");
  ActExportPresuProyTEXTO = CreaAccion(this, "ActExportPresuProyTEXTO");
  ActExportPresuProyRTF = CreaAccion(this, "ActExportPresuProyRTF");
  connect(ActSalir, &QAction::triggered, this, ManejadorProtegido(this, [this] { ActSalirExecute(); }));
  connect(ActImprProy, &QAction::triggered, this, ManejadorProtegido(this, [this] { ActImprProyExecute(); }));
  connect(ActImprPlano, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { ActImprPlanoExecute(); }));
  connect(ActExportPresuProy, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { ActExportPresuProyExecute(); }));
  connect(ActExportInformeProyRTF, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { ActExportInformeProyRTFExecute(); }));
  connect(ActExportInformePlanoRTF, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { ActExportInformePlanoRTFExecute(); }));
  connect(ActExportPresuProyFIEBDC, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { ActExportPresuProyFIEBDCExecute(); }));
  connect(ActExportPresuProyTEXTO, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { ActExportPresuProyTEXTOExecute(); }));
  connect(ActExportPresuProyRTF, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { ActExportPresuProyRTFExecute(); }));
}

// Builds the menus without texts, which TraduceMenus sets. Items such as ImprInforme have no
// handler of their own and trigger the matching action, so CreaAcciones must have run before.
void TFormPrincipal::CreaMenus() {
  QMenuBar *barra = menuBar();
  barra->setObjectName(QStringLiteral("MenuOrbel"));

  menuArchivo = barra->addMenu(QString());
  menuArchivo->setObjectName(QStringLiteral("menuArchivo"));
  NuevoPro = CreaAccion(menuArchivo, "NuevoPro");
  AbrirPro = CreaAccion(menuArchivo, "AbrirPro");
  GuardarPro = CreaAccion(menuArchivo, "GuardarPro");
  GuardarcomoPro = CreaAccion(menuArchivo, "GuardarcomoPro");
  BorrarPro = CreaAccion(menuArchivo, "BorrarPro");
  menuArchivo->addActions({NuevoPro, AbrirPro, GuardarPro, GuardarcomoPro, BorrarPro});
  // Save and Save as tell whether the project was saved; the menu has no use for it.
  connect(NuevoPro, &QAction::triggered, this, ManejadorProtegido(this, [this] { NuevoProClick(); }));
  connect(AbrirPro, &QAction::triggered, this, ManejadorProtegido(this, [this] { AbrirProClick(); }));
  connect(GuardarPro, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { (void)GuardarProClick(); }));
  connect(GuardarcomoPro, &QAction::triggered, this,
          ManejadorProtegido(this, [this] { (void)GuardarcomoProClick(); }));
  connect(BorrarPro, &QAction::triggered, this, ManejadorProtegido(this, [this] { BorrarProClick(); }));
  menuArchivo->addSeparator();
  ImprInforme = CreaAccion(menuArchivo, "ImprInforme");
  ExportInformeRTF = CreaAccion(menuArchivo, "ExportInformeRTF");
  menuArchivo->addActions({ImprInforme, ExportInformeRTF});
  ExportPresu = menuArchivo->addMenu(QString());
  ExportPresu->setObjectName(QStringLiteral("ExportPresu"));
  ExportPresuFIEBDC = CreaAccion(ExportPresu, "ExportPresuFIEBDC");
  ExportPresuTEXTO = CreaAccion(ExportPresu, "ExportPresuTEXTO");
  ExportPresuRTF = CreaAccion(ExportPresu, "ExportPresuRTF");
  ExportPresu->addActions({ExportPresuFIEBDC, ExportPresuTEXTO, ExportPresuRTF});
  menuArchivo->addSeparator();
  menuSalir = CreaAccion(menuArchivo, "menuSalir");
  menuArchivo->addAction(menuSalir);
  // Menu items with an action run the action's handler.
  connect(ImprInforme, &QAction::triggered, ActImprProy, &QAction::trigger);
  connect(ExportInformeRTF, &QAction::triggered, ActExportInformeProyRTF, &QAction::trigger);
  connect(ExportPresuFIEBDC, &QAction::triggered, ActExportPresuProyFIEBDC, &QAction::trigger);
  connect(ExportPresuTEXTO, &QAction::triggered, ActExportPresuProyTEXTO, &QAction::trigger);
  connect(ExportPresuRTF, &QAction::triggered, ActExportPresuProyRTF, &QAction::trigger);
  connect(menuSalir, &QAction::triggered, ActSalir, &QAction::trigger);

  menuPersonalizar = barra->addMenu(QString());
  menuPersonalizar->setObjectName(QStringLiteral("menuPersonalizar"));
  mnuIdiomas = menuPersonalizar->addMenu(QString());
  mnuIdiomas->setObjectName(QStringLiteral("mnuIdiomas"));
  ValorDefecto = CreaAccion(menuPersonalizar, "ValorDefecto");
  menuPersonalizar->addAction(ValorDefecto);
  connect(ValorDefecto, &QAction::triggered, this, ManejadorProtegido(this, [this] { ValorDefectoClick(); }));

  menuAyuda = barra->addMenu(QString());
  menuAyuda->setObjectName(QStringLiteral("menuAyuda"));
  mnuOrbel = CreaAccion(menuAyuda, "mnuOrbel");
  mnuOrbel->setVisible(false);
  mnuVersion = CreaAccion(menuAyuda, "mnuVersion");
  mnuTutorial = CreaAccion(menuAyuda, "mnuTutorial");
  mnuTravenio = CreaAccion(menuAyuda, "mnuTravenio");
  menuAyuda->addActions({mnuOrbel, mnuVersion, mnuTutorial, mnuTravenio});
  connect(mnuVersion, &QAction::triggered, this, ManejadorProtegido(this, [this] { mnuVersionClick(); }));
  connect(mnuTutorial, &QAction::triggered, this, ManejadorProtegido(this, [this] { mnuTutorialClick(); }));
  connect(mnuTravenio, &QAction::triggered, this, ManejadorProtegido(this, [this] { mnuTravenioClick(); }));
}

// Shows one of the two logos and, in the Kemro configuration, hides two entries of the help menu.
// It runs once from the constructor, after both logos and menus exist.
void TFormPrincipal::AplicaMarca() {
  const bool kemro = EsConfiguracionKemro();
  imgLogoKemro->setVisible(kemro);
  imgLogoTipo->setVisible(!kemro);
  mnuVersion->setVisible(!kemro);
  mnuTravenio->setVisible(!kemro);
}

// ---------------------------------------------------------------------------------------------
// Texts

void TFormPrincipal::TraduceTextos() {
  // Sets the texts of the whole window from the current language. It runs at construction, at each
  // show and after a change of language, so everything it calls has to bear being repeated.
  setWindowTitle(QString::fromStdString(TituloVentanaPrincipal()));
  TraduceMenus();
  TraducePestanaProyecto();
  TraducePestanaPlanos();
}

void TFormPrincipal::TraduceMenus() {
  menuArchivo->setTitle(Texto(887));
  NuevoPro->setText(Texto(890));
  AbrirPro->setText(Texto(891));
  GuardarPro->setText(Texto(892));
  GuardarcomoPro->setText(Texto(893));
  BorrarPro->setText(Texto(894));
  ImprInforme->setText(Texto(895));
  ExportInformeRTF->setText(Texto(896));
  ExportPresu->setTitle(Texto(897));
  ExportPresuFIEBDC->setText(Texto(898));
  ExportPresuTEXTO->setText(Texto(899));
  ExportPresuRTF->setText(Texto(900));
  menuSalir->setText(Texto(901));
  menuPersonalizar->setTitle(Texto(888));
  mnuIdiomas->setTitle(Texto(902));
  ValorDefecto->setText(Texto(903));
  menuAyuda->setTitle(Texto(889));
  mnuOrbel->setText(Texto(904));
  mnuVersion->setText(Texto(905));
  mnuTutorial->setText(Texto(1187));
  mnuTravenio->setText(Texto(906));
}

void TFormPrincipal::TraducePestanaProyecto() {
  pestanas->setTabText(kPestanaProyecto, Texto(907));
  lbTitIdentif->setText(Texto(908));
  pnlIdentifProylbNombre->setText(Texto(909));
  pnlIdentifProyDescripcion->setText(Texto(910));
  pnlIdentifProylbDirectorio->setText(Texto(911));
  pnlIdentifProybitbtModif->setText(Texto(918));
  pnlIdentifProybitbtModif->setToolTip(Texto(918));
  pnlIdentifProybitbtAceptar->setToolTip(Texto(486));
  pnlIdentifProybitbtCancelar->setToolTip(Texto(488));
  lbTitProyPor->setText(Texto(912));
  framePortadaInforme1->TraduceTextos();
  lbTitPlanos->setText(Texto(913));
  frameLstPlanos1->TraduceTextos();
  lbTitProd->setText(Texto(914));
  frameProdPresel1->TraduceTextos();
  lbTitObj->setText(Texto(1670));
  FrameTodosObjs1->TraduceTextos();
  InicializaDatosPanelIdentifProy(); // the folder's hint is a text of the table too
  TraduceAcciones();
  TraduceBarraHerramientas();
}

void TFormPrincipal::TraduceAcciones() {
  // Pairs each action with its text number and hint number. A hint of 0 means none: ActSalir has
  // 864 and 0, so it gets its text and an empty tooltip, while ActImprProy has 866 and 867 and
  // gets both.
  struct Textos {
    QAction *accion;
    int texto, pista;
  };
  for (const Textos &t :
       {Textos{ActSalir, 864, 0}, Textos{ActImprProy, 866, 867}, Textos{ActImprPlano, 868, 869},
        Textos{ActExportPresuProy, 870, 871}, Textos{ActExportInformeProyRTF, 872, 873},
        Textos{ActExportInformePlanoRTF, 874, 875}, Textos{ActExportPresuProyFIEBDC, 878, 879},
        Textos{ActExportPresuProyTEXTO, 880, 881}, Textos{ActExportPresuProyRTF, 882, 883}}) {
    t.accion->setText(Texto(t.texto));
    t.accion->setToolTip(t.pista ? Texto(t.pista) : QString());
  }
}

void TFormPrincipal::TraduceBarraHerramientas() {
  bitbtNuevoPro->setToolTip(Texto(1165));
  bitbtAbrirPro->setToolTip(Texto(1166));
  bitbtGuardarPro->setToolTip(Texto(1167));
  bitbtImprimirPro->setToolTip(Texto(1168));
  bitbtExportarProRTF->setToolTip(Texto(1169));
  bitbtExportPresu->setToolTip(Texto(1170));
}

void TFormPrincipal::TraducePestanaPlanos() {
  pestanas->setTabText(kPestanaPlanos, Texto(917));
  pnlTitpnlBusqueda->setText(Texto(886));
  frameLstPlanos2->TraduceTextos();
  // The hint names the action the button would take now: 885 while the panel is open and 884 while
  // it is folded, the same pair the click handler uses.
  pnlBusquedabitbtDesplegar->setToolTip(Texto(PanelBusquedaAbierto() ? 885 : 884));
  if (trabajo_) trabajo_->TraduceTextos();
}

// ---------------------------------------------------------------------------------------------
// Language submenu

void TFormPrincipal::CreaMenuIdiomas() {
  // The submenu is looked up by object name, so the name set in CreaMenus must stay as it is.
  // Without it the user gets a message and the language list is not built.
  auto *menu = qobject_cast<QMenu *>(findChild<QObject *>(QStringLiteral("mnuIdiomas")));
  if (!menu) {
    MuestraCajaMensaje(this, "Error: The component is not a menuitem.", "", MB_OK);
    return;
  }
  // Items are released later: this runs from the click of one of them.
  for (QAction *viejo : menu->actions()) {
    // Removed from the menu at once, so the new items do not stand beside the old ones, but
    // destroyed when control returns to the event loop. The clicked item is still emitting its
    // signal at this point.
    menu->removeAction(viejo);
    viejo->deleteLater();
  }
  // Each item's object name carries its row in the language table, which LeeFilaMenuIdioma reads
  // back on a click. Unavailable languages are added too, disabled and hidden.
  for (const ElementoMenuIdioma &e : ElementosMenuIdiomas(ObtenTablaIdiomas(), ObtenIndiceIdioma())) {
    auto *item = new QAction(QString::fromStdString(e.texto), menu);
    item->setObjectName(QString::fromStdString(e.nombre));
    item->setCheckable(true);
    item->setChecked(e.marcado);
    item->setEnabled(e.disponible);
    item->setVisible(e.disponible);
    connect(item, &QAction::triggered, this,
            ManejadorProtegido(this, [this, item] { accionEligeIdiomaExecute(item); }));
    menu->addAction(item);
  }
}

// Moves the check mark between two rows without rebuilding the menu. Items whose name holds no row
// are passed over. Unchecking comes before checking, so when both rows are equal, say 2 and 2, the
// item ends up checked.
void TFormPrincipal::MarcaMenuIdiomas(int filaAnterior, int filaNueva) {
  for (QAction *item : mnuIdiomas->actions()) {
    const std::optional<int> fila = LeeFilaMenuIdioma(item->objectName().toStdString());
    if (!fila) continue;
    if (*fila == filaAnterior) item->setChecked(false);
    if (*fila == filaNueva) item->setChecked(true);
  }
}

// Does nothing for a null item or one whose name holds no row. A click toggles a checkable item by
// itself, so the menu is rebuilt after the change and its marks again follow the language index
// and not the click.
void TFormPrincipal::accionEligeIdiomaExecute(QAction *elemento) {
  if (!elemento) return;
  const std::optional<int> fila = LeeFilaMenuIdioma(elemento->objectName().toStdString());
  if (!fila) return;
  CambiaIdioma(*fila);
  CreaMenuIdiomas();
  TraduceTextos();
}

// Retranslates each top-level window that offers TraduceTextos, including dialogs that are open at
// the moment. It needs a widget application, because the list of top-level widgets belongs to
// QApplication; under another kind of application it returns at once.
void TraduceVentanasAbiertas() {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return;
  // Qt's own dialogs too, from the next one shown (English where Qt has no translation).
  if (ObtenIndiceIdioma() >= 0) (void)PonIdiomaDialogosQt(ObtenTablaIdiomas()[ObtenIndiceIdioma()].codigo);
  for (QWidget *ventana : QApplication::topLevelWidgets()) {
    // Windows are recognised by Qt's method table, so a dialog has to declare TraduceTextos as
    // invokable, or as a slot, to be found here. The direct connection runs it before the loop
    // moves on, so all the windows have changed when this function returns.
    if (ventana->metaObject()->indexOfMethod("TraduceTextos()") >= 0)
      QMetaObject::invokeMethod(ventana, "TraduceTextos", Qt::DirectConnection);
  }
}

// ---------------------------------------------------------------------------------------------
// Tabs

int TFormPrincipal::ObtenPestanaActiva() const { return pestanas->currentIndex(); }

bool TFormPrincipal::CambiaPestana(int indice) { return pestanas->CambiaPestana(indice); }

int32_t TFormPrincipal::NumPlanosProyecto() const {
  const Proyecto *proyecto = ObtenProyecto();
  // A missing project is treated like a count of -1, and negative counts become 0, so callers can
  // simply compare with zero.
  const int32_t n = proyecto ? ListaObtenNumElementos(proyecto->planos) : -1;
  return n < 0 ? 0 : n;
}

// Decides whether the tab may change; false keeps the current one. Questions are asked just when
// leaving PROYECTO for another tab. The zone in edit is settled first, and then the project must
// have at least one plan.
bool TFormPrincipal::pestanasChanging(int actual, int nueva) {
  if (actual != kPestanaProyecto || nueva == kPestanaProyecto) return true;
  // 2 means the user cancelled or a value was refused. Saved (0) and discarded (1) both let the
  // change go on.
  if (EditandoZonaEnPestanaProyecto() && GuardaCancelaZonaEnEdicionEnPestanaProyecto() == 2) return false;
  if (NumPlanosProyecto() == 0) {
    // Yes runs the plan list's new-plan command; a list still empty refuses the change.
    if (MuestraCajaMensaje(this, TextoCadena(1184), TextoCadena(8), MB_YESNO | MB_ICONQUESTION) == IDYES)
      frameLstPlanos1->bitbtNuevoClick();
    // Counted again because the new-plan command may have been cancelled or have failed.
    if (NumPlanosProyecto() == 0) return false;
  }
  return true;
}

// On arrival at the plans tab, opens the plan selected in the PROYECTO tab's list, refreshes the
// active palette and the plan, and shows the work area. On the way back it makes that list select
// the current plan, which may have changed meanwhile.
void TFormPrincipal::pestanasChange() {
  if (ObtenPestanaActiva() == kPestanaPlanos) {
    if (frameLstPlanos1->NumFilas() > 0) {
      PonBorde(pnlLstPlanos);
      frameLstPlanos1->bitbtVisualizarClick();
      QuitaBorde();
    }
    if (trabajo_) {
      if (TFormPaletaControl *paleta = trabajo_->ObtenPaletaActiva()) paleta->Actualiza();
    }
    if (TFormVenEdicion *plano = VentanaPlanoActual()) plano->ActualizaVista();
    if (trabajo_) trabajo_->show();
    // The focus comes last, after the work area has been shown, and the plan window is asked for
    // again instead of being kept from above.
    if (TFormVenEdicion *plano = VentanaPlanoActual()) plano->setFocus();
    ColocaBotonPliegue();
  } else {
    frameLstPlanos1->SeleccionaPlanoActual();
  }
}

// ---------------------------------------------------------------------------------------------
// Plan search panel

int TFormPrincipal::AnchoPanelBusqueda() const {
  // A splitter that has not been laid out (its tab never shown) has no sizes of its own yet.
  const QList<int> anchos = splitNavegar->sizes();
  // Until then the last width set or dragged is returned, which PonAnchoPanelBusqueda and the
  // splitter's signal keep up to date.
  if (!splitNavegar->isVisible() || anchos.isEmpty()) return anchoBusqueda_;
  return anchos.front();
}

bool TFormPrincipal::PanelBusquedaAbierto() const { return EsPanelBusquedaAbierto(AnchoPanelBusqueda()); }

// Moves width between the two panes while keeping their total. With panes of 250 and 1000 and a
// requested width of 2, the total is 1250 and the new sizes are 2 and 1248.
void TFormPrincipal::PonAnchoPanelBusqueda(int ancho) {
  QList<int> anchos = splitNavegar->sizes();
  int total = 0;
  for (int a : anchos) total += a;
  // A splitter not yet laid out may report a total too small for the request. The work panel's
  // width, at least 1, is then used so that the second pane never gets zero or less.
  if (total <= ancho) total = ancho + std::max(1, pnlTrabajo->width());
  splitNavegar->setSizes({ancho, total - ancho});
  // Remembered because AnchoPanelBusqueda cannot rely on the splitter while it is not visible.
  anchoBusqueda_ = ancho;
}

// Also keeps the name of the glyph shown. The image is made for the button's full size, which the
// button paints without a frame.
void TFormPrincipal::PonGlifoPliegue(const char *nombre) {
  glifoPliegue_ = nombre;
  pnlBusquedabitbtDesplegar->setIcon(
      QIcon(ImagenBotonPliegue(nombre, QSize(kAnchoBotonPliegue, kAltoBotonPliegue))));
}

// Toggles between the two extreme widths, even from a width reached by dragging. Width, glyph and
// hint are changed together, since each of them shows the same state. The button is then moved to
// the new handle position and the plan is fitted to its changed space.
void TFormPrincipal::pnlBusquedabitbtDesplegarClick() {
  if (PanelBusquedaAbierto()) {
    PonAnchoPanelBusqueda(kAnchoMinimoBusqueda);
    PonGlifoPliegue("HIRUKIESKUBI");
    pnlBusquedabitbtDesplegar->setToolTip(Texto(884));
  } else {
    PonAnchoPanelBusqueda(kAnchoMaximoBusqueda);
    PonGlifoPliegue("HIRUKIEZKER");
    pnlBusquedabitbtDesplegar->setToolTip(Texto(885));
  }
  ColocaBotonPliegue();
  AjustaVentanaPlanoActual();
}

// Folds the panel from whatever width it has. It is opened fully first because the click is a
// toggle: a panel dragged to a narrow width may count as folded, and the click would then open it.
void TFormPrincipal::PliegaPanelBusqueda() {
  if (AnchoPanelBusqueda() == kAnchoMinimoBusqueda) return;
  PonAnchoPanelBusqueda(kAnchoMaximoBusqueda);
  pnlBusquedabitbtDesplegarClick();
}

// Centres the button vertically on the work panel and aligns it with the splitter's handle, in the
// page's coordinates. With the work panel's top at 40 and a height of 700, y is 40 + (700 - 300) /
// 2 = 240.
void TFormPrincipal::ColocaBotonPliegue() {
  if (!pnlBusquedabitbtDesplegar || splitNavegar->count() < 2) return;
  const QWidget *asa = splitNavegar->handle(1);
  const int x = asa->mapTo(pestanaPlanos, QPoint(0, 0)).x();
  const int arriba = pnlTrabajo->mapTo(pestanaPlanos, QPoint(0, 0)).y();
  const int y = arriba + (pnlTrabajo->height() - kAltoBotonPliegue) / 2;
  // When the panel is lower than the button, the top edge is used: a height of 200 with the top at
  // 40 gives y = -10, and 40 is taken.
  pnlBusquedabitbtDesplegar->move(x, std::max(arriba, y));
  // Raised because the splitter is a sibling that would otherwise be able to cover it.
  pnlBusquedabitbtDesplegar->raise();
}

TFormVenEdicion *TFormPrincipal::VentanaPlanoActual() const {
  // Null before the work area exists and when no plan window is active, so callers have to test
  // the result.
  return trabajo_ ? trabajo_->ObtenVentanaActiva() : nullptr;
}

// Takes from the plan window the drawing area including its margin, stores it in the current plan
// and repaints. It is called after the panel's width has changed the room the plan has.
void TFormPrincipal::AjustaVentanaPlanoActual() {
  TFormVenEdicion *plano = VentanaPlanoActual();
  if (!plano) return;
  double ventana[4];
  plano->ObtenVentanaConMargen(ventana);
  PonVentanaPlano(ObtenPlanoActual(), ventana);
  plano->ActualizaVista();
}

void TFormPrincipal::AjustaColumnaObjetivos() {
  // A splitter gives a pane more than its widest when the window grows; the plans and products
  // take what the objectives column cannot.
  const QList<int> anchos = sp_Vertical->sizes();
  if (anchos.size() != 2) return;
  // With panes of 900 and 400 and a maximum of 330, the objectives get 330 and the left pane 900 +
  // 400 - 330 = 970, so the total stays the same.
  const int objetivos = std::min(anchos[1], pnlObj->maximumWidth());
  // Nothing is set when the column already fits, which spares the splitter a needless layout.
  if (objetivos == anchos[1]) return;
  sp_Vertical->setSizes({anchos[0] + anchos[1] - objetivos, objetivos});
}

// Follows geometry changes of the watched widgets to keep the border, the objectives column and
// the fold button in place. The event is then passed to the base class and not consumed, so the
// widgets still handle it themselves.
bool TFormPrincipal::eventFilter(QObject *objeto, QEvent *evento) {
  if (objeto == zonaBorde_ && (evento->type() == QEvent::Resize || evento->type() == QEvent::Move))
    ColocaBorde();
  // The splitter lays its panes out after this filter: the column is fitted once it has.
  if (objeto == sp_Vertical && evento->type() == QEvent::Resize)
    QTimer::singleShot(0, this, ManejadorProtegido(this, [this] { AjustaColumnaObjetivos(); }));
  // LayoutRequest is included because a change in the contents can shift the handle without
  // resizing the page.
  if ((objeto == pestanaPlanos || objeto == pnlTrabajo) &&
      (evento->type() == QEvent::Resize || evento->type() == QEvent::Show ||
       evento->type() == QEvent::LayoutRequest))
    ColocaBotonPliegue();
  return QMainWindow::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------------
// PROYECTO tab

bool TFormPrincipal::EditandoZonaEnPestanaProyecto() const {
  // isHidden tells whether the button was hidden explicitly, whereas isVisible would also be false
  // when the tab or the window is not shown. The edit state is therefore right from the other tab
  // too.
  return pnlIdentifProybitbtModif->isHidden() || framePortadaInforme1->EstaEditando() ||
         FrameTodosObjs1->EditandoObjetivo();
}

std::optional<std::string> TFormPrincipal::TituloZonaEditadaEnPestanaProyecto() const {
  // Returns the title of the zone in edit, or nothing when there is none. The zones are tested in
  // the same order as in the methods that save or finish them, so the title in the question
  // belongs to the zone acted on.
  if (pnlIdentifProybitbtModif->isHidden()) return std::string(TextoCadena(908));
  if (framePortadaInforme1->EstaEditando()) return std::string(TextoCadena(912));
  if (FrameTodosObjs1->EditandoObjetivo()) {
    // The objectives title adds the active page's name in brackets, so the question tells which of
    // the objectives is meant.
    const std::string pagina =
        FrameTodosObjs1->pgCtrlObjetivos->tabText(FrameTodosObjs1->PestanaActiva()).toStdString();
    return FormateaC("%s (%s)", TextoCadena(974), pagina.c_str());
  }
  return std::nullopt;
}

// Asks what to do with the zone in edit and does it. Returns 0 when its values were kept, 1 when
// nothing was in edit or the changes were dropped, and 2 when the user cancelled or an objective
// refused its values. Callers stop on 2 alone.
int TFormPrincipal::GuardaCancelaZonaEnEdicionEnPestanaProyecto() {
  const std::optional<std::string> titulo = TituloZonaEditadaEnPestanaProyecto();
  if (!titulo) return 1;
  const int respuesta = MuestraCajaMensaje(this, FormateaC(TextoCadena(1267), titulo->c_str()),
                                           TextoCadena(8), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (respuesta == IDYES) {
    if (pnlIdentifProybitbtModif->isHidden()) {
      Proyecto *proyecto = ObtenProyecto();
      // The values go into the project in memory, which is marked as modified, but no project file
      // is written here. The Aceptar button's handler does the same and then saves as well.
      proyecto->nombre = pnlIdentifProyedNombre->text().toStdString();
      proyecto->descripcion = pnlIdentifProymemoDescripcion->toPlainText().toStdString();
      proyecto->modificado = 1;
      PonModoEdicionIdentif(false);
    } else if (framePortadaInforme1->EstaEditando()) {
      // A logo that could not be stored was reported; the details are kept all the same.
      (void)framePortadaInforme1->GuardaEnProyecto();
      framePortadaInforme1->bitbtAceptarClick();
    } else if (FrameTodosObjs1->PestanaActiva() == TFrameTodosObjs::kPestanaSennalizacion) {
      // A refused value was shown by the frame, which stays in edit: the command does not go on,
      // or the value the user was told about would be dropped unseen.
      if (FrameTodosObjs1->FrameObjSenal->GuardaObjetivoProyecto() != GUARDA_OBJETIVO_OK) return 2;
      // Reached after a successful store; it takes the frame out of edit. Calling it before the
      // check would close the editor on a refused value.
      FrameTodosObjs1->FrameObjSenal->bitbtAceptarClick();
      FrameTodosObjs1->OcultaBordes();
    } else {
      if (FrameTodosObjs1->FrameObjIlum->GuardaObjetivoProyecto() != GUARDA_OBJETIVO_OK) return 2;
      FrameTodosObjs1->FrameObjIlum->bitbtAceptarClick();
      FrameTodosObjs1->OcultaBordes();
    }
    // Shared by all the kinds of zone once their values are stored. A refused objective returns
    // earlier and so keeps its border and the other zones disabled.
    QuitaBorde();
    ActivaZonasPestanaProyecto(true);
    return 0;
  }
  if (respuesta == IDNO) {
    (void)TerminaZonaEnEdicion(false); // a zone is in edit: the title above named it
    return 1;
  }
  // Cancel, or any answer other than Yes and No, leaves the zone in edit and tells the caller not
  // to go on.
  return 2;
}

// Ends the edit as if the zone's own Aceptar or Cancelar had been pressed, with no question asked.
// Returns false when no zone is in edit. The objectives are finished through the frames' press
// callbacks, so the project-level handling attached to those buttons runs too.
bool TFormPrincipal::TerminaZonaEnEdicion(bool acepta) {
  TFrameObj *ilum = FrameTodosObjs1->FrameObjIlum;
  TFrameObjSenalizacion *senal = FrameTodosObjs1->FrameObjSenal;
  if (pnlIdentifProybitbtModif->isHidden())
    acepta ? pnlIdentifProybitbtAceptarClick() : pnlIdentifProybitbtCancelarClick();
  else if (framePortadaInforme1->EstaEditando())
    acepta ? framePortadaInforme1bitbtAceptarClick() : framePortadaInforme1bitbtCancelarClick();
  else if (ilum->EstaEditando())
    acepta ? ilum->alPulsarAceptar() : ilum->alPulsarCancelar();
  else if (senal->EstaEditando())
    acepta ? senal->alPulsarAceptar() : senal->alPulsarCancelar();
  else
    return false;
  return true;
}

void TFormPrincipal::keyPressEvent(QKeyEvent *evento) {
  // Keys the focused control left alone (a line edit leaves Enter and Escape; the description
  // takes Enter as a new line) act on the PROYECTO tab's zone in edit.
  const int tecla = evento->key();
  // Both the main Enter key and the keypad one count. Enter accepts and Escape cancels, passed on
  // as the single flag of TerminaZonaEnEdicion.
  const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  if ((enter || tecla == Qt::Key_Escape) && ObtenPestanaActiva() == kPestanaProyecto &&
      EditandoZonaEnPestanaProyecto()) {
    (void)ProtegeManejador(this, [this, enter] { (void)TerminaZonaEnEdicion(enter); });
    // The key has been used up, so the base class does not see it. Outside the PROYECTO tab, or
    // with no zone in edit, it goes the normal way.
    return;
  }
  QMainWindow::keyPressEvent(evento);
}

// Marks one zone at a time. A zone without a parent is ignored, because the border has to be a
// sibling of the zone it surrounds.
void TFormPrincipal::PonBorde(QWidget *zona) {
  if (!zona || !zona->parentWidget()) return;
  // The previous zone is released before the new one is stored, or its moves would go on reaching
  // this window's filter.
  if (zonaBorde_) zonaBorde_->removeEventFilter(this);
  zonaBorde_ = zona;
  // Reparenting hides a widget, so show has to come afterwards. The common parent is also what
  // lets geometry be copied between the two and lets stackUnder put the border behind the zone.
  shBorde->setParent(zona->parentWidget());
  ColocaBorde();
  shBorde->show();
  shBorde->stackUnder(zona);
  // The border follows the zone when its layout changes (the edit buttons appear in it).
  zona->installEventFilter(this);
}

void TFormPrincipal::ColocaBorde() {
  if (!zonaBorde_) return;
  const QRect r = zonaBorde_->geometry();
  // Three pixels more on each side: a zone at (3, 25) of 200 by 100 gets a border at (0, 22) of
  // 206 by 106. Zones made by CreaZona have margins of 3, which leaves room for it.
  shBorde->setGeometry(r.left() - 3, r.top() - 3, r.width() + 6, r.height() + 6);
}

// May be called with no border shown, as InicializaPestanaProyecto does. Clearing zonaBorde_ makes
// ColocaBorde do nothing until the next PonBorde.
void TFormPrincipal::QuitaBorde() {
  shBorde->hide();
  if (zonaBorde_) zonaBorde_->removeEventFilter(this);
  zonaBorde_ = nullptr;
}

// Switches the commands that could start a second edit or change the plans while one zone is in
// edit. Calls do not nest: a single call with true enables everything again, however many calls
// with false came before.
void TFormPrincipal::ActivaZonasPestanaProyecto(bool activa) {
  QWidget *activo = QApplication::focusWidget();
  // Both objectives pages' Modificar: the page may change while another zone is in edit.
  for (QWidget *w : std::initializer_list<QWidget *>{
           pnlIdentifProybitbtModif, framePortadaInforme1->bitbtModif,
           FrameTodosObjs1->FrameObjIlum->bitbtModif, FrameTodosObjs1->FrameObjSenal->bitbtModif})
    if (w != activo) w->setEnabled(activa);
  for (QWidget *w : std::initializer_list<QWidget *>{
           frameLstPlanos1->bitbtModificar, frameLstPlanos1->bitbtDuplicar, frameLstPlanos1->bitbtEliminar,
           frameLstPlanos1->bitbtNuevo, frameLstPlanos1->bitbtVisualizar,
           static_cast<QWidget *>(frameLstPlanos1->gbMostrar)})
    w->setEnabled(activa);
}

// Switches the name and description between editing and read-only. The folder field is not touched
// and stays read-only in both modes. Hiding Modificar is what the other methods take as the sign
// that this zone is in edit, so the buttons must not be shown or hidden elsewhere.
void TFormPrincipal::PonModoEdicionIdentif(bool editando) {
  for (QWidget *campo :
       std::initializer_list<QWidget *>{pnlIdentifProyedNombre, pnlIdentifProymemoDescripcion}) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, editando ? QColor(255, 255, 255) : QColor(238, 238, 238));
    campo->setPalette(p);
  }
  pnlIdentifProyedNombre->setReadOnly(!editando);
  pnlIdentifProymemoDescripcion->setReadOnly(!editando);
  pnlIdentifProybitbtModif->setVisible(!editando);
  pnlIdentifProybitbtAceptar->setVisible(editando);
  pnlIdentifProybitbtCancelar->setVisible(editando);
}

// Starts the edit with the name selected, so typing replaces it. The border goes on and the other
// zones are disabled here, and both Aceptar and Cancelar must undo the two.
void TFormPrincipal::pnlIdentifProybitbtModifClick() {
  PonModoEdicionIdentif(true);
  pnlIdentifProyedNombre->setFocus();
  pnlIdentifProyedNombre->selectAll();
  PonBorde(pnlIdentifProyDatos);
  ActivaZonasPestanaProyecto(false);
}

// The typed text is dropped by reading both fields again from the project, which the edit has not
// changed. Neither the modified mark nor the project file is touched.
void TFormPrincipal::pnlIdentifProybitbtCancelarClick() {
  const Proyecto *proyecto = ObtenProyecto();
  pnlIdentifProyedNombre->setText(QString::fromStdString(proyecto->nombre));
  pnlIdentifProymemoDescripcion->setPlainText(QString::fromStdString(proyecto->descripcion));
  PonModoEdicionIdentif(false);
  QuitaBorde();
  ActivaZonasPestanaProyecto(true);
}

// Stores the fields in the project, leaves edit and then saves. By the time of the save the zone
// no longer counts as in edit and the other zones are enabled again.
void TFormPrincipal::pnlIdentifProybitbtAceptarClick() {
  Proyecto *proyecto = ObtenProyecto();
  proyecto->nombre = pnlIdentifProyedNombre->text().toStdString();
  proyecto->descripcion = pnlIdentifProymemoDescripcion->toPlainText().toStdString();
  proyecto->modificado = 1;
  PonModoEdicionIdentif(false);
  QuitaBorde();
  ActivaZonasPestanaProyecto(true);
  // A failed save has shown its messages; the project stays modified.
  (void)GuardarProClick();
  // Read again after the save so that the folder field shows the project's folder as it now
  // stands.
  InicializaDatosPanelIdentifProy();
}

// The frame puts its own fields in edit; the border and the disabling of the other zones are added
// around it.
void TFormPrincipal::framePortadaInforme1bitbtModifClick() {
  PonBorde(pnlProyectistaDatos);
  framePortadaInforme1->bitbtModifClick();
  ActivaZonasPestanaProyecto(false);
}

void TFormPrincipal::framePortadaInforme1bitbtAceptarClick() {
  // A logo that could not be stored was reported; the details are saved all the same.
  (void)framePortadaInforme1->GuardaEnProyecto();
  // Storing comes first, and the frame then leaves edit; saving follows once the border is gone
  // and the zones are enabled.
  framePortadaInforme1->bitbtAceptarClick();
  QuitaBorde();
  ActivaZonasPestanaProyecto(true);
  (void)GuardarProClick(); // a failed save has shown its messages
  InicializaDatosPanelIdentifProy();
}

void TFormPrincipal::framePortadaInforme1bitbtCancelarClick() {
  framePortadaInforme1->bitbtCancelarClick();
  QuitaBorde();
  ActivaZonasPestanaProyecto(true);
}

// Fills the whole tab from the current project and leaves it out of edit, without asking about
// changes in progress. The border and zone state are reset as well, since an edit may have been
// under way. The plan lists of both tabs are queried again.
void TFormPrincipal::InicializaPestanaProyecto() {
  InicializaDatosPanelIdentifProy();
  PonModoEdicionIdentif(false);
  framePortadaInforme1->MuestraProyectista(ObtenProyecto()->proyectista,
                                           std::filesystem::path(ObtenDirTrabajo()));
  MuestraObjetivosProyecto();
  QuitaBorde();
  ActivaZonasPestanaProyecto(true);
  frameLstPlanos1->ActualizaConsulta();
  frameProdPresel1->RellenaGrid(); // the products of the project just made or opened
  frameLstPlanos2->ActualizaConsulta();
}

void TFormPrincipal::MuestraObjetivosProyecto() {
  FrameTodosObjs1->MuestraObjetivosProyecto();
  // Out of edit now, so the veto lets the first page be shown.
  (void)FrameTodosObjs1->CambiaPestana(TFrameTodosObjs::kPestanaIluminacion);
  // Run after the page change, so that the signage tab is brought up to date with the lighting
  // page already requested.
  FrameTodosObjs1->ActualizaPestanaSennalizacion();
}

// Called by the objectives frame when its edit state changes, in either direction. It reads the
// new state from the frame instead of receiving it, and sets the border and the other zones to
// match.
void TFormPrincipal::FrameTodosObjs1CambioEdicion() {
  if (FrameTodosObjs1->EditandoObjetivo()) {
    FrameTodosObjs1->OcultaBordes(); // the zone's border stands for it here
    PonBorde(pnlObjDatos);
    ActivaZonasPestanaProyecto(false);
  } else {
    QuitaBorde();
    ActivaZonasPestanaProyecto(true);
  }
}

void TFormPrincipal::FrameTodosObjs1Guardado() {
  (void)GuardarProClick(); // a failed save has shown its messages
  InicializaDatosPanelIdentifProy();
}

// Overwrites the three fields with the project's values. It is used after loading, after saving
// and when the language changes.
void TFormPrincipal::InicializaDatosPanelIdentifProy() {
  const Proyecto *proyecto = ObtenProyecto();
  pnlIdentifProyedNombre->setText(QString::fromStdString(proyecto->nombre));
  pnlIdentifProymemoDescripcion->setPlainText(QString::fromStdString(proyecto->descripcion));
  // A project with no folder shows dashes, with a hint from the text table. Otherwise the field
  // joins the last project location and the folder name: /obras and casa give /obras/casa,
  // repeated as the hint so that a long path can be read in full.
  if (proyecto->carpeta.empty()) {
    pnlIdentifProyedNombreDir->setText(QStringLiteral("----------"));
    pnlIdentifProyedNombreDir->setToolTip(Texto(861));
  } else {
    const char *ultimo = ObtenDirUltimoProyecto();
    const QString carpeta =
        QString::fromStdString(std::string(ultimo ? ultimo : "") + "/" + proyecto->carpeta);
    pnlIdentifProyedNombreDir->setText(carpeta);
    pnlIdentifProyedNombreDir->setToolTip(carpeta);
  }
}

// Refreshes the product lists and makes each plan list select the current plan. The plan-list
// window and the luminaire editor may not be open, so both are tested for null.
void TFormPrincipal::ActualizaGrids() {
  TFrameProdPresel::ActualizaTodas();
  frameLstPlanos1->SeleccionaPlanoActual();
  frameLstPlanos2->SeleccionaPlanoActual();
  if (FormLstPlanos) FormLstPlanos->FrameLstPlanos1->SeleccionaPlanoActual();
  if (TFormEdEscalera *escalera = TFormEdEscalera::Abierto()) escalera->ActualizaPestanaActiva();
}

void TFormPrincipal::frameLstPlanos2bitbtVisualizarClick() {
  frameLstPlanos2->bitbtVisualizarClick();
  // The selection is copied to the PROYECTO tab's list, because that list decides which plan
  // pestanasChange opens on the next visit.
  frameLstPlanos1->PonIdPlanoSeleccionado(frameLstPlanos2->ObtenIdPlanoSeleccionado());
  ActualizaGrids();
}

// ---------------------------------------------------------------------------------------------
// Document and help commands

void TFormPrincipal::EjecutaAccionDocumento(const AccionDocumento &accion) {
  // The zone is settled before the operation so that reports and exports work on the values the
  // user has just confirmed or dropped. Answers 0 and 1 go on; 2 stops the command before it runs
  // or refreshes anything.
  if (accion.preguntaZona && EditandoZonaEnPestanaProyecto() &&
      GuardaCancelaZonaEnEdicionEnPestanaProyecto() == 2)
    return;
  if (accion.operacion) accion.operacion(*this);
  if (accion.actualizaGrids) ActualizaGrids();
}

// This handler and those after it pass just a table name; the behaviour lies in the table entry,
// and a name missing there ends the program.
void TFormPrincipal::ActImprProyExecute() { EjecutaAccionDocumento(AccionDocumentoDe("ActImprProy")); }
void TFormPrincipal::ActExportInformeProyRTFExecute() {
  EjecutaAccionDocumento(AccionDocumentoDe("ActExportInformeProyRTF"));
}
void TFormPrincipal::ActImprPlanoExecute() { EjecutaAccionDocumento(AccionDocumentoDe("ActImprPlano")); }
void TFormPrincipal::ActExportInformePlanoRTFExecute() {
  EjecutaAccionDocumento(AccionDocumentoDe("ActExportInformePlanoRTF"));
}
void TFormPrincipal::ActExportPresuProyExecute() {
  EjecutaAccionDocumento(AccionDocumentoDe("ActExportPresuProy"));
}
void TFormPrincipal::ActExportPresuProyFIEBDCExecute() {
  EjecutaAccionDocumento(AccionDocumentoDe("ActExportPresuProyFIEBDC"));
}
void TFormPrincipal::ActExportPresuProyTEXTOExecute() {
  EjecutaAccionDocumento(AccionDocumentoDe("ActExportPresuProyTEXTO"));
}
void TFormPrincipal::ActExportPresuProyRTFExecute() {
  EjecutaAccionDocumento(AccionDocumentoDe("ActExportPresuProyRTF"));
}
void TFormPrincipal::ValorDefectoClick() { EjecutaAccionDocumento(AccionDocumentoDe("ValorDefecto")); }
void TFormPrincipal::mnuVersionClick() { EjecutaAccionDocumento(AccionDocumentoDe("mnuVersion")); }
void TFormPrincipal::mnuTravenioClick() { EjecutaAccionDocumento(AccionDocumentoDe("mnuTravenio")); }
void TFormPrincipal::mnuTutorialClick() { EjecutaAccionDocumento(AccionDocumentoDe("mnuTutorial")); }

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TFormPrincipal::ActSalirExecute() { close(); }

bool TFormPrincipal::CierraSinPreguntaGuardar() {
  // The flag is up just during close, which calls closeEvent before it returns. It is lowered
  // again straight afterwards, so a later close by the user asks as usual. The result tells
  // whether the window really closed.
  cierreSinPregunta_ = true;
  const bool cerrada = close();
  cierreSinPregunta_ = false;
  return cerrada;
}

void TFormPrincipal::showEvent(QShowEvent *evento) {
  QMainWindow::showEvent(evento);
  (void)ProtegeManejador(this, [this] {
    // The texts are set at each show, and the button is placed after the base class has handled
    // the event.
    TraduceTextos();
    ColocaBotonPliegue();
  });
}

void TFormPrincipal::closeEvent(QCloseEvent *evento) {
  // A zone left in edit is not asked about: only the save question runs (unless the user has just
  // answered the session's). A save that failed, or threw, keeps the window and the project.
  bool cierra = cierreSinPregunta_;
  if (!cierra)
    (void)ProtegeManejador(this, [&] { cierra = PreguntaGuardarProyecto() != GUARDAR_PROYECTO_PARA; });
  if (!cierra) {
    evento->ignore();
    return;
  }
  evento->accept();
  // The event loop ends with the window, and the window's creator frees it afterwards. Without a
  // loop running there is nothing to end: asking anyway would make the next loop started (a
  // modal dialog's) return at once.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------------------------
// Upward calls

void TFormPrincipal::ConectaVentanaPrincipal() {
  // Each group of hooks is read, changed and put back, so members set by others are kept.
  // Assigning a fresh structure instead would erase them.
  AccionesCambioIdioma idioma = ObtenAccionesCambioIdioma();
  idioma.marcaMenuIdiomas = [](int anterior, int nueva) {
    if (FormPrincipal) FormPrincipal->MarcaMenuIdiomas(anterior, nueva);
  };
  idioma.traduceTextos = [] { TraduceVentanasAbiertas(); };
  idioma.repintaAreaTrabajo = [] {
    if (!FormPrincipal) return;
    FormPrincipal->update();
    if (TFormTrabajo *trabajo = FormPrincipal->ObtenAreaTrabajo()) trabajo->update();
  };
  PonAccionesCambioIdioma(idioma);

  ServiciosEditorPlano editor = ObtenServiciosEditorPlano();
  editor.estaPanelBusquedaAbierto = [] { return FormPrincipal && FormPrincipal->PanelBusquedaAbierto(); };
  editor.enfocaListaPlanos = [] {
    if (FormPrincipal) FormPrincipal->frameLstPlanos2->setFocus();
  };
  editor.pliegaPanelBusqueda = [] {
    if (FormPrincipal) FormPrincipal->PliegaPanelBusqueda();
  };
  PonServiciosEditorPlano(editor);

  // The catalogue's messages refresh this window's lists.
  AccionesVentanaMensajes mensajes = ObtenAccionesVentanaMensajes();
  // The earlier callbacks are kept so that DesconectaVentanaPrincipal can put them back when the
  // window goes away.
  actualizaGridsAnterior_ = mensajes.actualizaGrids;
  mensajes.actualizaGrids = [] {
    if (FormPrincipal) FormPrincipal->ActualizaGrids();
  };
  // A change of catalogue may turn signage on or off: the objectives zone's signage tab follows.
  actualizaTrasCambioCatalogoAnterior_ = mensajes.actualizaTrasCambioCatalogo;
  // Here the earlier callback is chained and runs first, unlike actualizaGrids, which is replaced
  // for as long as the window lives.
  mensajes.actualizaTrasCambioCatalogo = [anterior = actualizaTrasCambioCatalogoAnterior_] {
    if (anterior) anterior();
    if (FormPrincipal) FormPrincipal->FrameTodosObjs1->ActualizaPestanaSennalizacion();
  };
  PonAccionesVentanaMensajes(std::move(mensajes));

  // The project manager's save question asks for a folder through this window's chooser.
  ServiciosGestorProyectos gestor = ObtenServiciosGestorProyectos();
  eligeCreaDirAnterior_ = gestor.eligeCreaDir;
  // Without a window the answer is an empty optional, meaning no folder was chosen.
  gestor.eligeCreaDir = [] { return FormPrincipal ? FormPrincipal->ElegirCrearDir() : std::nullopt; };
  PonServiciosGestorProyectos(std::move(gestor));
}

// Installs the services by which other modules reach the main window. The interface services are
// set as a whole, replacing the earlier set, while the editor's are changed in one member. No
// callback holds a window; each looks at FormPrincipal when called, so this can run before the
// window is complete.
void ConectaServiciosVentanaPrincipal() {
  ServiciosInterfaz s;
  s.ventanaPrincipal = []() -> QWidget * { return FormPrincipal; };
  s.actualizaGrids = [] {
    if (FormPrincipal) FormPrincipal->ActualizaGrids();
  };
  // -1 stands for no window, a value no tab has.
  s.pestanaActiva = [] { return FormPrincipal ? FormPrincipal->ObtenPestanaActiva() : -1; };
  s.cambiaPestana = [](int indice) { return FormPrincipal && FormPrincipal->CambiaPestana(indice); };
  s.muestraPaginaPlanos = [] {
    if (FormPrincipal && FormPrincipal->pestanaPlanos && !FormPrincipal->pestanaPlanos->isVisible())
      FormPrincipal->pestanaPlanos->show();
  };
  s.imprimePlano = [] {
    // Triggering the action takes the same path as the menu: the handler, the command table and
    // its refresh rule.
    if (FormPrincipal && FormPrincipal->ActImprPlano) FormPrincipal->ActImprPlano->trigger();
  };
  s.exportaInformePlanoRTF = [] {
    if (FormPrincipal && FormPrincipal->ActExportInformePlanoRTF)
      FormPrincipal->ActExportInformePlanoRTF->trigger();
  };
  // Shows the format dialog over the given parent and returns the choice, with -1 for a cancelled
  // one. Nothing is exported here; that is left to the caller.
  s.eligeFormatoPresupuesto = [](QWidget *padre) {
    TFormFormatoPresu formato(padre);
    formato.PreparaOpciones();
    (void)formato.exec(); // the choice is read below
    return formato.ObtenFormato();
  };
  PonServiciosInterfaz(std::move(s));
  ServiciosEditorPlano editor = ObtenServiciosEditorPlano();
  editor.obtenAreaTrabajo = []() -> TFormTrabajo * {
    return FormPrincipal ? FormPrincipal->ObtenAreaTrabajo() : nullptr;
  };
  PonServiciosEditorPlano(std::move(editor));
}

// The counterpart of ConectaVentanaPrincipal: catalogue and project-manager callbacks return to
// their earlier values, while the language and search-panel ones become empty. Hooks from
// ConectaServiciosVentanaPrincipal stay installed and give their no-window answers once
// FormPrincipal is null.
void TFormPrincipal::DesconectaVentanaPrincipal() {
  AccionesVentanaMensajes mensajes = ObtenAccionesVentanaMensajes();
  mensajes.actualizaGrids = actualizaGridsAnterior_;
  mensajes.actualizaTrasCambioCatalogo = actualizaTrasCambioCatalogoAnterior_;
  PonAccionesVentanaMensajes(std::move(mensajes));
  ServiciosGestorProyectos gestor = ObtenServiciosGestorProyectos();
  gestor.eligeCreaDir = eligeCreaDirAnterior_;
  PonServiciosGestorProyectos(std::move(gestor));
  AccionesCambioIdioma idioma = ObtenAccionesCambioIdioma();
  idioma.marcaMenuIdiomas = nullptr;
  idioma.traduceTextos = nullptr;
  idioma.repintaAreaTrabajo = nullptr;
  PonAccionesCambioIdioma(idioma);
  ServiciosEditorPlano editor = ObtenServiciosEditorPlano();
  editor.estaPanelBusquedaAbierto = nullptr;
  editor.enfocaListaPlanos = nullptr;
  editor.pliegaPanelBusqueda = nullptr;
  PonServiciosEditorPlano(editor);
}
