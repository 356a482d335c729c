/*
 * Lets the user edit one stair in a modal dialog with a plan view and three pages: general data,
 * sections and beacon lights. EditaDatosEscalera builds the dialog, which copies the stair into
 * escalera_; the handlers change that copy, and the caller's stair is replaced at the end if the
 * dialog returns 1. After a change a handler usually calls ActualizaPestanaActiva to refill the
 * visible page and repaints the plan, which also rebuilds the regions used to find a clicked
 * section. Keys, grid mouse events and focus losses pass through eventFilter before their widgets
 * see them. The flags rellenando_, validando_ and edicionNumericaAbandonada_ stop handlers from
 * acting on changes and focus losses that the dialog itself causes.
 */
#include "objectives_ui/form_ed_escalera.h"

#include "core/comprobar_valores.h"
#include "core/escalera.h"
#include "core/texto_nombrado.h"
#include "core/escalera_calculo.h"
#include "core/escalera_dibujo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/numero_decimal.h"
#include "core/protege_manejador.h"
#include "core/referencia_catalogo.h"
#include "core/tabla_cadenas.h"
#include "core/vista_plano.h"
#include "database/enlace_catalogo.h"
#include "objectives_ui/edicion_escalera_editor.h"
#include "objectives_ui/frame_escalera.h"
#include "platform/datos_mapa_bits.h"
#include "platform/mapa_bits.h"
#include "interfaz/barra_pestanas.h"
#include "interfaz/estilo_interfaz.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Points to the dialog most recently constructed and still alive, or null. It does not own the
// dialog: the constructor sets it as its last step and the destructor clears it.
TFormEdEscalera *g_abierto = nullptr;

constexpr const char *kTituloEscalera = "ORBEL";
// Blue marks step counts and heights that are not fixed for their section; grey marks a step count
// field whose text differs from the count held by the stair.
const QColor kAzul(0, 64, 128);
const QColor kGrisEscalera(128, 128, 128);
const QColor kFondoGrid(238, 238, 238);

QString Q(const char *texto) { return QString::fromUtf8(texto); }
QString Q(const std::string &texto) { return QString::fromStdString(texto); }
// A text with no string number, in the current language.
QString QN(const char *nombre, const char *espannol) { return Q(TextoNombrado(nombre, espannol)); }

// Formats one number for a field. The result is cut at 63 characters by the buffer, so the format
// must be a short one that takes a single double.
QString FormatoCampo(const char *formato, double v) {
  char texto[64];
  std::snprintf(texto, sizeof texto, formato, v);
  return QString::fromLatin1(texto);
}

// Accepts a decimal comma as well as a point: "0,18" becomes "0.18" before the number is read.
std::string ConPunto(const QString &texto) {
  std::string t = texto.toStdString();
  std::replace(t.begin(), t.end(), ',', '.');
  return t;
}

// Counts the sections and gives 0 for a null stair or a stair with no section list, so loops over
// the result need no check of their own.
int32_t NumTramosEditados(const Escalera *e) { return e && e->tramos ? ListaObtenNumElementos(e->tramos) : 0; }

// Takes a section index from 0, while the list counts from 1, hence the i + 1. An index out of
// range gives null, which callers must expect when no section is selected.
const TramoEscalera *TramoEditado(const Escalera *e, int32_t i) {
  return e && e->tramos && i >= 0 && i < NumTramosEditados(e)
             ? static_cast<const TramoEscalera *>(ListaObtenElemento(e->tramos, i + 1))
             : nullptr;
}

// Sets both palette roles because line edits draw their text with Text and labels with WindowText;
// one helper then serves both kinds of widget.
void PonColorTexto(QWidget *w, const QColor &color) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, color);
  p.setColor(QPalette::WindowText, color);
  w->setPalette(p);
}

// The paint box of the plan view and the sections grid pass their events to the dialog.
class CajaDibujo : public QWidget {
public:
  using QWidget::QWidget;
  // Both callbacks may stay empty, and the event is then ignored. They run inside
  // ProtegeManejador, as do the dialog's other handlers.
  std::function<void()> pinta;
  std::function<void(int, int)> suelta;

protected:
  void paintEvent(QPaintEvent *) override {
    if (pinta) (void)ProtegeManejador(this, pinta);
  }
  // Reports a release of the left button in widget pixels, the same coordinates in which the paint
  // callback draws.
  void mouseReleaseEvent(QMouseEvent *e) override {
    const QPoint p = e->position().toPoint();
    if (suelta && e->button() == Qt::LeftButton) (void)ProtegeManejador(this, [&] { suelta(p.x(), p.y()); });
  }
};

class DelegadoTramos : public QStyledItemDelegate {
public:
  // Hands each cell to the callback with row and column counted from 1, so the first cell is (1,
  // 1). Column 0 is left for the row marker, which is the vertical header and never reaches this
  // delegate.
  DelegadoTramos(QObject *padre, std::function<void(QPainter &, const QRect &, int, int)> dibuja)
      : QStyledItemDelegate(padre), dibuja_(std::move(dibuja)) {}
  void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override {
    (void)ProtegeManejador(nullptr, [&] { dibuja_(*p, o.rect, i.row() + 1, i.column() + 1); });
  }

private:
  std::function<void(QPainter &, const QRect &, int, int)> dibuja_;
};

// Column 0 of the sections grid: the marker of the selected row (our own right-pointing triangle).
class CabeceraFilas : public QHeaderView {
public:
  explicit CabeceraFilas(QWidget *padre) : QHeaderView(Qt::Vertical, padre) {}
  // Asked at each paint instead of being stored, so repainting the header is enough to move the
  // marker. It returns a row counted from 0, like the fila that Qt passes to paintSection.
  std::function<int()> filaSeleccionada;

protected:
  void paintSection(QPainter *p, const QRect &r, int fila) const override {
    p->save();
    p->fillRect(r, palette().color(QPalette::Button));
    p->setPen(palette().color(QPalette::Mid));
    p->drawRect(r.adjusted(0, 0, -1, -1));
    if (filaSeleccionada && fila == filaSeleccionada()) {
      const QPoint c = r.center();
      p->setRenderHint(QPainter::Antialiasing);
      p->setPen(Qt::NoPen);
      p->setBrush(Qt::black);
      p->drawPolygon(
          QPolygon({QPoint(c.x() - 3, c.y() - 5), QPoint(c.x() + 3, c.y()), QPoint(c.x() - 3, c.y() + 5)}));
    }
    p->restore();
  }
};

// The picture of the product type (our own drawing): a luminaire, a place-only item or a beacon.
QPixmap EsquemaProducto(int tipo) {
  QPixmap imagen(48, 32);
  imagen.fill(Qt::transparent);
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  switch (tipo) {
  case 4: // beacon: a small step light
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(12, 10, 24, 12, 3, 3);
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QPointF(24, 16), 4, 4);
    break;
  case 1: // place-only item
    p.setBrush(Qt::NoBrush);
    p.drawRect(10, 8, 28, 16);
    p.drawLine(10, 8, 38, 24);
    break;
  default: // luminaire
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(6, 10, 36, 10);
    p.setBrush(QColor(255, 220, 60));
    p.drawRect(10, 20, 28, 4);
    break;
  }
  return imagen;
}

// The list of usable products for stairs: the project's catalogue references of marker lights.
class FormProductosEscalera : public QDialog {
public:
  // Fills the list with the project references of type 4 and ends with 1 for a choice or 2 for
  // Cancel. Closing it by Esc gives Qt's own 0, so the caller must compare with 1 and not test for
  // zero.
  explicit FormProductosEscalera(QWidget *propietario) : QDialog(propietario) {
    setWindowTitle(QN("ESC_LISTA_PRODUCTOS", "LISTA DE PRODUCTOS USABLES EN ESCALERA"));
    auto *capa = new QVBoxLayout(this);
    lista = new QListWidget(this);
    capa->addWidget(lista);
    for (ReferenciaCatalogo *r : Elementos<ReferenciaCatalogo>(ObtenListaReferencias())) {
      if (r->TipoDpOrbel != 4) continue;
      auto *item = new QListWidgetItem(Q(r->Referencia), lista);
      item->setData(Qt::UserRole, r->Codigos ? Q(*r->Codigos) : QString());
      // Keeps whether the reference has a code at all, because a missing code and an empty one
      // both read back as an empty string from the first data role.
      item->setData(Qt::UserRole + 1, r->Codigos.has_value());
    }
    if (lista->count() > 0) lista->setCurrentRow(0);
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(Q(TextoCadena(486)));
    botones->button(QDialogButtonBox::Cancel)->setText(Q(TextoCadena(488)));
    capa->addWidget(botones);
    // With an empty list there is no current item, so OK counts as a cancel.
    connect(botones, &QDialogButtonBox::accepted, this, [this] { done(lista->currentItem() ? 1 : 2); });
    connect(botones, &QDialogButtonBox::rejected, this, [this] { done(2); });
    connect(lista, &QListWidget::itemDoubleClicked, this, [this] { done(1); });
    resize(420, 320);
  }
  QListWidget *lista = nullptr;
};

} // namespace

// --- Construction -------------------------------------------------------------------------------

TFormEdEscalera *TFormEdEscalera::Abierto() { return g_abierto; }

// Works on a copy, or on a newly created stair when no copy can be had, so cancelling needs no
// undo. The order matters: the controls must exist before handlers are connected to them and
// before their texts are set.
TFormEdEscalera::TFormEdEscalera(QWidget *propietario, const Escalera *escalera) : QDialog(propietario) {
  escalera_ = CopiaEscalera(escalera);
  if (!escalera_) escalera_ = CreaEscalera();
  CreaControles();
  ConectaManejadores();
  TraduceTextos();
  pestanas->setCurrentIndex(kPestanaGeneral);
  paginas->setCurrentIndex(kPestanaGeneral);
  {
    // Filling the box fires textChanged. Without the flag, memoDescripcionChange would write the
    // text back and give an empty name to a stair that has none.
    rellenando_ = true;
    memoDescripcion->setPlainText(escalera_ && escalera_->nombre ? Q(*escalera_->nombre) : QString());
    rellenando_ = false;
  }
  // Selecting a tab that is already current emits no signal, so the first fill of the page is
  // asked for here.
  ActualizaPestanaActiva();
  g_abierto = this;
}

