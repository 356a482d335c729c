/*
 * Builds the results palette and ties it to the calculation and to the view state shared by the
 * program. Button clicks and calls from other units meet in a few methods: Calcula brings the
 * grids up to date, CambiaModo changes what the results window draws, and Actualiza copies plan,
 * grids and view state into the controls. Mode, height and resolution live outside the palette, so
 * a change is stored there first and the results window is invalidated afterwards; the three
 * vision-area switches live in the palette itself. ConectaPaletaResultados offers all this to
 * other units through tables of functions that look the palette up at each call.
 */
#include "objectives_ui/form_paleta_resultados.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/contribucion_luminaria.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/enlace_paleta_resultados.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/gestor_sennalizacion.h"
#include "calculation/rejilla_calculo.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "dxf/enlace_interfaz_dxf.h"
#include "dxf/exporta_resultados_dxf.h"
#include "objectives_ui/estado_vista_resultados.h"
#include "objectives_ui/frame_todos_resul.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_resultados.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "interfaz/imagenes_interfaz.h"
#include "interfaz/servicios_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Shared by the whole program and not tied to one palette, so it can be installed before a palette
// exists and outlives it. Empty until PonDialogoObjetivosPlano is called.
std::function<void(QWidget *)> g_dialogoObjetivos;

// Our own picture of the DXF export button.
QIcon IconoDXF() {
  QPixmap imagen(24, 24);
  imagen.fill(Qt::transparent);
  QPainter p(&imagen);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(Qt::white);
  // With a one-pixel pen drawRect covers one pixel more than its size: 2 to 21 both ways. The text
  // rectangle below, 20 wide from 2, covers the same pixels, so the letters sit centred in the
  // frame.
  p.drawRect(2, 2, 19, 19);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(8);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0, 80, 160));
  p.drawText(QRect(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("DXF"));
  return QIcon(imagen);
}

// The window the palette's boxes belong to: the one with the focus.
HVentana VentanaConFoco() { return ObtenVentanaConFoco(); }

void EnfocaResultados() {
  if (FormVenResultados) FormVenResultados->setFocus();
}

void InvalidaResultados() {
  if (FormVenResultados) FormVenResultados->Invalida();
}

} // namespace

TFormPaletaResultados::TFormPaletaResultados(QWidget *propietario) : TFormPaletaControl(propietario) {
  auto *raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  // Holds every control of the palette, so that Actualiza can switch them all off with one call
  // when no plan is loaded.
  Panel1 = new QWidget(this);
  raiz->addWidget(Panel1);

  btObjetivos = new QPushButton(Panel1);
  QFont subrayada = btObjetivos->font();
  subrayada.setUnderline(true);
  btObjetivos->setFont(subrayada);
  lbResolucion = new QLabel(Panel1);
  lbResolucion->setWordWrap(true);
  cbResolucion = new QComboBox(Panel1);
  shCalcular = new QFrame(Panel1);
  shCalcular->setAutoFillBackground(true);
  QPalette verde = shCalcular->palette();
  verde.setColor(QPalette::Window, QColor(0, 255, 0));
  shCalcular->setPalette(verde);
  shCalcular->hide();
  bitbtCalcular = new QPushButton(Panel1);
  QFont negrita = bitbtCalcular->font();
  negrita.setBold(true);
  bitbtCalcular->setFont(negrita);
  gbResulTodos = new QGroupBox(Panel1);
  auto *gl = new QVBoxLayout(gbResulTodos);
  gl->setContentsMargins(0, 0, 0, 0);
  FrameTodosResul1 = new TFrameTodosResul(gbResulTodos, this);
  gl->addWidget(FrameTodosResul1);
  bitbtImprimirInforme = new QPushButton(Panel1);
  bitbtImprimirInforme->setIcon(IconoInterfaz(GlifoInterfaz::ImprimirInforme));
  bitbtExportarInforme = new QPushButton(Panel1);
  bitbtExportarInforme->setIcon(IconoInterfaz(GlifoInterfaz::ExportarRTF));
  bitbtExportarDXF = new QPushButton(Panel1);
  bitbtExportarDXF->setIcon(IconoDXF());
  for (QPushButton *b : {bitbtImprimirInforme, bitbtExportarInforme, bitbtExportarDXF})
    b->setIconSize(QSize(20, 20));
  lbCancelar = new QLabel(Panel1);
  lbCancelar->setWordWrap(true);
  lbCancelar->setAutoFillBackground(true);
  QPalette amarillo = lbCancelar->palette();
  amarillo.setColor(QPalette::Window, QColor(255, 255, 0));
  amarillo.setColor(QPalette::WindowText, Qt::black);
  lbCancelar->setPalette(amarillo);
  lbCancelar->hide();

  // Takes a pointer to a member function, so each button needs one line below and all of them run
  // inside the same protected wrapper.
  const auto conecta = [this](QPushButton *boton, void (TFormPaletaResultados::*manejador)()) {
    connect(boton, &QPushButton::clicked, this,
            ManejadorProtegido(this, [this, manejador] { (this->*manejador)(); }));
  };
  conecta(bitbtCalcular, &TFormPaletaResultados::bitbtCalcularClick);
  conecta(btObjetivos, &TFormPaletaResultados::btObjetivosClick);
  conecta(bitbtImprimirInforme, &TFormPaletaResultados::bitbtImprimirInformeClick);
  conecta(bitbtExportarInforme, &TFormPaletaResultados::bitbtExportarInformeClick);
  conecta(bitbtExportarDXF, &TFormPaletaResultados::bitbtExportarDXFClick);
  // The user's choice only (activated), not the refresh's.
  connect(cbResolucion, &QComboBox::activated, this,
          ManejadorProtegido(this, [this] { cbResolucionChange(); }));

  // The closing order matters: the controls must exist before they are placed and given texts, and
  // the vision switches must be set before Actualiza copies them into the check boxes.
  ColocaControles();
  // FormCreate.
  TraduceTextos();
  IniciaVerAreasVision();
  Actualiza();
}

