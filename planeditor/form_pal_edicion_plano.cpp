/*
 * Builds the plan editor's tool palette and keeps it in step with the current plan and the drawing
 * window. The constructor lays out the controls at fixed positions in a scrollable panel, connects
 * them to their handlers and ends by calling Actualiza. A tool click passes a type code to the
 * TFormVenRecintos reached through FormTrabajo, while Actualiza goes the other way and derives the
 * marked button from that window's state. The height edits write straight into the current plan
 * once their check passes. Plan, work form and drawing window can each be absent, so code here
 * tests for null before using them.
 */
#include "planeditor/form_pal_edicion_plano.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/escalera.h"
#include "core/texto_nombrado.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/numero_decimal.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "dxf/importa_plano_dxf.h"
#include "objectives_ui/form_obj_todos.h"
#include "objectives_ui/valores_objetivos.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_recintos.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "interfaz/glifos_paleta.h"
#include "interfaz/validacion_salida.h"
#include "interfaz/textos_interfaz.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <functional>

namespace {

// Icons are drawn 6 pixels smaller than the button, so 18 by 18.
constexpr int kLado = 24;                     // tool buttons
// Each column starts 27 pixels after the previous one, a 24 pixel button and a 3 pixel gap. The
// last button ends at 85 + 24 = 109, inside the 126 pixel group.
constexpr int kColumnas[4] = {4, 31, 58, 85}; // their lefts in a row
constexpr int kAnchoGrupo = 126;

// The parent widget owns the button. x and y are relative to that parent, so they restart in each
// group box.
QToolButton *Boton(QWidget *padre, const char *nombre, GlifoPaleta glifo, int x, int y) {
  auto *b = new QToolButton(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setIcon(IconoPaleta(glifo));
  b->setIconSize(QSize(kLado - 6, kLado - 6));
  b->setGeometry(x, y, kLado, kLado);
  return b;
}

// The title stays empty here; TraduceTextos sets it, so a new group needs a line there too.
QGroupBox *Grupo(QWidget *padre, const char *nombre, int y, int alto) {
  auto *g = new QGroupBox(padre);
  g->setObjectName(QString::fromLatin1(nombre));
  g->setGeometry(2, y, kAnchoGrupo, alto);
  return g;
}

// The shared display format for heights, always two decimals: 2.5 becomes "2.50".
QString Decimales(double valor) { return QString::fromStdString(FormateaC("%.2lf", valor)); }

} // namespace

TFormPalEdicionPlano::TFormPalEdicionPlano(QWidget *propietario) : TFormPaletaControl(propietario) {
  setObjectName(QStringLiteral("FormPalEdicionPlano"));
  // The panel scrolls when the tools form is shorter than the palette (a small screen); the thin
  // bar covers only the groups' right border.
  scPanel_ = new QScrollArea(this);
  scPanel_->setFrameShape(QFrame::NoFrame);
  scPanel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scPanel_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scPanel_->verticalScrollBar()->setStyleSheet(QStringLiteral(
      "QScrollBar:vertical { width: 6px; background: transparent; }"
      "QScrollBar::handle:vertical { background: rgb(150, 150, 150); min-height: 24px; border-radius: 3px; }"
      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
  // Lets the palette's own background show behind the panel.
  scPanel_->viewport()->setAutoFillBackground(false);
  // Created without a parent because setWidget below hands its ownership to the scroll area.
  Panel1 = new QWidget;
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // The fixed size is what makes the scroll area scroll instead of squeezing the panel when the
  // palette is short.
  Panel1->setFixedSize(kAncho, kAlto);
  scPanel_->setWidget(Panel1);
  scPanel_->setGeometry(rect());

  BtObjetivos = new QPushButton(Panel1);
  BtObjetivos->setObjectName(QStringLiteral("BtObjetivos"));
  BtObjetivos->setGeometry(4, 4, 122, 24);

  paLupas = new QWidget(Panel1);
  paLupas->setGeometry(2, 33, kAnchoGrupo, 28);
  bitbtLupaMas = Boton(paLupas, "bitbtLupaMas", GlifoPaleta::Lupa, kColumnas[0], 2);
  bitbtLupaIgual = Boton(paLupas, "bitbtLupaIgual", GlifoPaleta::PlanoCompleto, kColumnas[1], 2);
  bitbtCoord = Boton(paLupas, "bitbtCoord", GlifoPaleta::Origen, kColumnas[2], 2);
  bitbtEscalar = Boton(paLupas, "bitbtEscalar", GlifoPaleta::Escala, kColumnas[3], 2);

  gbAltura = Grupo(Panel1, "gbAltura", 66, 50);
  edAlturaTecho = new QLineEdit(gbAltura);
  edAlturaTecho->setObjectName(QStringLiteral("edAlturaTecho"));
  edAlturaTecho->setGeometry(8, 20, 70, 22);
  auto *lbMetros = new QLabel(QStringLiteral("m."), gbAltura);
  lbMetros->setGeometry(84, 23, 30, 16);

  gbObstaculos = Grupo(Panel1, "gbObstaculos", 120, 152);
  bitbtObsRectangulo =
      Boton(gbObstaculos, "bitbtObsRectangulo", GlifoPaleta::ObstaculoRectangulo, kColumnas[0], 20);
  bitbtObsCirculo = Boton(gbObstaculos, "bitbtObsCirculo", GlifoPaleta::ObstaculoCirculo, kColumnas[1], 20);
  bitbtObsPoligono =
      Boton(gbObstaculos, "bitbtObsPoligono", GlifoPaleta::ObstaculoPoligono, kColumnas[2], 20);
  bitbtObsLinea = Boton(gbObstaculos, "bitbtObsLinea", GlifoPaleta::Pared, kColumnas[3], 20);
  lbImportDXF = new QLabel(gbObstaculos);
  lbImportDXF->setGeometry(6, 74, 114, 16);
  btImportarDXF = new QPushButton(gbObstaculos);
  btImportarDXF->setObjectName(QStringLiteral("btImportarDXF"));
  btImportarDXF->setGeometry(4, 92, 118, 24);
  btCapasDXF = new QPushButton(gbObstaculos);
  btCapasDXF->setObjectName(QStringLiteral("btCapasDXF"));
  btCapasDXF->setGeometry(4, 120, 118, 24);

  gbAreaCalculo = Grupo(Panel1, "gbAreaCalculo", 276, 146);
  lbSuelo = new QLabel(gbAreaCalculo);
  lbSuelo->setGeometry(6, 20, 114, 16);
  bitbtRecRectangulo =
      Boton(gbAreaCalculo, "bitbtRecRectangulo", GlifoPaleta::AreaRectangulo, kColumnas[0], 40);
  bitbtRecCirculo = Boton(gbAreaCalculo, "bitbtRecCirculo", GlifoPaleta::AreaCirculo, kColumnas[1], 40);
  bitbtRecPoligono = Boton(gbAreaCalculo, "bitbtRecPoligono", GlifoPaleta::AreaPoligono, kColumnas[2], 40);
  lbPedestal = new QLabel(gbAreaCalculo);
  lbPedestal->setGeometry(6, 80, 80, 16);
  edPedestalAltura = new QLineEdit(QStringLiteral("0.5"), gbAreaCalculo);
  edPedestalAltura->setObjectName(QStringLiteral("edPedestalAltura"));
  edPedestalAltura->setGeometry(86, 77, 36, 22);
  bitbtPedRectangulo =
      Boton(gbAreaCalculo, "bitbtPedRectangulo", GlifoPaleta::PedestalRectangulo, kColumnas[0], 106);
  bitbtPedCirculo = Boton(gbAreaCalculo, "bitbtPedCirculo", GlifoPaleta::PedestalCirculo, kColumnas[1], 106);
  bitbtPedPoligono =
      Boton(gbAreaCalculo, "bitbtPedPoligono", GlifoPaleta::PedestalPoligono, kColumnas[2], 106);

  // This group, the DXF template group and the grid box start at their positions with signage
  // shown. ColocaSennalizacion, run from Actualiza, moves them up when there is none.
  gbInsertar = Grupo(Panel1, "gbInsertar", 426, kAltoInsertarConSennalizacion);
  bitbtPtoSeguridad = Boton(gbInsertar, "bitbtPtoSeguridad", GlifoPaleta::PuntoSeguridad, kColumnas[0], 20);
  bitbtCuadroElectrico =
      Boton(gbInsertar, "bitbtCuadroElectrico", GlifoPaleta::CuadroElectrico, kColumnas[1], 20);
  lbPSeguridad = new QLabel(QStringLiteral("h(m):"), gbInsertar);
  lbPSeguridad->setGeometry(56, 24, 34, 16);
  edPtoSegAltura = new QLineEdit(QStringLiteral("1.5"), gbInsertar);
  edPtoSegAltura->setObjectName(QStringLiteral("edPtoSegAltura"));
  edPtoSegAltura->setGeometry(88, 21, 34, 22);
  bitbtRutaEvacuacion = Boton(gbInsertar, "bitbtRutaEvacuacion", GlifoPaleta::Recorrido, kColumnas[0], 50);
  bitbtSalidaHabitual =
      Boton(gbInsertar, "bitbtSalidaHabitual", GlifoPaleta::SalidaHabitual, kColumnas[0], 80);
  bitbtSalidaE = Boton(gbInsertar, "bitbtSalidaE", GlifoPaleta::SalidaEmergencia, kColumnas[1], 80);
  bitbtNoSalida = Boton(gbInsertar, "bitbtNoSalida", GlifoPaleta::NoSalida, kColumnas[2], 80);
  // Both stair buttons must exist even while hidden: TraduceTextos sets their tooltips, and
  // Actualiza can choose bitbtEscalera as the running tool and place FIN by its geometry.
  bitbtEscalera = Boton(gbInsertar, "bitbtEscalera", GlifoPaleta::Escalera, kColumnas[0], 110);
  bibtBorrarEscalera =
      Boton(gbInsertar, "bibtBorrarEscalera", GlifoPaleta::BorrarEscaleras, kColumnas[1], 110);
  // The stair tools are not offered on this palette.
  bitbtEscalera->hide();
  bibtBorrarEscalera->hide();

  gbPlantillaDXF = Grupo(Panel1, "gbPlantillaDXF", kTopPlantillaConSennalizacion, 56);
  chbPlantillaDXF = new QCheckBox(gbPlantillaDXF);
  chbPlantillaDXF->setObjectName(QStringLiteral("chbPlantillaDXF"));
  chbPlantillaDXF->setGeometry(6, 18, 116, 16);
  btVerDXF = new QPushButton(gbPlantillaDXF);
  btVerDXF->setObjectName(QStringLiteral("btVerDXF"));
  btVerDXF->setGeometry(4, 35, 118, 19);
  chbGrid = new QCheckBox(Panel1);
  chbGrid->setObjectName(QStringLiteral("chbGrid"));
  chbGrid->setGeometry(8, kTopReticulaConSennalizacion, 118, 18);

  bitbtFin = new QPushButton(Panel1);
  bitbtFin->setObjectName(QStringLiteral("bitbtFin"));
  QFont negrita = bitbtFin->font();
  negrita.setBold(true);
  bitbtFin->setFont(negrita);
  // Only the size is set here. MuestraBotonFin chooses parent and position each time the button is
  // needed.
  bitbtFin->resize(34, kLado);
  bitbtFin->hide();

  // A click on any control takes the focus, so that a height being typed is checked first.
  for (QToolButton *b : findChildren<QToolButton *>()) b->setFocusPolicy(Qt::StrongFocus);

  // The connection uses clicked, which setChecked does not emit. Actualiza can therefore set the
  // two check boxes without running their handlers and writing the flags back.
  const auto conecta = [this](QAbstractButton *b, std::function<void()> f) {
    connect(b, &QAbstractButton::clicked, this, ManejadorProtegido(this, [f = std::move(f)] { f(); }));
  };
  conecta(BtObjetivos, [this] { BtObjetivosClick(); });
  conecta(bitbtLupaMas, [this] { bitbtLupaMasClick(); });
  conecta(bitbtLupaIgual, [this] { bitbtLupaIgualClick(); });
  conecta(bitbtCoord, [this] { bitbtCoordClick(); });
  conecta(bitbtEscalar, [this] { bitbtEscalarClick(); });
  // First argument is the element type: 0 calculation area, 1 obstacle, 2 pedestal, 3 evacuation
  // route, 4 line. Second is the shape: 0 rectangle, 1 circle, 2 polygon or polyline. So (2, 1)
  // starts a circular pedestal. Actualiza decodes the same type codes, so change both together.
  conecta(bitbtObsRectangulo, [this] { IniciaElemento(1, 0); });
  conecta(bitbtObsCirculo, [this] { IniciaElemento(1, 1); });
  conecta(bitbtObsPoligono, [this] { IniciaElemento(1, 2); });
  conecta(bitbtObsLinea, [this] { IniciaElemento(4, 2); });
  conecta(bitbtRecRectangulo, [this] { IniciaElemento(0, 0); });
  conecta(bitbtRecCirculo, [this] { IniciaElemento(0, 1); });
  conecta(bitbtRecPoligono, [this] { IniciaElemento(0, 2); });
  conecta(bitbtPedRectangulo, [this] { IniciaElemento(2, 0); });
  conecta(bitbtPedCirculo, [this] { IniciaElemento(2, 1); });
  conecta(bitbtPedPoligono, [this] { IniciaElemento(2, 2); });
  conecta(bitbtRutaEvacuacion, [this] { IniciaElemento(3, 2); });
  conecta(bitbtPtoSeguridad, [this] { bitbtPtoSeguridadClick(); });
  conecta(bitbtCuadroElectrico, [this] { bitbtCuadroElectricoClick(); });
  // Exit types: 0 usual exit, 1 emergency exit, 2 no exit.
  conecta(bitbtSalidaHabitual, [this] { IniciaSalida(0); });
  conecta(bitbtSalidaE, [this] { IniciaSalida(1); });
  conecta(bitbtNoSalida, [this] { IniciaSalida(2); });
  conecta(bibtBorrarEscalera, [this] { bibtBorrarEscaleraClick(); });
  conecta(btImportarDXF, [this] { btImportarDXFClick(); });
  // Two buttons open the same layers view; the argument only tells the handler which one to mark
  // meanwhile.
  conecta(btCapasDXF, [this] { btCapasDXFClick(btCapasDXF); });
  conecta(btVerDXF, [this] { btCapasDXFClick(btVerDXF); });
  conecta(chbPlantillaDXF, [this] { chbPlantillaDXFClick(); });
  conecta(chbGrid, [this] { chbGridClick(); });
  conecta(bitbtFin, [this] { bitbtFinClick(); });
  ConectaAltura(edAlturaTecho, &TFormPalEdicionPlano::edAlturaTechoExit);
  ConectaAltura(edPedestalAltura, &TFormPalEdicionPlano::edPedestalAlturaExit);
  ConectaAltura(edPtoSegAltura, &TFormPalEdicionPlano::edPtoSegAlturaExit);

  // Creation: texts, the DXF controls by the plan's layers, the work area's flags, the state.
  TraduceTextos();
  // Actualiza also sets these controls, but it returns before reaching them while the drawing
  // window is in a zoom state, so they get their first values here.
  const Plano *plano = ObtenPlanoActual();
  const bool hayCapas = plano && ListaObtenNumElementos(plano->capas) > 0;
  for (QWidget *w : {static_cast<QWidget *>(btCapasDXF), static_cast<QWidget *>(btVerDXF),
                     static_cast<QWidget *>(chbPlantillaDXF)})
    w->setEnabled(hayCapas);
  if (FormTrabajo) {
    chbPlantillaDXF->setChecked(FormTrabajo->ObtenVerPlantillaDXF() != 0);
    chbGrid->setChecked(FormTrabajo->ObtenVerReticula() != 0);
  }
  // Must come last, since it touches nearly all the controls created above.
  Actualiza();
}

// The scroll area is in no layout, so it has to be resized by hand with the palette.
void TFormPalEdicionPlano::resizeEvent(QResizeEvent *evento) {
  TFormPaletaControl::resizeEvent(evento);
  scPanel_->setGeometry(rect());
}

// Attaches one check to both ways of finishing a height: leaving the edit and pressing Enter. The
// check returns true when the value was accepted, or when there is no plan to check it against.
void TFormPalEdicionPlano::ConectaAltura(QLineEdit *edit, bool (TFormPalEdicionPlano::*comprueba)()) {
  ValidacionAlSalir *v = ValidacionAlSalir::Instala(
      edit, [this, comprueba] { return (this->*comprueba)(); }, {}, true);
  // Enter on a good value moves on to the drawing window; on a refused one the focus goes back to
  // the edit through the exit validator.
  connect(edit, &QLineEdit::returnPressed, this, ManejadorProtegido(this, [this, comprueba, v] {
            if ((this->*comprueba)())
              EnfocaVentanaRecintos();
            else
              v->DevuelveFoco();
          }));
}

// Looked up on every use and never stored, so a window that is replaced or gone leaves no stale
// pointer here. Callers must accept null.
TFormVenRecintos *TFormPalEdicionPlano::VentanaRecintos() {
  return FormTrabajo ? FormTrabajo->ObtenVentanaRecintos() : nullptr;
}

// Gives the keyboard back to the drawing after a palette action; does nothing without a window.
void TFormPalEdicionPlano::EnfocaVentanaRecintos() {
  if (TFormVenRecintos *v = VentanaRecintos()) v->setFocus(Qt::OtherFocusReason);
}

// Uses repaint, which draws at once, instead of update, which would wait for the event loop.
void TFormPalEdicionPlano::RepintaBarraEstado() {
  if (FormTrabajo && FormTrabajo->ObtenBarraEstado()) FormTrabajo->ObtenBarraEstado()->repaint();
}

// Can be run again at any time, as it only replaces texts and leaves values and states alone. It
// finishes with PonPistaFin because the FIN tooltip depends on the tool in use.
void TFormPalEdicionPlano::TraduceTextos() {
  BtObjetivos->setText(Texto(748));
  BtObjetivos->setToolTip(Texto(749));
  bitbtLupaMas->setToolTip(Texto(600));
  bitbtLupaIgual->setToolTip(Texto(601));
  bitbtCoord->setToolTip(Texto(602));
  bitbtEscalar->setToolTip(Texto(603));
  gbAltura->setTitle(Texto(755));
  gbObstaculos->setTitle(Texto(604));
  bitbtObsRectangulo->setToolTip(Texto(605));
  bitbtObsCirculo->setToolTip(Texto(606));
  bitbtObsPoligono->setToolTip(Texto(607));
  bitbtObsLinea->setToolTip(Texto(1177));
  lbImportDXF->setText(Texto(608));
  btImportarDXF->setText(Texto(609));
  btImportarDXF->setToolTip(Texto(610));
  btCapasDXF->setText(Texto(611));
  btCapasDXF->setToolTip(Texto(744));
  gbAreaCalculo->setTitle(Texto(612));
  lbSuelo->setText(Texto(613));
  bitbtRecRectangulo->setToolTip(Texto(614));
  bitbtRecCirculo->setToolTip(Texto(615));
  bitbtRecPoligono->setToolTip(Texto(616));
  lbPedestal->setText(Texto(617));
  bitbtPedRectangulo->setToolTip(Texto(618));
  bitbtPedCirculo->setToolTip(Texto(619));
  bitbtPedPoligono->setToolTip(Texto(620));
  gbInsertar->setTitle(Texto(621));
  bitbtPtoSeguridad->setToolTip(Texto(622));
  bitbtCuadroElectrico->setToolTip(Texto(623));
  bitbtRutaEvacuacion->setToolTip(Texto(624));
  bitbtSalidaHabitual->setToolTip(Texto(1483));
  bitbtSalidaE->setToolTip(Texto(1484));
  bitbtNoSalida->setToolTip(Texto(1485));
  bitbtEscalera->setToolTip(QString::fromUtf8(TextoNombrado("ESC_INSERTAR", "Insertar Escalera")));
  bibtBorrarEscalera->setToolTip(
      QString::fromUtf8(TextoNombrado("ESC_ELIMINAR_TODAS", "Eliminar Escaleras")));
  gbPlantillaDXF->setTitle(Texto(747));
  chbPlantillaDXF->setText(Texto(625));
  btVerDXF->setText(Texto(745));
  btVerDXF->setToolTip(Texto(746));
  chbGrid->setText(Texto(743));
  bitbtFin->setText(Texto(750));
  PonPistaFin();
}

// Chooses the tooltip from botonFin_, the tool button FIN currently belongs to. With FIN hidden
// botonFin_ is null and the tooltip becomes empty.
void TFormPalEdicionPlano::PonPistaFin() {
  QString pista;
  if (botonFin_ == bitbtRecPoligono)
    pista = Texto(752);
  else if (botonFin_ == bitbtObsPoligono)
    pista = Texto(751);
  else if (botonFin_ == bitbtObsLinea)
    pista = Texto(42);
  else if (botonFin_ == bitbtPedPoligono)
    pista = Texto(753);
  else if (botonFin_ == bitbtRutaEvacuacion)
    pista = Texto(754);
  else if (botonFin_ == bitbtEscalera)
    pista = QString::fromUtf8(TextoNombrado("ESC_TERMINAR", "Terminar la creación de la Escalera"));
  bitbtFin->setToolTip(pista);
}

// Places the single FIN button next to the tool it will finish. One button serves all polyline
// tools, moving between group boxes as needed.
void TFormPalEdicionPlano::MuestraBotonFin(QWidget *boton) {
  if (!boton) return;
  QWidget *padre = boton->parentWidget() ? boton->parentWidget() : this;
  // FIN must share the tool button's parent, because the geometry read below is in that parent's
  // coordinates. setParent also hides a widget, which is why show comes after it.
  if (bitbtFin->parentWidget() != padre) bitbtFin->setParent(padre);
  const QRect r = boton->geometry();
  // In the obstacle row the line button sits right of the polygon button, so FIN goes underneath:
  // top 20 + 24 + 3 = 47, ending at 71, above the label at 74. Elsewhere it goes 5 pixels to the
  // right: for a button at 58 that is x = 87, ending at 121 within the 126 pixel group.
  if (boton == bitbtObsPoligono || boton == bitbtObsLinea)
    bitbtFin->move(r.left(), r.top() + r.height() + 3);
  else
    bitbtFin->move(r.right() + 1 + 5, r.top());
  // Set before PonPistaFin, which reads it.
  botonFin_ = boton;
  PonPistaFin();
  bitbtFin->show();
  // Brings FIN above the siblings in its new group so that none of them covers it.
  bitbtFin->raise();
}

// The parent and position are left as they were; the next MuestraBotonFin sets them again.
void TFormPalEdicionPlano::OcultaBotonFin() {
  bitbtFin->hide();
  botonFin_ = nullptr;
}

// Shows or hides the three exit buttons and closes the gap they leave: the insert group changes
// height, and the DXF template group and the grid box below it move with it. Horizontal positions
// are kept.
void TFormPalEdicionPlano::ColocaSennalizacion(bool sennalizacion) {
  for (QToolButton *b : {bitbtSalidaHabitual, bitbtSalidaE, bitbtNoSalida}) b->setVisible(sennalizacion);
  gbInsertar->resize(gbInsertar->width(),
                     sennalizacion ? kAltoInsertarConSennalizacion : kAltoInsertarSinSennalizacion);
  gbPlantillaDXF->move(gbPlantillaDXF->x(),
                       sennalizacion ? kTopPlantillaConSennalizacion : kTopPlantillaSinSennalizacion);
  chbGrid->move(chbGrid->x(), sennalizacion ? kTopReticulaConSennalizacion : kTopReticulaSinSennalizacion);
}

// Brings the whole palette up to date from the plan, the work form and the drawing window. It can
// be called repeatedly, because marks and FIN are rebuilt from the window's state on each call and
// not remembered. A running zoom takes precedence over any tool and ends the update early.
void TFormPalEdicionPlano::Actualiza() {
  ColocaSennalizacion(ObtenGestorSennalizacion().HaySennalizacion());
  Plano *plano = ObtenPlanoActual();
  // Disabling the panel disables every control in it, so no tool can start without a loaded plan.
  Panel1->setEnabled(plano && plano->cargado);
  // The grid box shows the work area's flag, whoever changed it (the DXF import switches it off).
  if (FormTrabajo) {
    // Keeps any listener on the box from taking this update for a change by the user.
    const QSignalBlocker sinAviso(chbGrid);
    chbGrid->setChecked(FormTrabajo->ObtenVerReticula() != 0);
  }

  TFormVenRecintos *ventana = VentanaRecintos();
  // Without a window the zoom counts as 0, meaning none, and the plan's values are still refreshed
  // below.
  const uint8_t zoom = ventana ? ventana->ObtenEstadoZoom() : 0;
  if (zoom != 0) {
    // States 1 and 2 keep the zoom button marked; any other non-zero state shows no mark. The
    // heights and the DXF controls keep their previous contents in this branch.
    if (zoom == 1 || zoom == 2)
      MarcaBoton(bitbtLupaMas);
    else
      QuitaMarcaBoton();
    OcultaBotonFin();
    return;
  }

  // Clears the previous tool first, so that an idle window leaves nothing marked and no FIN
  // behind.
  QuitaMarcaBoton();
  OcultaBotonFin();
  if (plano) {
    // Overwrites the three edits with the plan's heights, so text typed but not yet accepted is
    // lost.
    edAlturaTecho->setText(Decimales(plano->alturaTecho));
    edPedestalAltura->setText(Decimales(plano->alturaPeana));
    edPtoSegAltura->setText(Decimales(plano->alturaPuntos));
  }
  const bool hayCapas = plano && ListaObtenNumElementos(plano->capas) > 0;
  for (QWidget *w : {static_cast<QWidget *>(btCapasDXF), static_cast<QWidget *>(btVerDXF),
                     static_cast<QWidget *>(chbPlantillaDXF)})
    w->setEnabled(hayCapas);
  if (FormTrabajo) chbPlantillaDXF->setChecked(FormTrabajo->ObtenVerPlantillaDXF() != 0);
  // The two layer buttons need both conditions: layers in the plan and the template box checked.
  // With layers but the box unchecked, only the box itself stays enabled.
  if (!chbPlantillaDXF->isChecked()) {
    btCapasDXF->setEnabled(false);
    btVerDXF->setEnabled(false);
  }
  if (!ventana) return;

  // The running tool: its button marked, and FIN beside the tools that draw polylines.
  QWidget *marcado = nullptr;
  bool fin = false;
  // Uses the same type codes that IniciaElemento passes to the window.
  const int16_t tipo = ventana->ObtenTipoElemento();
  // There is no default branch, so a compiler that warns about unhandled enumerators will point
  // here when a state is added.
  switch (ventana->ObtenEstado()) {
  case EstadoVenRecintos::RectanguloPrimerPunto:
  case EstadoVenRecintos::RectanguloOpuesto:
    // Routes and lines (3 and 4) have no rectangle button and fall to null, which leaves nothing
    // marked. The circle case works the same way.
    marcado = tipo == 1   ? bitbtObsRectangulo
              : tipo == 0 ? bitbtRecRectangulo
              : tipo == 2 ? bitbtPedRectangulo
                          : nullptr;
    break;
  case EstadoVenRecintos::CirculoCentro:
  case EstadoVenRecintos::CirculoExterior:
    marcado = tipo == 1   ? bitbtObsCirculo
              : tipo == 0 ? bitbtRecCirculo
              : tipo == 2 ? bitbtPedCirculo
                          : nullptr;
    break;
  case EstadoVenRecintos::PoligonoPrimerVertice:
  case EstadoVenRecintos::PoligonoSiguientes:
    switch (tipo) {
    case 0: marcado = bitbtRecPoligono; break;
    case 1: marcado = bitbtObsPoligono; break;
    case 2: marcado = bitbtPedPoligono; break;
    case 3: marcado = bitbtRutaEvacuacion; break;
    case 4: marcado = bitbtObsLinea; break;
    default: break;
    }
    // FIN needs a button to sit beside, so an unknown type shows neither mark nor FIN.
    fin = marcado != nullptr;
    break;
  case EstadoVenRecintos::ColocacionPunto: {
    // Point codes match those passed by IniciaPunto's callers: 0 safety point, 2 electrical panel.
    // Any other value marks nothing.
    const int16_t punto = ventana->ObtenTipoPunto();
    marcado = punto == 0 ? bitbtPtoSeguridad : punto == 2 ? bitbtCuadroElectrico : nullptr;
    break;
  }
  case EstadoVenRecintos::EscaleraPrimerVertice:
  case EstadoVenRecintos::EscaleraSiguientes:
    // The stair button is hidden, but its stored geometry still gives FIN its place: x = 4 + 24 +
    // 5 = 33 in the insert group.
    marcado = bitbtEscalera;
    fin = true;
    break;
  // These states leave marcado null, so no button appears pressed. Placing an exit is one of them.
  case EstadoVenRecintos::Reposo:
  case EstadoVenRecintos::PulsadoEnReposo:
  case EstadoVenRecintos::RectanguloSeleccion:
  case EstadoVenRecintos::EscalaPrimerPunto:
  case EstadoVenRecintos::EscalaUltimoPunto:
  case EstadoVenRecintos::NuevoOrigen:
  case EstadoVenRecintos::MoverEspera:
  case EstadoVenRecintos::MoverArrastre:
  case EstadoVenRecintos::EdicionVertices:
  case EstadoVenRecintos::ArrastreVertice:
  case EstadoVenRecintos::OrientacionPuntoEspera:
  case EstadoVenRecintos::OrientacionPunto:
  case EstadoVenRecintos::EscaleraAncho:
  case EstadoVenRecintos::MoverEscaleras:
  case EstadoVenRecintos::DuplicarEscalera:
  case EstadoVenRecintos::EdicionEscalera:
  case EstadoVenRecintos::ArrastreVerticeEscalera:
  case EstadoVenRecintos::OrientacionEscaleraBase:
  case EstadoVenRecintos::OrientacionEscaleraGiro:
  case EstadoVenRecintos::ColocacionSalida:
  case EstadoVenRecintos::MoverSalidas: break;
  }
  if (marcado) MarcaBoton(marcado);
  if (fin) MuestraBotonFin(marcado);
}

// Enables all three whatever the check box holds. The next full Actualiza recomputes them from the
// plan's layers and the box.
void TFormPalEdicionPlano::ActivaControlesDXF() {
  btCapasDXF->setEnabled(true);
  chbPlantillaDXF->setEnabled(true);
  btVerDXF->setEnabled(true);
}

// Changes only whether the controls can be used; the box keeps its check mark and the work form
// keeps its flag.
void TFormPalEdicionPlano::DesactivaControlesDXF() {
  btCapasDXF->setEnabled(false);
  chbPlantillaDXF->setEnabled(false);
  btVerDXF->setEnabled(false);
}

// Changes only the box. setChecked emits no click, so chbPlantillaDXFClick does not run, and a
// caller that also wants the work form's flag or the layer buttons changed must do that itself.
void TFormPalEdicionPlano::MarcaPlantillaDXF(bool marca) { chbPlantillaDXF->setChecked(marca); }

// ---------------------------------------------------------------- tools

void TFormPalEdicionPlano::BtObjetivosClick() {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return;
  // The mark lasts as long as the dialog, since exec does not return until it closes.
  MarcaBoton(BtObjetivos);
  {
    // The inner block destroys the dialog before the mark is removed and the focus moves to the
    // drawing.
    TFormObjTodos dialogo(this, MODO_OBJETIVO_PLANO, plano->objetivoSennalizacion, MODO_OBJETIVO_PLANO,
                          plano->objetivo);
    if (QWidget *principal = window()) CentraVentana(&dialogo, principal);
    dialogo.exec();
  }
  QuitaMarcaBoton();
  EnfocaVentanaRecintos();
}

void TFormPalEdicionPlano::bitbtLupaMasClick() {
  if (TFormVenRecintos *v = VentanaRecintos()) v->IniciaZoomVentana();
}

void TFormPalEdicionPlano::bitbtLupaIgualClick() {
  if (TFormVenRecintos *v = VentanaRecintos()) {
    v->MuestraPlanoCompleto();
    EnfocaVentanaRecintos();
  }
}

void TFormPalEdicionPlano::bitbtCoordClick() {
  if (TFormVenRecintos *v = VentanaRecintos()) {
    v->IniciaCambioOrigen();
    EnfocaVentanaRecintos();
  }
}

void TFormPalEdicionPlano::bitbtEscalarClick() {
  if (TFormVenRecintos *v = VentanaRecintos()) {
    v->IniciaCambioEscala();
    EnfocaVentanaRecintos();
  }
}

// Starts drawing an element of the given type and shape. It does not mark the button itself: the
// mark comes from Actualiza, which reads the state the window has entered.
void TFormPalEdicionPlano::IniciaElemento(uint8_t tipo, uint8_t forma) {
  TFormVenRecintos *v = VentanaRecintos();
  if (!v) return;
  // Drawn before the tool starts, so the status bar is already up to date when the window takes
  // over.
  RepintaBarraEstado();
  v->IniciaCreacionElemento(tipo, forma);
  EnfocaVentanaRecintos();
}

namespace {

// A point object needs a calculation area on the floor to be calculated: refused with its string.
void IniciaPunto(TFormVenRecintos *v, uint8_t tipo, int cadenaSinArea) {
  // A free function, so the window comes in as an argument; the callers pass VentanaRecintos()
  // unchecked and null is caught here.
  if (!v) return;
  Plano *plano = ObtenPlanoActual();
  // The 0 is the calculation area type, the same code IniciaElemento uses. If no such area is
  // found the message appears and the window's state is left untouched, so a tool already running
  // goes on.
  if (!plano || !ObtenRecintoTipo(plano->recintos, 0, 1)) {
    MuestraCajaMensaje(v, TextoCadena(cadenaSinArea), TextoCadena(21), MB_OK | MB_ICONWARNING);
    return;
  }
  if (FormTrabajo && FormTrabajo->ObtenBarraEstado()) FormTrabajo->ObtenBarraEstado()->repaint();
  v->IniciaColocacionPunto(tipo);
  v->setFocus(Qt::OtherFocusReason);
}

} // namespace

// The two point tools differ only in their type code and in the message shown when the area is
// missing.
void TFormPalEdicionPlano::bitbtPtoSeguridadClick() { IniciaPunto(VentanaRecintos(), 0, 627); }
void TFormPalEdicionPlano::bitbtCuadroElectricoClick() { IniciaPunto(VentanaRecintos(), 2, 628); }

// Unlike the point tools, exits are not tied to a calculation area, so placement starts directly.
void TFormPalEdicionPlano::IniciaSalida(uint8_t tipo) {
  TFormVenRecintos *v = VentanaRecintos();
  if (!v) return;
  RepintaBarraEstado();
  v->IniciaColocacionSalida(tipo);
  EnfocaVentanaRecintos();
}

void TFormPalEdicionPlano::bibtBorrarEscaleraClick() {
  // Acts on the current plan itself and needs no window; the window is only asked to redraw
  // afterwards.
  BorraEscalerasPlanoActual();
  if (TFormVenRecintos *v = VentanaRecintos()) {
    v->Invalida();
    v->update();
  }
}

void TFormPalEdicionPlano::btImportarDXFClick() {
  // Clears the selection before the import runs.
  if (TFormVenRecintos *v = VentanaRecintos()) v->DeseleccionaTodo();
  MarcaBoton(btImportarDXF);
  // The import tells the user its outcome and sets the DXF controls itself.
  (void)ImportaPlanoDXF();
  // It may have switched the grid off: the box shows the flag.
  if (FormTrabajo) chbGrid->setChecked(FormTrabajo->ObtenVerReticula() != 0);
  QuitaMarcaBoton();
  EnfocaVentanaRecintos();
}

// boton is the button that was pressed, btCapasDXF or btVerDXF, and stays marked until the layers
// view returns.
void TFormPalEdicionPlano::btCapasDXFClick(QWidget *boton) {
  if (TFormVenRecintos *v = VentanaRecintos()) v->DeseleccionaTodo();
  MarcaBoton(boton);
  MuestraCapasDXF();
  QuitaMarcaBoton();
  EnfocaVentanaRecintos();
}

void TFormPalEdicionPlano::chbPlantillaDXFClick() {
  const bool ver = chbPlantillaDXF->isChecked();
  // The flag is stored before the redraw is requested, so the drawing is painted with the new
  // setting.
  if (FormTrabajo) FormTrabajo->PonVerPlantillaDXF(ver ? 1u : 0u);
  btCapasDXF->setEnabled(ver);
  btVerDXF->setEnabled(ver);
  if (TFormVenRecintos *v = VentanaRecintos()) {
    v->Invalida();
    v->update();
  }
  EnfocaVentanaRecintos();
}

void TFormPalEdicionPlano::chbGridClick() {
  // As with the template box, the work form holds the setting and the box only displays it;
  // Actualiza reads it back from there.
  if (FormTrabajo) FormTrabajo->PonVerReticula(chbGrid->isChecked() ? 1u : 0u);
  if (TFormVenRecintos *v = VentanaRecintos()) {
    v->Invalida();
    v->update();
  }
}

void TFormPalEdicionPlano::bitbtFinClick() {
  // FIN does not say which tool it ends; the window finishes whatever element it is drawing.
  if (TFormVenRecintos *v = VentanaRecintos()) v->TerminaElemento();
}

// ---------------------------------------------------------------- heights

bool TFormPalEdicionPlano::CompruebaAltura(QLineEdit *edit, double &campo) {
  // Accepts a decimal comma as well as a point: "2,5" is read as 2.5.
  QString texto = edit->text();
  texto.replace(QLatin1Char(','), QLatin1Char('.'));
  const std::optional<double> v = LeeNumeroCampo(texto.toStdString());
  // Refuses text that is not a number and negative values. Zero passes, so a pedestal or a point
  // may lie at floor level.
  if (!v || *v < 0) {
    MuestraCajaMensaje(this, TextoCadena(1273), TextoCadena(21), MB_OK | MB_ICONWARNING);
    // Focus and selection let the user retype at once. Returning false tells the caller to keep
    // the focus in this edit, and the plan's value stays as it was.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
  }
  // Rewrites the accepted text in the common format, so "1,5" becomes "1.50".
  edit->setText(Decimales(*v));
  // campo refers directly to the plan's field. Comparing first means that leaving an edit that
  // still reads 1.50 for a stored 1.5 does not mark the plan as modified.
  if (*v != campo) {
    campo = *v;
    MarcaPlanoModificado();
  }
  return true;
}

// Without a plan there is nothing to check, so true is returned and the focus can leave the edit.
bool TFormPalEdicionPlano::edPedestalAlturaExit() {
  Plano *plano = ObtenPlanoActual();
  return plano ? CompruebaAltura(edPedestalAltura, plano->alturaPeana) : true;
}

bool TFormPalEdicionPlano::edPtoSegAlturaExit() {
  Plano *plano = ObtenPlanoActual();
  return plano ? CompruebaAltura(edPtoSegAltura, plano->alturaPuntos) : true;
}

// Kept apart from CompruebaAltura because the ceiling has a stricter limit and its own message.
bool TFormPalEdicionPlano::edAlturaTechoExit() {
  Plano *plano = ObtenPlanoActual();
  if (!plano) return true;
  QString texto = edAlturaTecho->text();
  texto.replace(QLatin1Char(','), QLatin1Char('.'));
  const std::optional<double> v = LeeNumeroCampo(texto.toStdString());
  // Zero is refused here: "0" is valid as a pedestal height but not as a ceiling height.
  if (!v || *v <= 0) {
    MuestraCajaMensaje(this, TextoCadena(626), "ORBEL", MB_OK | MB_ICONWARNING);
    edAlturaTecho->setFocus(Qt::OtherFocusReason);
    edAlturaTecho->selectAll();
    return false;
  }
  edAlturaTecho->setText(Decimales(*v));
  // The same rule as for the other heights: only a real change reaches the plan and marks it
  // modified.
  if (*v != plano->alturaTecho) {
    plano->alturaTecho = *v;
    MarcaPlanoModificado();
  }
  return true;
}