// Frees what the dialog owns: the click regions, the working stair and the backup of an unfinished
// type edit. g_abierto is cleared only if it still names this dialog, so a newer dialog stays
// registered.
TFormEdEscalera::~TFormEdEscalera() {
  (void)BorraRegionesTramos(regiones_); // always 0
  (void)LiberaEscalera(escalera_);      // always 0
  LiberaRespaldo();
  if (g_abierto == this) g_abierto = nullptr;
}

// Builds the window from top to bottom: description and plan view, tab bar, page stack, buttons.
// Tabs and pages are added in the same order because one index drives both.
void TFormEdEscalera::CreaControles() {
  setWindowTitle(QN("ESC_TITULO", "Editando Escalera"));
  resize(1010, 742);
  setMinimumSize(480, 400);
  PonFondoPanel(this);

  auto *capa = new QVBoxLayout(this);
  auto *arriba = new QHBoxLayout;
  auto *columnaDescripcion = new QVBoxLayout;
  lbDescripcion = new QLabel(this);
  QFont negrita = lbDescripcion->font();
  negrita.setBold(true);
  lbDescripcion->setFont(negrita);
  memoDescripcion = new QPlainTextEdit(this);
  memoDescripcion->setTabChangesFocus(true);
  memoDescripcion->setFixedWidth(300);
  columnaDescripcion->addWidget(lbDescripcion);
  columnaDescripcion->addWidget(memoDescripcion, 1);
  arriba->addLayout(columnaDescripcion);
  auto *caja = new CajaDibujo(this);
  caja->setMinimumSize(200, 150);
  caja->pinta = [this] { pbEscaleraPaint(); };
  caja->suelta = [this](int x, int y) { pbEscaleraMouseUp(x, y); };
  pbEscalera = caja;
  arriba->addWidget(pbEscalera, 1);
  capa->addLayout(arriba, 2);

  pestanas = new TBarraPestanas(this);
  pestanas->PonAnchoPestana(100);
  pestanas->setMouseTracking(true);
  pestanas->addTab(QN("ESC_GENERAL", "General"));
  pestanas->addTab(QN("ESC_TRAMOS", "Tramos"));
  pestanas->addTab(QN("ESC_BALIZAMIENTO", "Balizamiento"));
  capa->addWidget(pestanas);
  paginas = new QStackedWidget(this);
  paginas->addWidget(CreaPaginaGeneral());
  paginas->addWidget(CreaPaginaTramos());
  paginas->addWidget(CreaPaginaBalizamiento());
  capa->addWidget(paginas, 3);

  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  bitbtAceptar = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok")), Q(TextoCadena(486)), this);
  bitbtCancelar =
      new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), Q(TextoCadena(488)), this);
  // Neither button is a default one: Enter is handled in FormKeyDown, where its effect depends on
  // the focused widget, and must not press a button by itself.
  for (QPushButton *b : {bitbtAceptar, bitbtCancelar}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    botones->addWidget(b);
  }
  capa->addLayout(botones);
}

QWidget *TFormEdEscalera::CreaPaginaGeneral() {
  auto *pagina = new QWidget;
  auto *capa = new QHBoxLayout(pagina);
  frameEscaleraGeneral = new TFrameEscalera(pagina);
  // Freezes the frame at the size it gave itself, so the page layout cannot stretch or squeeze it.
  frameEscaleraGeneral->setFixedSize(frameEscaleraGeneral->size());
  capa->addWidget(frameEscaleraGeneral, 0, Qt::AlignTop);
  gbPendiente = new QGroupBox(pagina);
  auto *capaPendiente = new QVBoxLayout(gbPendiente);
  rbPendienteDirecta = new QRadioButton(gbPendiente);
  rbPendienteInversa = new QRadioButton(gbPendiente);
  capaPendiente->addWidget(rbPendienteDirecta);
  capaPendiente->addWidget(rbPendienteInversa);
  capaPendiente->addStretch(1);
  capa->addWidget(gbPendiente, 0, Qt::AlignTop);
  capa->addStretch(1);
  return pagina;
}

// Builds the sections page without a layout. The grid starts at a fixed place and size, and
// ColocaTotales later sets the totals and the schematic by hand around it. Qt's own selection and
// editing are switched off: the selected cell lives in tramoSeleccionado_ and
// columnaSeleccionada_, and the delegate paints it.
QWidget *TFormEdEscalera::CreaPaginaTramos() {
  auto *pagina = new QWidget;
  strGridTramos = new QTableWidget(pagina);
  strGridTramos->setColumnCount(7); // the grid's column 0 (row marker) is the vertical header
  auto *cabecera = new CabeceraFilas(strGridTramos);
  cabecera->filaSeleccionada = [this] { return static_cast<int>(tramoSeleccionado_); };
  strGridTramos->setVerticalHeader(cabecera);
  strGridTramos->setSelectionMode(QAbstractItemView::NoSelection);
  strGridTramos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The height of 20 is used again as a plain number in AjustaAnchoColumnas and CentraFilaActiva;
  // change all of them together.
  strGridTramos->verticalHeader()->setDefaultSectionSize(20);
  strGridTramos->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  strGridTramos->verticalHeader()->setFixedWidth(15);
  strGridTramos->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  strGridTramos->horizontalHeader()->setHighlightSections(false);
  strGridTramos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strGridTramos->setShowGrid(true);
  QPalette p = strGridTramos->palette();
  p.setColor(QPalette::Base, kFondoGrid);
  strGridTramos->setPalette(p);
  strGridTramos->setItemDelegate(new DelegadoTramos(
      strGridTramos, [this](QPainter &g, const QRect &r, int f, int c) { DibujaCeldaTramos(g, r, f, c); }));
  strGridTramos->verticalHeader()->viewport()->installEventFilter(this);
  strGridTramos->setGeometry(10, 10, 480, 200);
  // The two cell editors are children of the viewport, so the rectangle of a cell can be given to
  // them without converting coordinates. They stay hidden until a double click places them.
  cbPestanaTramosGridTramos = new QComboBox(strGridTramos->viewport());
  cbPestanaTramosGridTramos->hide();
  edPestanaTramosGridTramos = new QLineEdit(strGridTramos->viewport());
  edPestanaTramosGridTramos->setFrame(false);
  edPestanaTramosGridTramos->setAlignment(Qt::AlignCenter);
  edPestanaTramosGridTramos->hide();
  for (QLabel **l : {&lbTotalTramos, &lbTotalnPeldanos, &lbTotalDesnivel}) {
    *l = new QLabel(pagina);
    (*l)->setAlignment(Qt::AlignCenter);
    (*l)->setWordWrap(true);
  }
  lbTotalTramos->setToolTip(QN("ESC_TOTAL_TRAMOS", "Nº total de Tramos"));
  lbTotalnPeldanos->setToolTip(QN("ESC_TOTAL_PELDANOS", "Nº Total de peldaños"));
  lbTotalDesnivel->setToolTip(QN("ESC_DESNIVEL_TOTAL", "Desnivel Total(m)"));
  frameEscaleraTramos = new TFrameEscalera(pagina, 350, 200);
  frameEscaleraTramos->PonSoloLectura();
  // The page has no layout, so its Resize events are watched to place the totals and the schematic
  // again.
  pagina->installEventFilter(this);
  return pagina;
}

// Builds the beacon page. One line edit serves the three rules: it floats over the value label of
// the marked rule, while the labels hold the values and reserve the room. Both group boxes are
// bold and their children would inherit that, so the children get the normal font back.
QWidget *TFormEdEscalera::CreaPaginaBalizamiento() {
  auto *pagina = new QWidget;
  auto *capa = new QVBoxLayout(pagina);
  auto *filaArriba = new QHBoxLayout;
  gbPestanaBalizamientoRef = new QGroupBox(pagina);
  QFont negrita = gbPestanaBalizamientoRef->font();
  negrita.setBold(true);
  gbPestanaBalizamientoRef->setFont(negrita);
  auto *capaRef = new QHBoxLayout(gbPestanaBalizamientoRef);
  imgPestanaBalizamientoRef = new QLabel(gbPestanaBalizamientoRef);
  imgPestanaBalizamientoRef->setFixedSize(48, 32);
  lbPestanaBalizamientoRef = new QLabel(gbPestanaBalizamientoRef);
  QFont normal = lbPestanaBalizamientoRef->font();
  normal.setBold(false);
  lbPestanaBalizamientoRef->setFont(normal);
  lbPestanaBalizamientoRef->setMinimumWidth(200);
  bitbtPestanaBalizamientoSustituirRef = new QPushButton(gbPestanaBalizamientoRef);
  bitbtPestanaBalizamientoVerFicha = new QPushButton(gbPestanaBalizamientoRef);
  bitbtPestanaBalizamientoBorrar = new QPushButton(gbPestanaBalizamientoRef);
  capaRef->addWidget(imgPestanaBalizamientoRef);
  capaRef->addWidget(lbPestanaBalizamientoRef, 1);
  for (QPushButton *b : {bitbtPestanaBalizamientoSustituirRef, bitbtPestanaBalizamientoVerFicha,
                         bitbtPestanaBalizamientoBorrar}) {
    b->setFont(normal);
    b->setAutoDefault(false);
    capaRef->addWidget(b);
  }
  bitbtPestanaBalizamientoVerFicha->setText(QN("ESC_FICHA", "Ficha"));
  bitbtPestanaBalizamientoBorrar->setText(QN("ESC_BORRAR", "Borrar"));
  filaArriba->addWidget(gbPestanaBalizamientoRef, 1);
  capa->addLayout(filaArriba);

  gbPestanaBalizamientoModo = new QGroupBox(pagina);
  gbPestanaBalizamientoModo->setFont(negrita);
  auto *capaModo = new QGridLayout(gbPestanaBalizamientoModo);
  rbPestanaBalizamientoDistMx = new QRadioButton(gbPestanaBalizamientoModo);
  rbPestanaBalizamientoPeldano = new QRadioButton(gbPestanaBalizamientoModo);
  rbPestanaBalizamientoEscalera = new QRadioButton(gbPestanaBalizamientoModo);
  lbDistMxBalizas = new QLabel(gbPestanaBalizamientoModo);
  lbNBalizasPeldano = new QLabel(gbPestanaBalizamientoModo);
  lbNBalizasEscalera = new QLabel(gbPestanaBalizamientoModo);
  int fila = 0;
  for (auto [rb, lb] : {std::pair{rbPestanaBalizamientoDistMx, lbDistMxBalizas},
                        std::pair{rbPestanaBalizamientoPeldano, lbNBalizasPeldano},
                        std::pair{rbPestanaBalizamientoEscalera, lbNBalizasEscalera}}) {
    rb->setFont(normal);
    lb->setFont(normal);
    lb->setMinimumWidth(90);
    // The label must be tall enough for the edit laid over it. A font 12 pixels high gives the
    // minimum of 22, and one 20 pixels high gives 28.
    lb->setFixedHeight(std::max(22, lb->fontMetrics().height() + 8));
    capaModo->addWidget(rb, fila, 0);
    capaModo->addWidget(lb, fila, 1);
    ++fila;
  }
  capaModo->setColumnStretch(2, 1);
  edPestanaBalizamiento = new QLineEdit(gbPestanaBalizamientoModo);
  edPestanaBalizamiento->setFont(normal);
  // Kept out of the grid layout on purpose: its place is copied from a label each time, and both
  // share the same parent, so the geometry fits as it is.
  edPestanaBalizamiento->hide();
  capa->addWidget(gbPestanaBalizamientoModo);

  auto *filaPrecio = new QHBoxLayout;
  lbTitPrecioTotal = new QLabel(pagina);
  lbTitPrecioTotal->setFont(negrita);
  lbPrecioTotal = new QLabel(pagina);
  filaPrecio->addWidget(lbTitPrecioTotal);
  filaPrecio->addWidget(lbPrecioTotal);
  filaPrecio->addStretch(1);
  capa->addLayout(filaPrecio);
  capa->addStretch(1);
  return pagina;
}