TFormPaletaResultados::~TFormPaletaResultados() = default;

void TFormPaletaResultados::ColocaControles() {
  const int ancho = 125;
  btObjetivos->setGeometry(4, 8, ancho - 8, 24);
  lbResolucion->setGeometry(4, 40, ancho - 4, 30);
  cbResolucion->setGeometry(4, 72, 80, 22);
  bitbtCalcular->setGeometry(8, 112, ancho - 16, 28);
  // The green frame, slightly larger than the button and behind it.
  shCalcular->setGeometry(5, 109, ancho - 10, 34);
  // Siblings created later lie on top, but lower makes the order explicit. The frame at (5, 109),
  // 115 by 34, leaves a 3-pixel green rim around the button at (8, 112), 109 by 28.
  shCalcular->lower();
  // The group box with its top at 200; the report buttons 40 px below it; the notice 35 px below
  // the print button.
  gbResulTodos->setGeometry(0, 200, ancho, 250);
  // QRect's bottom is the last row inside the rectangle, hence the + 1: 200 + 250 - 1 = 449, and
  // 449 + 1 + 40 puts the buttons at 490. The notice then starts at 490 + 32 + 35 = 557.
  const int yBotones = gbResulTodos->geometry().bottom() + 1 + 40;
  bitbtImprimirInforme->setGeometry(6, yBotones, 34, 32);
  bitbtExportarInforme->setGeometry(45, yBotones, 34, 32);
  bitbtExportarDXF->setGeometry(84, yBotones, 34, 32);
  lbCancelar->setGeometry(2, yBotones + 32 + 35, ancho - 2, 60);
  lbCancelar->setMaximumWidth(125);
}

void TFormPaletaResultados::TraduceTextos() {
  btObjetivos->setText(Texto(670));
  btObjetivos->setToolTip(Texto(671));
  lbResolucion->setText(Texto(672));
  bitbtCalcular->setText(Texto(673));
  gbResulTodos->setTitle(Texto(714));
  bitbtImprimirInforme->setToolTip(Texto(719));
  bitbtExportarInforme->setToolTip(Texto(721));
  bitbtExportarDXF->setToolTip(Texto(717));
  lbCancelar->setText(Texto(722));
  lbCancelar->adjustSize();
  lbCancelar->setFixedWidth(123);
  MuestraEstadoCalculo();
  FrameTodosResul1->TraduceTextos();
  // The second height's button names no height while there is none.
  if (ObtenNumAlturasCalculo() != 2) FrameTodosResul1->rbAltura2->setText(Texto(359));
}