// Joins the widgets to the methods and then installs the event filter on the children that exist
// at that moment. A widget created later would bypass eventFilter, so new controls belong in the
// page builders that run before this.
void TFormEdEscalera::ConectaManejadores() {
  connect(bitbtAceptar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { done(1); }));
  connect(bitbtCancelar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { done(2); }));
  // Asked by the tab bar before it changes; a false answer keeps the current tab.
  pestanas->puedeCambiar = [this](int, int nueva) { return pestanasChanging(nueva); };
  // The page is shown first and refreshed afterwards, so the refresh works on visible widgets. The
  // beacon page uses its Show method because the rule buttons must also be marked from the stair
  // when the page is entered.
  connect(pestanas, &QTabBar::currentChanged, this, ManejadorProtegido(this, [this](int i) {
            paginas->setCurrentIndex(i);
            pestanaActiva_ = i;
            if (i == kPestanaGeneral) ActualizaPestanaGeneral();
            if (i == kPestanaTramos) ActualizaPestanaTramos();
            if (i == kPestanaBalizamiento) pestanaBalizamientoShow();
          }));
  pestanas->installEventFilter(this);
  connect(memoDescripcion, &QPlainTextEdit::textChanged, this,
          ManejadorProtegido(this, [this] { memoDescripcionChange(); }));
  connect(rbPendienteDirecta, &QRadioButton::clicked, this,
          ManejadorProtegido(this, [this] { rbPendienteClick(); }));
  connect(rbPendienteInversa, &QRadioButton::clicked, this,
          ManejadorProtegido(this, [this] { rbPendienteClick(); }));
  // textEdited fires for typing and not for setText, so refilling a field from the stair does not
  // come back here as a change.
  connect(frameEscaleraGeneral->edNPeldanos, &QLineEdit::textEdited, this,
          ManejadorProtegido(this, [this] { frameEscaleraGeneraledNPeldanosChange(); }));
  connect(frameEscaleraGeneral->edDesnivel, &QLineEdit::textEdited, this,
          ManejadorProtegido(this, [this] { frameEscaleraGeneraledDesnivelChange(); }));
  // Typing turns the text black, whatever colour the cell had when the editor opened.
  connect(edPestanaTramosGridTramos, &QLineEdit::textEdited, this,
          ManejadorProtegido(this, [this] { PonColorTexto(edPestanaTramosGridTramos, Qt::black); }));
  // activated reports the user's choice and not changes made by code, so filling the list before
  // it is shown changes no section.
  connect(cbPestanaTramosGridTramos, &QComboBox::activated, this,
          ManejadorProtegido(this, [this](int i) { cbPestanaTramosGridTramosChange(i); }));
  connect(edPestanaBalizamiento, &QLineEdit::textEdited, this,
          ManejadorProtegido(this, [this] { edicionBalizasModificada_ = true; }));
  connect(rbPestanaBalizamientoDistMx, &QRadioButton::clicked, this,
          ManejadorProtegido(this, [this] { rbPestanaBalizamientoClick(ReglaBalizas::Distancia); }));
  connect(rbPestanaBalizamientoPeldano, &QRadioButton::clicked, this,
          ManejadorProtegido(this, [this] { rbPestanaBalizamientoClick(ReglaBalizas::PorPeldanno); }));
  connect(rbPestanaBalizamientoEscalera, &QRadioButton::clicked, this,
          ManejadorProtegido(this, [this] { rbPestanaBalizamientoClick(ReglaBalizas::EnEscalera); }));
  connect(bitbtPestanaBalizamientoSustituirRef, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtPestanaBalizamientoSustituirRefClick(); }));
  connect(bitbtPestanaBalizamientoVerFicha, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtPestanaBalizamientoVerFichaClick(); }));
  connect(bitbtPestanaBalizamientoBorrar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtPestanaBalizamientoBorrarClick(); }));
  // Every key reaches the form first; focus changes, mouse events of the grid and the edits' exits too.
  for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
}

// Sets the window title and the tooltips that the page refreshes leave alone; grid headings, slope
// captions and rule names are written by those refreshes.
void TFormEdEscalera::TraduceTextos() {
  setWindowTitle(QN("ESC_TITULO", "Editando Escalera"));
  lbDescripcion->setText(QN("ESC_DESCRIPCION", "Descripción"));
  memoDescripcion->setToolTip(QN("ESC_DESCRIPCION_ESCALERA", "Descripción de la escalera"));
  bitbtAceptar->setToolTip(Q(TextoCadena(486)));
  bitbtCancelar->setToolTip(Q(TextoCadena(488)));
  paginas->widget(kPestanaGeneral)->setToolTip(QN("ESC_DATOS_GENERALES", "Datos generales de la escalera"));
  paginas->widget(kPestanaTramos)->setToolTip(QN("ESC_EDITAR_TRAMOS", "Editar Tramos de la escalera"));
  paginas->widget(kPestanaBalizamiento)->setToolTip(QN("ESC_EDITAR_BALIZAMIENTO", "Editar balizamiento de la escalera"));
  gbPendiente->setToolTip(QN("ESC_PENDIENTE_AYUDA", "Pendiente según la creación del contorno de  la escalera"));
}

// Qt calls this when the window is closed. It ends with 2, the same result as Cancel, instead of
// Qt's 0.
void TFormEdEscalera::reject() { done(2); }

// --- Keys, pages and the plan view --------------------------------------------------------------

bool TFormEdEscalera::eventFilter(QObject *objeto, QEvent *evento) {
  bool consumido = false;
  const auto tipo = evento->type();
  if (tipo == QEvent::KeyPress && objeto->isWidgetType() &&
      static_cast<QWidget *>(objeto)->window() == this) {
    // Reached for widgets of this window only, so a popup that is a window of its own, such as the
    // open type list, keeps its keys. A key not consumed goes on to the focused widget.
    auto *tecla = static_cast<QKeyEvent *>(evento);
    (void)ProtegeManejador(this, [&] { consumido = FormKeyDown(tecla->key()); });
    return consumido;
  }
  if (objeto == strGridTramos->viewport() || objeto == strGridTramos->verticalHeader()->viewport()) {
    const bool cabecera = objeto != strGridTramos->viewport();
    // Turns a mouse position into row and column counted from 1. The marker header gives column 0,
    // and a point below the last row gives row 0, because rowAt returns -1 there. A press in the
    // third row's second column gives (3, 2).
    auto celda = [&](QMouseEvent *m) {
      const QPoint p = m->position().toPoint();
      const int fila = cabecera ? strGridTramos->rowAt(p.y()) : strGridTramos->rowAt(p.y());
      const int columna = cabecera ? -1 : strGridTramos->columnAt(p.x());
      return std::pair{fila + 1, columna + 1};
    };
    if (tipo == QEvent::MouseButtonPress) {
      auto [f, c] = celda(static_cast<QMouseEvent *>(evento));
      if (f >= 1) (void)ProtegeManejador(this, [&] { strGridTramosMouseDown(f, c); });
      return true;
    }
    if (tipo == QEvent::MouseButtonRelease) {
      (void)ProtegeManejador(this, [&] { strGridTramosMouseUp(); });
      return true;
    }
    if (tipo == QEvent::MouseButtonDblClick) {
      auto [f, c] = celda(static_cast<QMouseEvent *>(evento));
      if (f >= 1 && c >= 1) (void)ProtegeManejador(this, [&] { strGridTramosDblClick(f, c); });
      return true;
    }
    if (tipo == QEvent::Wheel) {
      const int delta = static_cast<QWheelEvent *>(evento)->angleDelta().y();
      (void)ProtegeManejador(this, [&] {
        // The wheel moves the selected section instead of scrolling: a negative delta goes to the
        // next section, a positive one to the previous.
        if (delta < 0) strGridTramosMouseWheelUp();
        if (delta > 0) strGridTramosMouseWheelDown();
      });
      return true;
    }
  }
  if (tipo == QEvent::FocusOut) {
    auto *foco = static_cast<QFocusEvent *>(evento);
    // Only Tab, Shift+Tab and a mouse click count as the user leaving a field. Switching to
    // another window or opening a popup also takes the focus, but must not start a validation.
    const bool usuario = foco->reason() == Qt::TabFocusReason || foco->reason() == Qt::BacktabFocusReason ||
                         foco->reason() == Qt::MouseFocusReason;
    // Records that a typed cell value was left without Enter, so the next mouse release in the
    // grid can apply it. OcultaEdicionNumerica disables the edit before hiding it, so closing the
    // editor on purpose gives false here.
    if (objeto == edPestanaTramosGridTramos)
      edicionNumericaAbandonada_ = edPestanaTramosGridTramos->isEnabled();
    // An open drop-down also takes the focus from the combo box, which must not close the editor;
    // hence the test on the list's view. The enabled test skips the focus loss caused by
    // OcultaListaTipos.
    if (objeto == cbPestanaTramosGridTramos && cbPestanaTramosGridTramos->isVisible() &&
        cbPestanaTramosGridTramos->isEnabled() && !cbPestanaTramosGridTramos->view()->isVisible())
      (void)ProtegeManejador(this, [this] { cbPestanaTramosGridTramosExit(); });
    // While a message box is open validando_ is true, so a focus loss it causes does not validate
    // the same field a second time.
    if (usuario && !validando_) {
      if (objeto == frameEscaleraGeneral->edNPeldanos || objeto == frameEscaleraGeneral->edDesnivel)
        (void)ProtegeManejador(this, [&] { ValidaAlSalir(static_cast<QLineEdit *>(objeto)); });
      if (objeto == edPestanaBalizamiento && edPestanaBalizamiento->isVisible())
        (void)ProtegeManejador(this, [this] { edPestanaBalizamientoAplica(); });
    }
  }
  if (objeto == pestanas && tipo == QEvent::MouseMove) {
    const QPoint p = static_cast<QMouseEvent *>(evento)->position().toPoint();
    (void)ProtegeManejador(this, [&] { pestanasMouseMove(p.x(), p.y()); });
  }
  // Sent when the page changes size, including when ColocaTotales itself makes the dialog wider.
  if (objeto == paginas->widget(kPestanaTramos) && tipo == QEvent::Resize)
    (void)ProtegeManejador(this, [this] { ColocaTotales(); });
  return QDialog::eventFilter(objeto, evento);
}