void TFormPaletaResultados::IniciaVerAreasVision() { verEvac_ = verFire_ = verInfor_ = 1; }

// Reads the validity of the grids at this moment and does not follow it. Whatever may change the
// grids has to call this again, as Calcula, cbResolucionChange and Actualiza do.
void TFormPaletaResultados::MuestraEstadoCalculo() {
  const bool valida = SonRejillasValidas();
  shCalcular->setVisible(valida);
  bitbtCalcular->setToolTip(Texto(valida ? 715 : 716));
}

// Runs in two parts: the calculation, skipped when the grids are already valid, and a tail that
// gives the focus to the results window and frees the photometry. Validity is asked of
// SonRejillasValidas each time and not stored here.
void TFormPaletaResultados::Calcula() {
  const int32_t n = ObtenNumAlturasCalculo();
  if (!SonRejillasValidas()) {
    lbCancelar->show();
    // Draws the notice at once. show alone would wait for the event loop, which does not run again
    // until this method gives control back or something below it processes events.
    lbCancelar->repaint();
    ReiniciaContadorIntensidades();
    CargaFotometriasPlanoActual();
    for (int32_t k = 1; k <= n; ++k) {
      // Grids are numbered from 1. With two heights, a failure at k = 2 comes after grid 1 has
      // been through this call. Lack of memory shows string 20, any other failure string 500.
      const int32_t r = DimensionaRejilla(ObtenRejillaCalculo(k));
      if (r != REJILLA_OK) {
        MuestraCajaMensaje(VentanaConFoco(), TextoCadena(r == REJILLA_SIN_MEMORIA ? 20 : 500),
                           TextoCadena(29), MB_OK | MB_ICONEXCLAMATION);
        // This early exit has to undo by hand what the normal path undoes further down: the notice
        // and the loaded photometry. Anything newly acquired above must be released here too.
        lbCancelar->hide();
        LiberaFotometrias();
        return;
      }
    }
    // A failure shows its message but does not leave: the steps below still run, so the green
    // frame and the hint follow the real state of the grids.
    if (CalculaRejillas() == CALCULO_FALLO)
      MuestraCajaMensaje(this, TextoCadena(356), TextoCadena(29), MB_OK | MB_ICONEXCLAMATION);
    MuestraEstadoCalculo();
    lbCancelar->hide();
    repaint();
    // In an interactive calculation bitbtCalcularClick invalidates and paints the window itself
    // once this returns.
    if (!EsCalculoInteractivoPaleta()) InvalidaResultados();
  }
  EnfocaResultados();
  // Also reached when the grids were valid and nothing was loaded in this call.
  LiberaFotometrias();
}

// The click adds three things to Calcula: the mark on the button, the interactive flag and an
// immediate redraw.
void TFormPaletaResultados::bitbtCalcularClick() {
  // isEnabled also answers false when a parent is disabled, so this stops the click both while
  // Actualiza or CambiaModo have the frame switched off and while Panel1 is off for lack of a
  // loaded plan.
  if (!FrameTodosResul1->isEnabled()) return;
  // A mark that is already there is left alone; only one placed here is removed at the end.
  const bool marca = !HayBotonMarcado();
  if (marca) MarcaBoton(bitbtCalcular);
  PonCalculoInteractivo(1);
  Calcula();
  // Done even if the grids were valid and Calcula had nothing to compute. The interactive flag
  // stays on until this painting is over.
  if (FormVenResultados) {
    FormVenResultados->Invalida();
    FormVenResultados->PintaSiPendiente();
    FormVenResultados->repaint();
  }
  PonCalculoInteractivo(0);
  if (marca) QuitaMarcaBoton();
}

// Refreshes every control from the plan, the grids and the view state; call it after any of them
// changes from outside. It also writes some state: the default cell size of new grids, and height
// 1 when there is a single height.
void TFormPaletaResultados::Actualiza() {
  Plano *plano = ObtenPlanoActual();
  Panel1->setEnabled(plano && plano->cargado);
  const int32_t n = ObtenNumAlturasCalculo();
  RejillaCalculo *g1 = ObtenRejillaCalculo(1), *g2 = ObtenRejillaCalculo(2);
  if (g1 && g2) {
    // Must be read before CalculaRangoTamCelda works the range out. Only on that first pass is the
    // size set near 0.33; later refreshes keep the resolution the user chose. Grid 1 answers for
    // both grids.
    const bool primeraVez = RangoTamCeldaSinCalcular(g1);
    (void)CalculaRangoTamCelda(g1); // the range is read back from the grid below
    (void)CalculaRangoTamCelda(g2);
    if (primeraVez) {
      PonTamCeldaCercano(g1, 0.33);
      PonTamCeldaCercano(g2, 0.33);
    }
  }
  {
    // Silences the list while it is emptied and refilled; the surrounding block ends the silence
    // right after.
    const QSignalBlocker bloqueo(cbResolucion);
    cbResolucion->clear();
    // An index of -1 means there is no range, and the list stays empty. Otherwise list position 0
    // stands for indiceMinimo: with a range of 3 to 7 and a current index of 5, the list gets five
    // sizes and selects position 2.
    if (g1 && g1->indiceMinimo != -1 && g1->indiceMaximo != -1) {
      for (int32_t i = g1->indiceMinimo; i <= g1->indiceMaximo; ++i)
        cbResolucion->addItem(QString::fromStdString(FormateaC("%3.2lf", ObtenTamCeldaTabla(i))));
      cbResolucion->setCurrentIndex(g1->indiceActual - g1->indiceMinimo);
    }
  }
  // Has to precede the height buttons below, which read this value back: a stored choice of 2
  // would otherwise outlive the second height.
  if (n == 1) PonAlturaResultados(1);
  TFrameTodosResul *f = FrameTodosResul1;
  // A height of 0.85 reads "h = 0.85 m."; without a grid the text shows 0.00.
  f->rbAltura1->setText(QString::fromStdString(FormateaC("h = %.2lf m.", g1 ? g1->alturaPlano : 0.0)));
  if (n == 2) {
    f->rbAltura2->setText(QString::fromStdString(FormateaC("h = %.2lf m.", g2 ? g2->alturaPlano : 0.0)));
    f->rbAltura2->setEnabled(true);
  } else {
    f->rbAltura2->setText(Texto(359));
    f->rbAltura2->setEnabled(false);
  }
  f->rbAltura1->setChecked(ObtenAlturaResultados() == 1);
  f->rbAltura2->setChecked(ObtenAlturaResultados() == 2);

  // While the frame is off, bitbtCalcularClick returns at once. It goes back on when all the
  // controls agree with the state.
  f->setEnabled(false);
  const int32_t modo = ObtenModoResultados();
  QRadioButton *radios[4] = {f->rbTramas, f->rbIsolux, f->rbCortes, f->rbRecorridos};
  // The array is ordered by mode number, 0 to 3. A value outside that range leaves the radios as
  // they were.
  if (modo >= 0 && modo <= 3) radios[modo]->setChecked(true);
  f->chbPSeguridad->setEnabled(modo == 0 || modo == 1);
  // Mode 3 works with the first height only, so this overrides the enabling done above for two
  // heights.
  if (modo == 3) f->rbAltura2->setEnabled(false);
  if (ObtenGestorSennalizacion().HaySennalizacion()) {
    f->MuestraPestanaSennalizacion(true);
    f->chbSennalEvac->setChecked(verEvac_ != 0);
    f->chbSennalFire->setChecked(verFire_ != 0);
    f->chbSennalInfor->setChecked(verInfor_ != 0);
    f->chbPSeguridad->setChecked(ObtenVerPuntosSeguridad() != 0);
  } else {
    f->MuestraPestanaSennalizacion(false);
  }
  f->setEnabled(true);
  MuestraEstadoCalculo();
}