// Decides by focused widget. The grid and the three in-place editors treat Enter and Esc in their
// own way; from elsewhere, the description box included, Esc cancels the dialog and Enter accepts
// it. Returns true if the key was used up.
bool TFormEdEscalera::FormKeyDown(int tecla) {
  QWidget *foco = QApplication::focusWidget();
  if (foco == strGridTramos) return strGridTramosKeyDown(tecla);
  if (foco == edPestanaTramosGridTramos) return edPestanaTramosGridTramosKeyDown(tecla);
  if (foco == cbPestanaTramosGridTramos) return cbPestanaTramosGridTramosKeyDown(tecla);
  if (foco == edPestanaBalizamiento) {
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      // Enter counts as an edit even when the text was not touched, so the value shown is passed
      // on as one the user confirmed.
      edicionBalizasModificada_ = true;
      edPestanaBalizamientoAplica();
      return true;
    }
    if (tecla == Qt::Key_Escape) {
      done(2);
      return true;
    }
    return false;
  }
  if (tecla == Qt::Key_Escape) {
    done(2);
    return true;
  }
  if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
    done(1);
    return true;
  }
  return false;
}

int TFormEdEscalera::PestanaActiva() const { return pestanas->currentIndex(); }

bool TFormEdEscalera::CambiaPestana(int pestana) { return pestanas->CambiaPestana(pestana); }

// Decides whether the current tab may be left; the tab asked for does not matter. A half-typed
// cell value blocks the change with a message, and so does a beacon value that fails its check.
// The check gets no stair and stores nothing in it.
bool TFormEdEscalera::pestanasChanging(int) {
  if (pestanas->currentIndex() == kPestanaTramos) return !HayEdicionTramoPendiente();
  if (pestanas->currentIndex() == kPestanaBalizamiento && escalera_->balizas)
    return ValidaBalizamiento() == BALIZAMIENTO_VALIDO;
  return true;
}

// Gives the bar a tooltip for the tab under the mouse, assuming three tabs as wide as the first.
// With tabs of 100 pixels, x = 150 gives "Tramos", and x = 300 is past the last tab and clears the
// tooltip.
void TFormEdEscalera::pestanasMouseMove(int x, int y) {
  const int w = pestanas->tabRect(0).width();
  if (y >= 0 && y < pestanas->height() && x >= 0 && x < 3 * w) {
    const char *pista = x < w ? "General" : (x < 2 * w ? "Tramos" : "Balizamiento");
    pestanas->setToolTip(Q(pista));
  } else {
    pestanas->setToolTip(QString());
  }
}

// Common refresh after a change to the stair: it refills just the visible page, because the others
// are refilled when their tab is entered.
void TFormEdEscalera::ActualizaPestanaActiva() {
  switch (pestanas->currentIndex()) {
  case kPestanaGeneral: ActualizaPestanaGeneral(); break;
  case kPestanaTramos: ActualizaPestanaTramos(); break;
  case kPestanaBalizamiento: ActualizaPestanaBalizamiento(); break;
  default: break;
  }
}

// Not a plain query: on the sections page it can show a message, return the focus to the cell
// editor or close the type list.
bool TFormEdEscalera::HayEdicionPendiente() {
  return pestanas->currentIndex() == kPestanaTramos && HayEdicionTramoPendiente();
}

void TFormEdEscalera::pbEscaleraPaint() { DibujaEscaleraEnVista(); }

// Draws the stair into a bitmap and copies that to the widget. Without a current plan, or without
// sections, the view is plain black. The plan's window is set to the stair's bounding box and then
// fitted with a 10 pixel margin, so a widget 300 wide uses 10 to 290.
void TFormEdEscalera::DibujaEscaleraEnVista() {
  // A widget not yet laid out can have no size; the bitmap gets at least one pixel each way.
  const int ancho = std::max(1, pbEscalera->width());
  const int alto = std::max(1, pbEscalera->height());
  MapaBits mapa(ancho, alto);
  mapa.Rellena(0x000000);
  Plano *plano = ObtenPlanoActual();
  if (plano && escalera_ && NumTramosEditados(escalera_) > 0) {
    // The stair's own view, only for this drawing: the plan's view comes back when the guard goes.
    GuardaVistaPlano guarda(plano);
    CajaPlano caja;
    CajaEscalera(escalera_, &caja);
    const double ventana[4] = {caja.izquierda, caja.arriba, caja.derecha, caja.abajo};
    PonVentanaPlano(plano, ventana);
    AjustaVistaPlano(plano, 10, 10, ancho - 10, alto - 10);
    // The whole stair is drawn first, so the outline of the selected section lies on top of it.
    DibujaEscalera(mapa.Contexto(), escalera_, 0x02FF8080, R2_COPYPEN);
    DibujaContornoTramo(mapa.Contexto(), escalera_, tramoSeleccionado_, 0x0222FFFF, R2_COPYPEN);
    (void)BorraRegionesTramos(regiones_); // always 0
    // Rebuilt at each paint while the guard still holds the stair's view. pbEscaleraMouseUp looks
    // up widget pixels in these regions, so they must match the picture just drawn.
    regiones_ = CreaRegionesTramos(escalera_);
  }
  QPainter p(pbEscalera);
  p.drawImage(0, 0, mapa.Datos().imagen);
}

// Selects the section under the click. A cell value still being typed belongs to the selected
// section, so the click is refused until it is finished. A negative result means that no section
// was hit, and the selection stays.
void TFormEdEscalera::pbEscaleraMouseUp(int x, int y) {
  if (HayEdicionPendiente()) return;
  const int32_t tramo = BuscaTramoEnPunto(x, y, regiones_);
  if (tramo < 0) return;
  tramoSeleccionado_ = tramo;
  ActualizaPestanaActiva();
  pbEscalera->update();
}

// --- Page "General" -----------------------------------------------------------------------------

void TFormEdEscalera::ActualizaPestanaGeneral() {
  rellenando_ = true;
  TFrameEscalera *f = frameEscaleraGeneral;
  QWidget *foco = QApplication::focusWidget();
  // The field being typed in is left alone; this refresh also runs after each keystroke and would
  // otherwise rewrite the text under the cursor.
  if (foco != f->edDesnivel) f->edDesnivel->setText(FormatoCampo("%.2lf", escalera_->altura));
  f->lbHuellaValor->setText(FormatoCampo("%.3lf", escalera_->huella));
  f->lbContraHuellaValor->setText(FormatoCampo("%.3lf", escalera_->contrahuella));
  PonColorTexto(f->lbHuellaValor, Qt::black);
  PonColorTexto(f->lbContraHuellaValor, Qt::black);
  if (foco != f->edNPeldanos) f->edNPeldanos->setText(QString::number(escalera_->peldannos));
  const std::optional<double> escrito = LeeNumeroCampo(f->edNPeldanos->text().toStdString());
  // Compares the text shown with the stair. If the user types 12 and the stair still has 10 steps,
  // the number turns grey; once both agree, or after a refill, it is black.
  PonColorTexto(f->edNPeldanos,
                escrito && *escrito == static_cast<double>(escalera_->peldannos) ? Qt::black : kGrisEscalera);
  gbPendiente->setTitle(QN("ESC_PENDIENTE", "Pendiente"));
  rbPendienteDirecta->setText(QN("ESC_DIRECTA", "Directa"));
  rbPendienteInversa->setText(QN("ESC_INVERSA", "Inversa"));
  (escalera_->pendiente == 1 ? rbPendienteDirecta : rbPendienteInversa)->setChecked(true);
  rellenando_ = false;
  paginas->widget(kPestanaGeneral)->update();
  f->pbEscalera->update();
}

// Shows the message with validando_ set, so losing the focus to the box starts no new check. The
// focus goes back through a zero timer, after the current focus change has finished; set directly,
// it could be overridden by that change.
void TFormEdEscalera::MuestraValorIncorrecto(QLineEdit *edit) {
  validando_ = true;
  (void)MuestraCajaMensaje(this, TextoNombrado("ESC_VALOR_POSITIVO", "Valor incorrecto.\nTiene que ser un valor numérico y positivo."), kTituloEscalera, MB_ICONEXCLAMATION | MB_OK); // only OK
  validando_ = false;
  QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
}

// Runs at each keystroke and applies a valid count at once. The field is skipped by the refresh
// that follows, so typing can go on.
void TFormEdEscalera::frameEscaleraGeneraledNPeldanosChange() {
  double v = 0.0;
  if (rellenando_ || !LeeValorNoNegativo(frameEscaleraGeneral->edNPeldanos, v)) return;
  if (!EsIgual(v, escalera_->peldannos)) {
    // Zero steps turn a stepped stair into ramps, so the user is asked first. Anything but Yes
    // leaves the stair as it was.
    if (!EsEscaleraSinPeldanos(escalera_) && v == 0.0) {
      const int r = MuestraCajaMensaje(this, TextoNombrado("ESC_PASAR_A_RAMPA", "¿Desea pasar a rampa todos los tramos de la escalera?"), kTituloEscalera,
                                       MB_ICONQUESTION | MB_YESNOCANCEL);
      if (r != IDYES) return;
    }
    // The call sets height and step count together; -1 stands for the value that is not being
    // changed, here the height.
    PonDesnivelYPeldanosEscalera(escalera_, -1.0, static_cast<int32_t>(v));
  }
  ActualizaPestanaActiva();
  pbEscalera->update();
}

// Counterpart for the total height: the step count is passed as -1. Comparing first avoids
// recalculating the stair when the typed number equals the height it already has.
void TFormEdEscalera::frameEscaleraGeneraledDesnivelChange() {
  double v = 0.0;
  if (rellenando_ || !LeeValorNoNegativo(frameEscaleraGeneral->edDesnivel, v)) return;
  if (!EsIgual(v, escalera_->altura)) {
    PonDesnivelYPeldanosEscalera(escalera_, v, -1);
    ActualizaPestanaActiva();
  }
}

// Reads one of the two general fields; the edit passed in decides whether it is a step count or a
// height. On false, valor is left untouched and the caller must not use it.
bool TFormEdEscalera::LeeValorNoNegativo(QLineEdit *edit, double &valor) {
  const std::string t = ConPunto(edit->text());
  // An empty field gives no message here, so the user can clear it and type a new number.
  // ValidaAlSalir reports it if it is still empty on leaving.
  if (t.empty()) return false;
  // The step count is bounded by what the stair's length holds, the height by the largest typed
  // measure; a refused value shows its message and takes the focus back.
  validando_ = true;
  std::optional<double> v;
  if (edit == frameEscaleraGeneral->edNPeldanos) {
    if (const std::optional<int32_t> k = LeePeldannosTecleados(this, escalera_, -1, t)) v = *k;
  } else {
    v = LeeDesnivelTecleado(this, t);
  }
  validando_ = false;
  if (!v) {
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    return false;
  }
  valor = *v;
  return true;
}

// Runs when the user leaves a field. Typed values were applied while typing, so the read is
// repeated just for its message and its result is dropped.
void TFormEdEscalera::ValidaAlSalir(QLineEdit *edit) {
  double valor = 0.0;
  if (ConPunto(edit->text()).empty())
    MuestraValorIncorrecto(edit);
  else
    (void)LeeValorNoNegativo(edit, valor);
}

// The slope is stored as a sign, 1 for direct and -1 for inverse.
void TFormEdEscalera::rbPendienteClick() {
  if (rellenando_) return;
  escalera_->pendiente = rbPendienteDirecta->isChecked() ? 1 : -1;
  pbEscalera->update();
}

// Stores each change of the description in the working copy. Clearing the box leaves an empty
// name, not a missing one.
void TFormEdEscalera::memoDescripcionChange() {
  if (rellenando_) return;
  escalera_->nombre = memoDescripcion->toPlainText().toStdString();
}

// --- Page "Tramos" ------------------------------------------------------------------------------

void TFormEdEscalera::ActualizaPestanaTramos() {
  RellenaGridTramos();
  MuestraValoresTramo();
  paginas->widget(kPestanaTramos)->update();
}

// Writes one row per section and then the totals. Joins show 0.000 as height and dashes for tread
// and riser, while the other sections show dashes for the type of join. Existing cell items are
// reused, so repeated refreshes do not create new ones.
void TFormEdEscalera::RellenaGridTramos() {
  const int32_t n = NumTramosEditados(escalera_);
  strGridTramos->setRowCount(n);
  const QString cabeceras[7] = {QN("ESC_COL_NUMERO", "Núm."),
                                QN("ESC_COL_TIPO", "Tipo"),
                                QN("ESC_COL_PELDANOS", "Peldaños"),
                                QN("ESC_COL_DESNIVEL", "Desnivel (m.) "),
                                QN("ESC_COL_HUELLA", "Huella (m.) "),
                                QN("ESC_COL_CONTRAHUELLA", "ContraHuella (m.) "),
                                QN("ESC_COL_UNION", "Tipo de Unión")};
  for (int c = 0; c < 7; ++c) {
    strGridTramos->setHorizontalHeaderItem(c, new QTableWidgetItem(cabeceras[c]));
    // Back to 60 on each refresh, so the widening in AjustaAnchoColumnas starts from the same base
    // and follows the current headings.
    strGridTramos->setColumnWidth(c, 60);
  }
  for (int32_t i = 0; i < n; ++i) {
    const TramoEscalera *t = TramoEditado(escalera_, i);
    const bool union_ = !EsTramoConPeldannos(t->tipo);
    double desnivel = union_ ? 0.0 : DesnivelTramo(escalera_, i);
    // A flight left without steps climbs nothing, whatever height is calculated for it.
    if (t->tipo == TRAMO_PELDANNOS && NumPeldanosTramo(escalera_, i) == 0) desnivel = 0.0;
    const QString celdas[7] = {
        QString::number(i + 1),
        Q(t->tipo == TRAMO_PELDANNOS ? TextoNombrado("ESC_TRAMO", "tramo") : (t->tipo == TRAMO_RAMPA ? TextoNombrado("ESC_RAMPA", "rampa") : TextoNombrado("ESC_UNION", "unión"))),
        QString::number(NumPeldanosTramo(escalera_, i)),
        FormatoCampo("%.3lf", desnivel),
        union_ ? QStringLiteral("---") : FormatoCampo("%.3lf", t->huella),
        union_ ? QStringLiteral("---") : FormatoCampo("%.3lf", t->contrahuella),
        !union_ ? QStringLiteral("---") : Q(t->tipo == TRAMO_UNION_RECTA ? TextoNombrado("ESC_RECTA", "recta") : TextoNombrado("ESC_CURVA", "curva"))};
    for (int c = 0; c < 7; ++c) {
      QTableWidgetItem *item = strGridTramos->item(i, c);
      // The table takes ownership of the item, so it is created once per cell and never deleted
      // here.
      if (!item) strGridTramos->setItem(i, c, item = new QTableWidgetItem);
      item->setText(celdas[c]);
    }
    if (!strGridTramos->verticalHeaderItem(i)) strGridTramos->setVerticalHeaderItem(i, new QTableWidgetItem);
    strGridTramos->verticalHeaderItem(i)->setText(QString());
  }
  AjustaAnchoColumnas();
  CentraFilaActiva();
  // The totals add the texts shown, not the exact values, so they agree with the rows on screen.
  // Two heights of 1.2344 show as 1.234 each and give 2.468, while the exact sum would show 2.469.
  double peldannos = 0.0, desnivel = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double v = 0.0;
    if (std::sscanf(strGridTramos->item(i, 2)->text().toStdString().c_str(), "%lf", &v) == 1) peldannos += v;
    if (std::sscanf(strGridTramos->item(i, 3)->text().toStdString().c_str(), "%lf", &v) == 1) desnivel += v;
  }
  lbTotalTramos->setText(QStringLiteral("Total\n%1").arg(n));
  lbTotalnPeldanos->setText(QStringLiteral("Total\n") + FormatoCampo("%.0lf", peldannos));
  lbTotalDesnivel->setText(QStringLiteral("Total\n") + FormatoCampo("%.3lf m.", desnivel));
  ColocaTotales();
  strGridTramos->viewport()->update();
  strGridTramos->verticalHeader()->viewport()->update();
}

// Widens columns whose heading does not fit and then sizes the grid to hold its columns exactly,
// which leaves no need for a horizontal scroll bar.
void TFormEdEscalera::AjustaAnchoColumnas() {
  QFont negrita = strGridTramos->font();
  negrita.setBold(true);
  const QFontMetrics m(negrita);
  for (int c = 0; c < 7; ++c) {
    const int texto = m.horizontalAdvance(strGridTramos->horizontalHeaderItem(c)->text());
    // Measured in bold. A heading of 70 pixels gets a column of 82, while one of 58 keeps the 60
    // it has.
    if (texto > strGridTramos->columnWidth(c)) strGridTramos->setColumnWidth(c, texto + 4 + 8);
  }
  int ancho = strGridTramos->verticalHeader()->width();
  for (int c = 0; c < 7; ++c) ancho += strGridTramos->columnWidth(c);
  const int alturaFilas = strGridTramos->rowCount() * 20 + strGridTramos->horizontalHeader()->height();
  // Rows are 20 pixels high. In a grid 200 high with a 25 pixel heading, 8 rows need 185 and fit
  // in 196, but 9 need 205; the grid is then made 30 wider instead of 12, leaving room for the
  // vertical scroll bar.
  const bool noCaben = alturaFilas > strGridTramos->height() - 4;
  strGridTramos->resize(ancho + (noCaben ? 30 : 12), strGridTramos->height());
}