// The mode must be 0 to 3, since it indexes the radios directly. It is stored before the radios
// change, so a call coming back with the same mode ends at the first test.
void TFormPaletaResultados::CambiaModo(int8_t modo) {
  if (ObtenModoResultados() == modo) return;
  PonModoResultados(modo);
  TFrameTodosResul *f = FrameTodosResul1;
  const bool dos = ObtenNumAlturasCalculo() == 2;
  f->setEnabled(false);
  QRadioButton *radios[4] = {f->rbTramas, f->rbIsolux, f->rbCortes, f->rbRecorridos};
  radios[modo]->setChecked(true);
  f->rbAltura2->setEnabled(dos && modo != 3);
  f->chbPSeguridad->setEnabled(modo == 0 || modo == 1);
  if (modo == 3) {
    // Entering mode 3 moves the view to height 1, in the button and in the shared state alike.
    // Leaving mode 3 does not bring height 2 back; the user has to choose it again.
    f->pnlAlturas->setEnabled(false);
    f->rbAltura1->setChecked(true);
    f->pnlAlturas->setEnabled(true);
    PonAlturaResultados(1);
  }
  f->setEnabled(true);
  InvalidaResultados();
}

void TFormPaletaResultados::PonModoTramas() {
  // Must be read before CambiaModo, which overwrites the mode. The focus moves only on a real
  // change.
  const bool cambia = ObtenModoResultados() != 0;
  CambiaModo(0);
  if (cambia) EnfocaResultados();
}
void TFormPaletaResultados::PonModoIsolux() { CambiaModo(1); }
void TFormPaletaResultados::PonModoCortes() { CambiaModo(2); }
void TFormPaletaResultados::PonModoRecorridos() { CambiaModo(3); }

void TFormPaletaResultados::cbResolucionChange() {
  // Passes the position in the list, not the index in the size table. An answer of 0 ends the
  // handler with hint, drawing and focus untouched.
  if (PonNivelResolucion(cbResolucion->currentIndex()) == 0) return;
  MuestraEstadoCalculo();
  InvalidaResultados();
  EnfocaResultados();
}

// Places the mark without asking whether another is present, unlike bitbtCalcularClick, so trabajo
// runs with this button as the marked one.
void TFormPaletaResultados::ConMarca(QWidget *boton, const std::function<void()> &trabajo) {
  MarcaBoton(boton);
  trabajo();
  QuitaMarcaBoton();
}

void TFormPaletaResultados::PonDialogoObjetivosPlano(std::function<void(QWidget *)> dialogo) {
  g_dialogoObjetivos = std::move(dialogo);
}

void TFormPaletaResultados::btObjetivosClick() {
  ConMarca(btObjetivos, [this] {
    if (g_dialogoObjetivos) g_dialogoObjetivos(this);
  });
  // Comes after the dialog has closed, and also when none is installed.
  EnfocaResultados();
}

void TFormPaletaResultados::bitbtImprimirInformeClick() {
  ConMarca(bitbtImprimirInforme, [] { ImprimePlanoPrincipal(); });
}

void TFormPaletaResultados::bitbtExportarInformeClick() {
  ConMarca(bitbtExportarInforme, [] { ExportaInformePlanoRTFPrincipal(); });
}

void TFormPaletaResultados::bitbtExportarDXFClick() {
  ConMarca(bitbtExportarDXF, [] { ExportaResultadosDXF(); });
}

// This and the two handlers below wrap the frame's own handlers, so that the frame's buttons are
// marked like the palette's. Calling the frame's method directly gives no mark.
void TFormPaletaResultados::FrameTodosResul1btValoresIsoluxClick() {
  ConMarca(FrameTodosResul1->btValoresIsolux, [this] { FrameTodosResul1->btValoresIsoluxClick(); });
}

void TFormPaletaResultados::FrameTodosResul1btResultadosClick() {
  ConMarca(FrameTodosResul1->btResultados, [this] { FrameTodosResul1->btResultadosClick(); });
}

void TFormPaletaResultados::FrameTodosResul1btResultSenalClick() {
  ConMarca(FrameTodosResul1->btResultSenal, [this] { FrameTodosResul1->btResultSenalClick(); });
}

bool TFormPaletaResultados::EsPestanaSennalizacionActiva() const {
  // isVisibleTo asks whether the box would show if the palette did, so a palette that is hidden
  // itself can still answer true.
  return gbResulTodos->isVisibleTo(this) &&
         FrameTodosResul1->ObtenPaginaActiva() == TFrameTodosResul::tbShSenalizacion &&
         FrameTodosResul1->HayPestanaSennalizacion();
}