// Brings the selected row into view, but only when it is outside the visible rows, so the grid
// does not jump at each refresh.
void TFormEdEscalera::CentraFilaActiva() {
  const int fila = tramoSeleccionado_;
  if (fila < 0 || fila >= strGridTramos->rowCount()) return;
  const int primera = strGridTramos->rowAt(0);
  const int ultima = strGridTramos->rowAt(strGridTramos->viewport()->height() - 1);
  if (primera < 0) return;
  // rowAt gives -1 for ultima when the rows end above the bottom edge; no row can then be hidden
  // below.
  if (fila < primera || (ultima >= 0 && fila > ultima)) {
    const int visibles = std::max(1, strGridTramos->viewport()->height() / 20);
    // The bar counts rows when scrolling goes by item. With 9 visible rows, selecting row 20 sets
    // the bar to 16, which puts the row in the middle.
    strGridTramos->verticalScrollBar()->setValue(std::max(0, fila - visibles / 2));
  }
}

// Places the totals under the columns they add up and the schematic beside the grid. It must run
// after the column widths are final, and again when the page changes size.
void TFormEdEscalera::ColocaTotales() {
  const QRect g = strGridTramos->geometry();
  int x = g.left() + strGridTramos->verticalHeader()->width() + 2;
  // Only the columns for number, steps and height have a total; the type column just moves x
  // along.
  for (int c = 0; c < 4; ++c) {
    QLabel *l = c == 0 ? lbTotalTramos : (c == 2 ? lbTotalnPeldanos : (c == 3 ? lbTotalDesnivel : nullptr));
    const int w = strGridTramos->columnWidth(c);
    if (l) l->setGeometry(x, g.bottom() + 10, w, l->fontMetrics().height() * 2 + 6);
    x += w;
  }
  // The section's schematic to the right, anchored to the page's top right, never over the grid.
  QWidget *pagina = paginas->widget(kPestanaTramos);
  // Grid and schematic side by side: a dialog too narrow for both (large fonts) grows to hold them.
  const int necesario = g.right() + 10 + frameEscaleraTramos->width() + 10;
  // Before the dialog is shown the page width means nothing, hence the visibility tests. The
  // resize brings this method back through the page's Resize event, and the page is then wide
  // enough for the test to fail.
  if (isVisible() && pagina->isVisible() && pagina->width() < necesario)
    resize(width() + necesario - pagina->width(), height());
  // With the grid ending at 500 and a schematic of 350, a page of 1000 puts it at 640, against the
  // right edge; a page of 850 would give 490, so it goes to 510 to clear the grid.
  frameEscaleraTramos->move(std::max(g.right() + 10, pagina->width() - frameEscaleraTramos->width() - 10),
                            10);
}

// Shows the selected section in the read-only schematic. The texts come from the grid, whose item
// columns count from 0: 2 is steps, 3 height, 4 tread and 5 riser. Without a valid selection the
// fields are blank.
void TFormEdEscalera::MuestraValoresTramo() {
  TFrameEscalera *f = frameEscaleraTramos;
  const int fila = tramoSeleccionado_;
  const bool hay = fila >= 0 && fila < strGridTramos->rowCount();
  auto texto = [&](int c) { return hay ? strGridTramos->item(fila, c)->text() : QString(); };
  f->edNPeldanos->setText(texto(2));
  f->edDesnivel->setText(texto(3));
  f->lbHuellaValor->setText(texto(4));
  f->lbContraHuellaValor->setText(texto(5));
  f->pbEscalera->update();
}

// Black for a value that is fixed for the section, blue for one that is not. Columns other than
// steps and height are black.
QColor TFormEdEscalera::ColorTextoCelda(int fila, int columna) const {
  const int32_t s = fila - 1;
  if (columna == kColumnaPeldannos) return EsNumPeldanosTramoFijo(escalera_, s) ? QColor(Qt::black) : kAzul;
  if (columna == kColumnaDesnivel) return EsDesnivelTramoFijo(escalera_, s) ? QColor(Qt::black) : kAzul;
  return Qt::black;
}

// Takes row and column counted from 1 and gives a rectangle in viewport coordinates, ready for the
// cell editors.
QRect TFormEdEscalera::RectanguloCelda(int fila, int columna) const {
  return strGridTramos->visualRect(strGridTramos->model()->index(fila - 1, columna - 1));
}

// Paints one cell. The selected cell is highlighted first of all, then editable cells get a white
// background, and the rest keep the grey of the grid. The painter is shared with the other cells,
// so its state is saved and restored.
void TFormEdEscalera::DibujaCeldaTramos(QPainter &p, const QRect &rect, int fila, int columna) const {
  p.save();
  const bool seleccionada = columna == columnaSeleccionada_ && fila == tramoSeleccionado_ + 1;
  QColor fondo = kFondoGrid;
  QColor texto = Qt::black;
  if (seleccionada) {
    fondo = strGridTramos->palette().color(QPalette::Highlight);
    texto = Qt::white;
  } else if (EsCeldaEditableTramo(escalera_, fila - 1, columna)) {
    fondo = Qt::white;
    if (columna == kColumnaPeldannos || columna == kColumnaDesnivel) texto = ColorTextoCelda(fila, columna);
  }
  p.fillRect(rect, fondo);
  p.setPen(texto);
  p.setFont(strGridTramos->font());
  if (const QTableWidgetItem *item = strGridTramos->item(fila - 1, columna - 1))
    p.drawText(rect, Qt::AlignCenter, item->text());
  p.restore();
}

// Single way to move the selection from the keyboard, the wheel or a press. tramo counts from 0,
// columna from 1. NoUpdate moves the table's current cell without using Qt's own selection.
void TFormEdEscalera::SeleccionaTramo(int32_t tramo, int columna) {
  const bool cambia = tramo != tramoSeleccionado_;
  tramoSeleccionado_ = tramo;
  columnaSeleccionada_ = columna;
  if (tramo >= 0 && tramo < strGridTramos->rowCount())
    strGridTramos->setCurrentCell(tramo, std::max(0, columna - 1), QItemSelectionModel::NoUpdate);
  strGridTramos->viewport()->update();
  strGridTramos->verticalHeader()->viewport()->update();
  // Moving between columns of the same section changes neither the plan outline nor the schematic,
  // so both are spared.
  if (cambia) {
    pbEscalera->update();
    MuestraValoresTramo();
  }
}

// Moves the selected cell with the arrows and stops at the edges instead of wrapping round. Keys
// it does not know go back to the table.
bool TFormEdEscalera::strGridTramosKeyDown(int tecla) {
  const int32_t ultimo = NumTramosEditados(escalera_) - 1;
  switch (tecla) {
  case Qt::Key_Left: SeleccionaTramo(tramoSeleccionado_, std::max(1, columnaSeleccionada_ - 1)); return true;
  case Qt::Key_Right: SeleccionaTramo(tramoSeleccionado_, std::min(7, columnaSeleccionada_ + 1)); return true;
  case Qt::Key_Up: SeleccionaTramo(std::max(0, tramoSeleccionado_ - 1), columnaSeleccionada_); return true;
  case Qt::Key_Down:
    // The outer max matters for a stair without sections: ultimo is then -1 and the index would
    // become negative.
    SeleccionaTramo(std::max(0, std::min(ultimo, tramoSeleccionado_ + 1)), columnaSeleccionada_);
    return true;
  // Swallowed so that Enter or Esc pressed in the grid does not close the dialog. After an edit
  // the focus returns to the grid, where a second Enter would otherwise accept everything.
  case Qt::Key_Escape:
  case Qt::Key_Return:
  case Qt::Key_Enter: return true;
  default: return false;
  }
}

void TFormEdEscalera::strGridTramosMouseWheelDown() {
  SeleccionaTramo(std::max(0, tramoSeleccionado_ - 1), columnaSeleccionada_);
}

// Goes to the next section and stops at the last; the column stays the same.
void TFormEdEscalera::strGridTramosMouseWheelUp() {
  SeleccionaTramo(std::max(0, std::min(NumTramosEditados(escalera_) - 1, tramoSeleccionado_ + 1)),
                  columnaSeleccionada_);
}

void TFormEdEscalera::strGridTramosMouseDown(int fila, int columna) {
  // The grid's current cell follows the press; the selection waits while a typed value is pending
  // (the release applies it first).
  strGridTramos->setCurrentCell(fila - 1, std::max(0, columna - 1), QItemSelectionModel::NoUpdate);
  if (edicionNumericaAbandonada_) return;
  // A press on the row marker arrives as column 0 and selects column 1.
  SeleccionaTramo(fila - 1, std::max(1, columna));
}

// Finishes a cell edit that was left by clicking elsewhere in the grid. The value is applied to
// the old selection, which the press left alone. Say the steps of section 2 were being edited and
// the user clicks row 4, column 4: the press moves the table's current cell there, the release
// applies the value to section 2, and only then does the selection move.
void TFormEdEscalera::strGridTramosMouseUp() {
  if (!edicionNumericaAbandonada_) return;
  edicionNumericaAbandonada_ = false;
  const ResultadoValorCelda r = AplicaValorCelda(this, escalera_, tramoSeleccionado_, columnaSeleccionada_,
                                                 edPestanaTramosGridTramos->text().toStdString());
  DespuesDeValorCelda(r, true);
}

// Common end of an edit by Enter or by click. Sigue keeps the editor open with the focus, so the
// user can correct the value; other results close it and refresh the page.
void TFormEdEscalera::DespuesDeValorCelda(ResultadoValorCelda resultado, bool desdeRaton) {
  if (resultado == ResultadoValorCelda::Sigue) {
    edPestanaTramosGridTramos->setFocus();
    return;
  }
  OcultaEdicionNumerica();
  // The selection moves to the clicked cell only if the value was applied. The table counts
  // columns from 0, so its column 3 becomes 4 here. This comes before the refresh, which shows the
  // newly selected section.
  if (desdeRaton && resultado == ResultadoValorCelda::Aplicado) {
    const int fila = strGridTramos->currentRow();
    const int columna = strGridTramos->currentColumn();
    if (fila >= 0) {
      tramoSeleccionado_ = fila;
      columnaSeleccionada_ = std::max(1, columna + 1);
    }
  }
  pbEscalera->update();
  ActualizaPestanaActiva();
  if (!desdeRaton) strGridTramos->setFocus();
}

// Disabled before hiding: the focus loss this causes is seen by eventFilter, which must not take
// it for an abandoned value. Enabled again at once, ready for the next edit.
void TFormEdEscalera::OcultaEdicionNumerica() {
  edPestanaTramosGridTramos->setEnabled(false);
  edPestanaTramosGridTramos->hide();
  edPestanaTramosGridTramos->setEnabled(true);
}

// Disabling first keeps the focus loss from reaching cbPestanaTramosGridTramosExit. That method
// frees the backup, which Esc still needs after the list has been hidden.
void TFormEdEscalera::OcultaListaTipos() {
  cbPestanaTramosGridTramos->setEnabled(false);
  cbPestanaTramosGridTramos->hide();
  cbPestanaTramosGridTramos->setEnabled(true);
}

// Setting the pointer to null keeps a later call, or the Esc test on respaldo_, from using a stair
// already freed.
void TFormEdEscalera::LiberaRespaldo() {
  (void)LiberaEscalera(respaldo_); // always 0
  respaldo_ = nullptr;
}

// Opens the editor that suits the cell: a line edit for steps and height, a list for the type of
// section or join. An editor still open is closed first without applying its text.
void TFormEdEscalera::strGridTramosDblClick(int fila, int columna) {
  OcultaListaTipos();
  OcultaEdicionNumerica();
  LiberaRespaldo();
  const int32_t s = fila - 1;
  if (!EsCeldaEditableTramo(escalera_, s, columna)) return;
  tramoSeleccionado_ = s;
  columnaSeleccionada_ = columna;
  const QRect celda = RectanguloCelda(fila, columna);
  const QString texto = strGridTramos->item(s, columna - 1)->text();
  if (columna == kColumnaPeldannos || columna == kColumnaDesnivel) {
    QLineEdit *e = edPestanaTramosGridTramos;
    e->setGeometry(celda);
    e->setText(texto);
    // setText does not fire textEdited, so the colour set next stays until the user types.
    e->setModified(false);
    PonColorTexto(e, ColorTextoCelda(fila, columna));
    e->show();
    e->setFocus();
    e->selectAll();
    return;
  }
  // A choice in the list changes the stair at once, so a full copy is kept for Esc to go back to.
  respaldo_ = CopiaEscalera(escalera_);
  QComboBox *c = cbPestanaTramosGridTramos;
  c->clear();
  // The order of the entries matters: cbPestanaTramosGridTramosChange turns the index, not the
  // text, into a type.
  if (columna == 2)
    c->addItems({QN("ESC_TRAMO", "tramo"), QN("ESC_RAMPA", "rampa")});
  else
    c->addItems({QN("ESC_RECTA", "recta"), QN("ESC_CURVA", "curva")});
  // findText gives -1 if the cell's text is not in the list; the first entry is then shown.
  c->setCurrentIndex(std::max(0, c->findText(texto)));
  // The list may be taller than its cell: with a cell of 20 and a preferred height of 26, six
  // pixels are added at the bottom.
  c->setGeometry(celda.adjusted(0, 0, 0, std::max(0, c->sizeHint().height() - celda.height())));
  c->show();
  c->setFocus();
}

// Enter applies the typed value and Esc drops it. Both are consumed, so neither reaches the dialog
// and closes it; other keys go on to the edit.
bool TFormEdEscalera::edPestanaTramosGridTramosKeyDown(int tecla) {
  if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
    edPestanaTramosGridTramos->setModified(true);
    const ResultadoValorCelda r = AplicaValorCelda(this, escalera_, tramoSeleccionado_, columnaSeleccionada_,
                                                   edPestanaTramosGridTramos->text().toStdString());
    edicionNumericaAbandonada_ = false; // the message box took the focus: no value waits for a click
    DespuesDeValorCelda(r, false);
    return true;
  }
  if (tecla == Qt::Key_Escape) {
    OcultaEdicionNumerica();
    edicionNumericaAbandonada_ = false;
    strGridTramos->setFocus();
    return true;
  }
  return false;
}

// Applies the chosen type to the selected section straight away, so the plan and the grid show it
// while the list is still open.
void TFormEdEscalera::cbPestanaTramosGridTramosChange(int indice) {
  const TramoEscalera *t = TramoEditado(escalera_, tramoSeleccionado_);
  if (!t || indice < 0) return;
  uint8_t tipo = 0;
  if (columnaSeleccionada_ == 2)
    tipo = indice == 0 ? TRAMO_PELDANNOS : TRAMO_RAMPA;
  else
    tipo = indice == 0 ? TRAMO_UNION_RECTA : TRAMO_UNION_CURVA;
  (void)CambiaTipoTramo(escalera_, tramoSeleccionado_, tipo); // 0: the stair is not null
  // A changed type alters how many steps the section counts for, so the stair's totals must be
  // worked out before anything is redrawn.
  RecuentaPeldannosYBalizas(escalera_);
  pbEscalera->update();
  ActualizaPestanaActiva();
}

// Enter keeps the type already applied, and Esc puts the stair back as it was when the list was
// opened. Other keys are left to the list.
bool TFormEdEscalera::cbPestanaTramosGridTramosKeyDown(int tecla) {
  if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter && tecla != Qt::Key_Escape) return false;
  OcultaListaTipos();
  if (tecla == Qt::Key_Escape && respaldo_) {
    // A second copy is made because respaldo_ is freed below in either case. If the copy fails,
    // the working stair stays in place with the new type.
    if (Escalera *copia = CopiaEscalera(respaldo_)) {
      // The working copy keeps its identifier: only its contents go back.
      std::copy(std::begin(escalera_->identificador), std::end(escalera_->identificador),
                std::begin(copia->identificador));
      (void)LiberaEscalera(escalera_); // always 0
      escalera_ = copia;
    }
  }
  LiberaRespaldo();
  pbEscalera->update();
  ActualizaPestanaActiva();
  strGridTramos->setFocus();
  return true;
}

// Leaving the list accepts the choice: it is already in the stair, so only the backup is dropped.
void TFormEdEscalera::cbPestanaTramosGridTramosExit() {
  OcultaListaTipos();
  LiberaRespaldo();
}

// Tells whether a typed value blocks leaving the section. It has effects: it shows a message
// naming the value being edited and returns the focus to it.
bool TFormEdEscalera::HayEdicionTramoPendiente() {
  if (edPestanaTramosGridTramos->isVisible()) {
    const char *texto = columnaSeleccionada_ == kColumnaPeldannos
                            ? TextoNombrado("ESC_MODIFICANDO_PELDANOS", "Está modificando el nº de peldanos, debe terminar el proceso")
                            : TextoNombrado("ESC_MODIFICANDO_DESNIVEL", "Está modificando el desnivel, debe terminar el proceso");
    (void)MuestraCajaMensaje(this, texto, kTituloEscalera, MB_ICONEXCLAMATION | MB_OK); // only OK
    edPestanaTramosGridTramos->setFocus();
    return true;
  }
  // An open type list does not block, because its choice has already been applied; it is just
  // closed.
  if (cbPestanaTramosGridTramos->isVisible()) cbPestanaTramosGridTramosExit();
  return false;
}

// --- Page "Balizamiento" ------------------------------------------------------------------------

void TFormEdEscalera::ActualizaPestanaBalizamiento() {
  gbPestanaBalizamientoRef->setTitle(QN("ESC_REFERENCIA", "Referencia"));
  gbPestanaBalizamientoModo->setTitle(QN("ESC_MODO", "Modo"));
  rbPestanaBalizamientoDistMx->setText(QN("ESC_DISTANCIA_BALIZAS", "Distancia máxima entre balizas (m)"));
  rbPestanaBalizamientoPeldano->setText(QN("ESC_BALIZAS_PELDANO", "Nº de balizas por peldaño"));
  rbPestanaBalizamientoEscalera->setText(QN("ESC_BALIZAS_ESCALERA", "Nº de balizas en escalera"));
  bitbtPestanaBalizamientoVerFicha->setToolTip(QN("ESC_VER_FICHA", "Ver Ficha Técnica"));
  bitbtPestanaBalizamientoBorrar->setToolTip(QN("ESC_BORRAR_REFERENCIA", "Borrar Referencia"));
  lbTitPrecioTotal->setText(QN("ESC_PRECIO_TOTAL", "Precio Total"));
  const ValoresPaginaBalizamiento v = CalculaPaginaBalizamiento(escalera_);
  lbPestanaBalizamientoRef->setText(Q(v.referencia));
  lbPrecioTotal->setText(Q(v.precio));
  lbPrecioTotal->setToolTip(v.precioDisponible ? QString() : QN("ESC_SIN_PRECIO", "El precio no está disponible"));
  QList<QWidget *> conBalizas = {bitbtPestanaBalizamientoBorrar,
                                 rbPestanaBalizamientoDistMx,
                                 rbPestanaBalizamientoPeldano,
                                 rbPestanaBalizamientoEscalera,
                                 lbDistMxBalizas,
                                 lbNBalizasPeldano,
                                 lbNBalizasEscalera};
  for (QWidget *w : conBalizas) w->setEnabled(v.conBalizas);
  if (v.conBalizas) {
    // Only these types have a picture. For another type the picture is hidden if the reference was
    // not found, and otherwise left as it was.
    if (v.tipoProducto == 0 || v.tipoProducto == 1 || v.tipoProducto == 3 || v.tipoProducto == 4 ||
        v.tipoProducto == 5) {
      imgPestanaBalizamientoRef->setPixmap(EsquemaProducto(v.tipoProducto));
      imgPestanaBalizamientoRef->show();
    } else if (!v.referenciaEncontrada) {
      imgPestanaBalizamientoRef->hide();
    }
    lbPestanaBalizamientoRef->setEnabled(true);
    PonColorTexto(lbPestanaBalizamientoRef, v.deOtroCatalogo ? QColor(255, 0, 0) : QColor(Qt::black));
    lbPestanaBalizamientoRef->setToolTip(v.deOtroCatalogo ? QN("ESC_DESCATALOGADA", "Descatalogada") : QString());
    bitbtPestanaBalizamientoSustituirRef->setText(QN("ESC_SUSTITUIR", "Sustituir"));
    bitbtPestanaBalizamientoSustituirRef->setToolTip(QN("ESC_SUSTITUIR_REFERENCIA", "Sustituir referencia"));
    const bool nuevo = EsCatalogoNuevo(ObtenNombreCatalogoTrabajo());
    // The product sheet needs a reference that was found and a catalogue that is available. With a
    // new catalogue, the reference must also not belong to another one.
    bitbtPestanaBalizamientoVerFicha->setEnabled(v.referenciaEncontrada && EsCatalogoDisponible() &&
                                                 (!nuevo || !v.deOtroCatalogo));
    lbDistMxBalizas->setText(Q(v.distancia));
    lbNBalizasPeldano->setText(Q(v.porPeldanno));
    lbNBalizasEscalera->setText(Q(v.enEscalera));
    QLabel *valor =
        ReglaMarcada() == ReglaBalizas::Distancia
            ? lbDistMxBalizas
            : (ReglaMarcada() == ReglaBalizas::PorPeldanno ? lbNBalizasPeldano : lbNBalizasEscalera);
    edPestanaBalizamiento->setText(valor->text());
    edPestanaBalizamiento->setGeometry(valor->geometry());
    edPestanaBalizamiento->show();
    edPestanaBalizamiento->raise();
    // The text has just been copied from a label, so the user has not changed it yet.
    edicionBalizasModificada_ = false;
  } else {
    imgPestanaBalizamientoRef->hide();
    lbPestanaBalizamientoRef->setEnabled(false);
    PonColorTexto(lbPestanaBalizamientoRef, Qt::black);
    lbPestanaBalizamientoRef->setToolTip(QString());
    bitbtPestanaBalizamientoSustituirRef->setText(QN("ESC_ELEGIR", "Elegir"));
    bitbtPestanaBalizamientoSustituirRef->setToolTip(QN("ESC_ELEGIR_REFERENCIA", "Elegir referencia"));
    bitbtPestanaBalizamientoVerFicha->setEnabled(false);
    edPestanaBalizamiento->hide();
    lbDistMxBalizas->setText(QString());
    // Matches pestanaBalizamientoShow, which marks the rule per step when there are no beacons.
    lbNBalizasPeldano->setText(QStringLiteral("1"));
    lbNBalizasEscalera->setText(QString());
  }
}