// The three queries share one rule: the plan has signage, the signage tab is in front and the
// category's switch is on. Changing tab therefore changes what they answer while the switches keep
// their values.
bool TFormPaletaResultados::MuestraAreaVisionEvac() const {
  return ObtenGestorSennalizacion().HaySennalizacion() && EsPestanaSennalizacionActiva() && verEvac_;
}
bool TFormPaletaResultados::MuestraAreaVisionFire() const {
  return ObtenGestorSennalizacion().HaySennalizacion() && EsPestanaSennalizacionActiva() && verFire_;
}
bool TFormPaletaResultados::MuestraAreaVisionInfor() const {
  return ObtenGestorSennalizacion().HaySennalizacion() && EsPestanaSennalizacionActiva() && verInfor_;
}

TFormPaletaResultados *ObtenPaletaResultados() {
  // Gives null both when there is no palette and when the global holds an object of another class.
  return qobject_cast<TFormPaletaResultados *>(FormPaletaResultados);
}

// The first three tables are read, changed and put back, so entries installed earlier by other
// units survive; this is why it has to run after them. The lambdas hold no palette pointer and
// look it up at each call, so a palette may come and go afterwards.
void ConectaPaletaResultados() {
  ServiciosEditorPlano s = ObtenServiciosEditorPlano();
  s.obtenModoResultados = [] { return ObtenModoResultados(); };
  s.obtenAlturaResultados = [] { return static_cast<int32_t>(ObtenAlturaResultados()); };
  s.obtenVerPuntosSeguridad = [] { return ObtenVerPuntosSeguridad() != 0; };
  s.esPestanaSennalizacion = [] {
    const TFormPaletaResultados *p = ObtenPaletaResultados();
    return p && p->EsPestanaSennalizacionActiva();
  };
  s.obtenVerZonasEvac = [] {
    const TFormPaletaResultados *p = ObtenPaletaResultados();
    return p && p->MuestraAreaVisionEvac();
  };
  s.obtenVerZonasFire = [] {
    const TFormPaletaResultados *p = ObtenPaletaResultados();
    return p && p->MuestraAreaVisionFire();
  };
  s.obtenVerZonasInfor = [] {
    const TFormPaletaResultados *p = ObtenPaletaResultados();
    return p && p->MuestraAreaVisionInfor();
  };
  PonServiciosEditorPlano(std::move(s));

  FuncionesInterfazCalculo c = ObtenFuncionesInterfazCalculo();
  c.esCalculoInteractivo = [] { return EsCalculoInteractivoPaleta() != 0; };
  PonFuncionesInterfazCalculo(std::move(c));

  // Without the palette the calculation still runs, with its messages, as the palette would.
  const auto calcula = [] {
    if (TFormPaletaResultados *p = ObtenPaletaResultados())
      p->Calcula();
    else if (!SonRejillasValidas())
      (void)CalculaPlanoActual(); // the callers read SonRejillasValidas afterwards
  };
  FuncionesInterfazDXF d = ObtenFuncionesInterfazDXF();
  d.calcula = calcula;
  d.ponModoIsolux = [] {
    if (TFormPaletaResultados *p = ObtenPaletaResultados()) p->PonModoIsolux();
  };
  PonFuncionesInterfazDXF(std::move(d));

  // Built from scratch, unlike the other tables: entries not assigned here stay at their defaults.
  FuncionesPaletaResultados r;
  r.calcula = calcula;
  r.ponModo = [](int32_t modo) {
    TFormPaletaResultados *p = ObtenPaletaResultados();
    // Without a palette the request is dropped and the shared mode stays as it was; numbers
    // outside 0 to 3 are dropped as well.
    if (!p) return;
    switch (modo) {
    case 0: p->PonModoTramas(); break;
    case 1: p->PonModoIsolux(); break;
    case 2: p->PonModoCortes(); break;
    case 3: p->PonModoRecorridos(); break;
    default: break;
    }
  };
  PonFuncionesPaletaResultados(std::move(r));
}