// Runs on entering the page and when the beacons are chosen or removed. The labels are filled
// first, because the edit then takes its text from the label of the active rule. Marking the
// buttons from code fires no click, so the click handler is called by hand.
void TFormEdEscalera::pestanaBalizamientoShow() {
  ActualizaPestanaBalizamiento();
  ReglaBalizas regla = ReglaBalizas::PorPeldanno;
  if (escalera_->balizas) regla = ReglaActivaBalizas(*escalera_->balizas);
  rbPestanaBalizamientoDistMx->setChecked(regla == ReglaBalizas::Distancia);
  rbPestanaBalizamientoPeldano->setChecked(regla == ReglaBalizas::PorPeldanno);
  rbPestanaBalizamientoEscalera->setChecked(regla == ReglaBalizas::EnEscalera);
  if (escalera_->balizas) rbPestanaBalizamientoClick(regla);
  edPestanaBalizamiento->setVisible(escalera_->balizas != nullptr);
}

// Reads the rule from the buttons, not from the stair: the user may have marked another rule
// without applying a value yet. With no button marked it gives EnEscalera.
ReglaBalizas TFormEdEscalera::ReglaMarcada() const {
  if (rbPestanaBalizamientoDistMx->isChecked()) return ReglaBalizas::Distancia;
  if (rbPestanaBalizamientoPeldano->isChecked()) return ReglaBalizas::PorPeldanno;
  return ReglaBalizas::EnEscalera;
}

// Moves the shared edit over the value of the given rule and loads that value. The stair is not
// changed here; that waits until the edit is applied.
void TFormEdEscalera::rbPestanaBalizamientoClick(ReglaBalizas regla) {
  QLabel *valor = regla == ReglaBalizas::Distancia
                      ? lbDistMxBalizas
                      : (regla == ReglaBalizas::PorPeldanno ? lbNBalizasPeldano : lbNBalizasEscalera);
  edPestanaBalizamiento->setGeometry(valor->geometry());
  edPestanaBalizamiento->setText(valor->text());
  edPestanaBalizamiento->raise();
  edicionBalizasModificada_ = false;
}

// Checks the text for the marked rule. validando_ covers a message shown by the check, and a
// refused value gets the focus back once the current event is over.
int TFormEdEscalera::ValidaBalizamiento() {
  validando_ = true;
  // The leading :: is needed, because the method hides the free function of the same name.
  const int r = ::ValidaBalizamiento(this, ReglaMarcada(), edPestanaBalizamiento->text().toStdString(),
                                     edicionBalizasModificada_);
  validando_ = false;
  if (r != BALIZAMIENTO_VALIDO)
    QTimer::singleShot(0, edPestanaBalizamiento, [this] { edPestanaBalizamiento->setFocus(); });
  return r;
}

// Validates and then writes to the stair, which stays unchanged if the text is refused.
int TFormEdEscalera::AplicaBalizamiento() {
  const int r = ValidaBalizamiento();
  if (r != BALIZAMIENTO_VALIDO) return r;
  // Valid: applying shows no message.
  return ::AplicaBalizamiento(this, escalera_, ReglaMarcada(), edPestanaBalizamiento->text().toStdString(),
                              edicionBalizasModificada_);
}

// Called on Enter and when the user leaves the field. After a refusal nothing is refreshed, so the
// wrong text stays there to be corrected.
void TFormEdEscalera::edPestanaBalizamientoAplica() {
  if (AplicaBalizamiento() != BALIZAMIENTO_VALIDO) return;
  pbEscalera->update();
  ActualizaPestanaActiva();
}

// Gives the stair a beacon reference; codigo may be null for a reference without a code. A failure
// sounds a warning, and the page is refreshed in either case.
void TFormEdEscalera::PonReferenciaBalizas(const char *codigo, const char *referencia) {
  if (EligeReferenciaBalizas(escalera_, codigo, referencia) != ELIGE_BALIZAS_OK) EmiteAviso();
  pbEscalera->update();
  // The first reference can give the stair its beacons, so the rule button must be marked again
  // and the edit shown, which a plain refresh does not do in full.
  if (pestanas->currentIndex() == kPestanaBalizamiento)
    pestanaBalizamientoShow();
  else
    ActualizaPestanaActiva();
}

// Offers the usable products and passes the chosen one on. The list is centred over the window
// that owns the dialog: an owner at x = 100 and 1000 wide puts a list of 420 at 390.
void TFormEdEscalera::bitbtPestanaBalizamientoSustituirRefClick() {
  FormProductosEscalera lista(this);
  if (QWidget *principal = window()->parentWidget() ? window()->parentWidget()->window() : nullptr)
    lista.move(principal->x() + (principal->width() - lista.width()) / 2,
               principal->y() + (principal->height() - lista.height()) / 2);
  if (lista.exec() != 1 || !lista.lista->currentItem()) return;
  const QListWidgetItem *item = lista.lista->currentItem();
  // Held in local strings so that the pointers passed below stay valid during the call.
  const std::string nombre = item->text().toStdString();
  const std::string codigo = item->data(Qt::UserRole).toString().toStdString();
  const bool conCodigo = item->data(Qt::UserRole + 1).toBool();
  PonReferenciaBalizas(conCodigo ? codigo.c_str() : nullptr, nombre.c_str());
}

// Opens the work catalogue only if its window does not exist yet, and gives up if that fails. A
// missing code or reference is sent as null.
void TFormEdEscalera::bitbtPestanaBalizamientoVerFichaClick() {
  const BaseEscalera *b = escalera_->balizas;
  if (!b) return;
  if (!ExisteVentanaCatalogo(ObtenNombreCatalogoTrabajo()) && AbreCatalogoTrabajo() != ABRE_CATALOGO_OK)
    return;
  EnviaVerFicha(b->codigo ? b->codigo->c_str() : nullptr, b->referencia ? b->referencia->c_str() : nullptr);
}

void TFormEdEscalera::bitbtPestanaBalizamientoBorrarClick() {
  (void)QuitaBalizamientoEscalera(escalera_); // the stair is never null: 0
  pbEscalera->update();
  pestanaBalizamientoShow();
}

// --- Exchange with the stairs unit --------------------------------------------------------------

namespace {
// Takes the place of the dialog's exec() when set, so the editor can be driven without a user. It
// must return 1 for the changes to be kept; an empty function brings the normal dialog back.
std::function<int(TFormEdEscalera &)> g_ganchoEditor;
} // namespace

void PonGanchoEditorEscalera(std::function<int(TFormEdEscalera &)> gancho) { g_ganchoEditor = std::move(gancho); }

// Edits the stair and returns true if the result was put back. A null stair, a result other than 1
// or a failed replacement gives false.
bool EditaDatosEscalera(Escalera *escalera, QWidget *propietario) {
  if (!escalera) return false;
  TFormEdEscalera dialogo(propietario, escalera);
  if (propietario) {
    const QPoint origen = propietario->mapToGlobal(QPoint(0, 0));
    // Starts at a quarter of the owner's width and height from its top left corner.
    QPoint esquina(origen.x() + propietario->width() / 4, origen.y() + propietario->height() / 4);
    // Kept on the screen: from the quarter point of a large plan window the editor ran past the
    // screen's right and bottom edges.
    if (const QScreen *pantalla = propietario->screen()) {
      const QRect zona = pantalla->availableGeometry();
      // On a screen 1920 wide, a corner at 1400 with a dialog of 1010 moves back to 910. The outer
      // max wins if the dialog is larger than the screen, so its left and top edges stay visible.
      esquina.setX(std::max(zona.left(), std::min(esquina.x(), zona.left() + zona.width() - dialogo.width())));
      esquina.setY(std::max(zona.top(), std::min(esquina.y(), zona.top() + zona.height() - dialogo.height())));
    }
    dialogo.move(esquina);
  }
  if ((g_ganchoEditor ? g_ganchoEditor(dialogo) : dialogo.exec()) != 1) return false;
  // The edited copy belongs to the dialog, which is destroyed on return, so the exchange has to
  // happen while it is still alive.
  return ReponEscaleraEditada(escalera, dialogo.ObtenEscalera()) != nullptr;
}
