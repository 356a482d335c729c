/*
 * Shows the preselected products as a sortable grid with a catalogue selector, action buttons, a
 * total price and a pop-up icon legend. RellenaGrid builds the rows from the stored configuration,
 * hands the model pointers to the visible ones, refills the selector, fits the columns and then
 * restores the recorded row. A change of current row feeds queryAuxAfterScroll, which recomputes
 * the button states. Code that refills the grid and wants to keep the user's place calls
 * ObtenRefActivaGrid first, because a model reset loses the current row. Live frames sit in a
 * shared registry, so that one call can refresh them together.
 */
#include "products_ui/frame_prod_presel.h"

#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "database/configuracion_catalogo.h"
#include "database/enlace_catalogo.h"
#include "interfaz/estilo_interfaz.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "products_ui/iconos_productos.h"
#include "interfaz/textos_interfaz.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <set>
#include <strings.h>

namespace {

// The catalogue selector, which runs its owner's refill each time its list drops down, so that a
// catalogue installed or removed meanwhile shows as it is.
class ComboCatalogos : public QComboBox {
public:
  using QComboBox::QComboBox;
  // Runs before the popup is built, so the list that opens already holds the refilled items. An
  // empty function is skipped.
  std::function<void()> alDesplegar;
  void showPopup() override {
    if (alDesplegar) (void)ProtegeManejador(this, alDesplegar);
    QComboBox::showPopup();
  }
};

// Registry of the live frames, built on first use. It holds plain pointers and owns nothing: the
// constructor inserts the frame and the destructor erases it.
std::set<TFrameProdPresel *> &Frames() {
  static std::set<TFrameProdPresel *> frames;
  return frames;
}

// Least widths, indexed by column number, so the order must follow the COL_ constants.
// GridAjustaAnchuraColumnas widens a column whose title needs more, and skips the entry of the
// reference column, which takes the remaining width instead.
constexpr int kAnchurasColumnas[NUM_COLUMNAS_PRODPRESEL] = {78, 75, 0, 40, 36, 60, 130, 110, 87};
// The legend's group box at its least (inside the frame's 3-pixel border).
constexpr int kAnchoLeyenda = 377, kAltoLeyenda = 137;
// The blank a cell keeps on each side of its text.
constexpr int kMargenTextoCelda = 8;

std::string SimboloCatalogo() {
  const char *moneda = ObtenMonedaCatalogo();
  return SimboloMoneda(moneda ? moneda : "");
}

// A null b equals nothing, not even an empty a, so callers can pass a catalogue name that may be
// missing.
bool IgualSinCaso(const std::string &a, const char *b) { return b && strcasecmp(a.c_str(), b) == 0; }

// Paints the icon columns: the emergency-lighting mark and the type schematic, centred.
class DelegadoProdPresel : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base class paints first, so background, selection and text lie under the icon. The icon's
  // name comes from the model's Qt::UserRole; an empty name or a missing pixmap leaves the cell as
  // the base painted it. A 16-pixel icon in a 36-pixel cell starts 10 pixels from its left edge.
  void paint(QPainter *g, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override {
    QStyledItemDelegate::paint(g, opcion, indice);
    const QString nombre = indice.data(Qt::UserRole).toString();
    if (nombre.isEmpty()) return;
    const QPixmap p = MapaBitsProducto(nombre.toUtf8().constData());
    if (p.isNull()) return;
    const QRect r = opcion.rect;
    g->drawPixmap(r.left() + (r.width() - p.width()) / 2, r.top() + (r.height() - p.height()) / 2, p);
  }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Legend

TFrameProdIcono::TFrameProdIcono(QWidget *propietario) : QFrame(propietario) {
  // The 6 extra pixels are the 3-pixel border on both sides: 377 x 137 inside gives 383 x 143
  // outside. AjustaTamanno keeps the same relation.
  setFixedSize(kAnchoLeyenda + 6, kAltoLeyenda + 6);
  // Called before the group box is made, which is why PonFondo tests GBLeyenda.
  PonFondo(palette().color(QPalette::Window));
  GBLeyenda = new QGroupBox(this);
  GBLeyenda->setGeometry(3, 3, kAnchoLeyenda, kAltoLeyenda);
  auto *l = new QGridLayout(GBLeyenda);
  l->setContentsMargins(8, 16, 8, 6);
  Image1 = new QLabel(GBLeyenda);
  Image1->setPixmap(MapaBitsProducto("OK"));
  Image2 = new QLabel(GBLeyenda);
  Image2->setPixmap(MapaBitsProducto("PROHIBIDO"));
  Image3 = new QLabel(GBLeyenda);
  Image3->setPixmap(MapaBitsProducto("SINO"));
  LbProductoIluminacionOK = new QLabel(GBLeyenda);
  LbProductoIluminacionNO = new QLabel(GBLeyenda);
  LbProductoIluminacionOKNO = new QLabel(GBLeyenda);
  LbProductoIluminacionOKNO->setWordWrap(true);
  LbLeyendaDescatalogada = new QLabel(GBLeyenda);
  LbLeyendaDescatalogada->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  l->addWidget(Image1, 0, 0, Qt::AlignCenter);
  l->addWidget(LbProductoIluminacionOK, 0, 1);
  l->addWidget(Image2, 1, 0, Qt::AlignCenter);
  l->addWidget(LbProductoIluminacionNO, 1, 1);
  l->addWidget(Image3, 2, 0, Qt::AlignCenter);
  l->addWidget(LbProductoIluminacionOKNO, 2, 1);
  l->addWidget(LbLeyendaDescatalogada, 3, 0, 1, 2);
  l->setColumnStretch(1, 1);
  hide();
}

void TFrameProdIcono::TraduceTextos() {
  GBLeyenda->setTitle(Texto(528));
  LbProductoIluminacionOK->setText(Texto(530));
  LbProductoIluminacionNO->setText(Texto(531));
  LbProductoIluminacionOKNO->setText(Texto(768));
  LbLeyendaDescatalogada->setText(Texto(529));
  AjustaTamanno(kAnchoLeyenda + 6); // its owner, which places it, widens it where there is room
  // The colour of the owner, wherever the legend is hosted.
  if (parentWidget()) PonFondo(parentWidget()->palette().color(QPalette::Window));
}

void TFrameProdIcono::AjustaTamanno(int anchoMaximo) {
  // The width its texts take on one line each, then the height they need at the width given.
  LbProductoIluminacionOKNO->setWordWrap(false);
  // The layout caches its size hints, so it is invalidated after each change of word wrap;
  // otherwise the measure taken next could still be the one for the previous wrapping.
  GBLeyenda->layout()->invalidate();
  const int enUnaLinea = GBLeyenda->sizeHint().width();
  LbProductoIluminacionOKNO->setWordWrap(true);
  GBLeyenda->layout()->invalidate();
  // The one-line width, cut to the room given and never under the minimum. With 450 pixels needed,
  // a maximum of 600 gives 450 and a frame of 456; a maximum of 400 gives 394, and the long text
  // wraps.
  const int ancho = std::max(kAnchoLeyenda, std::min(enUnaLinea, anchoMaximo - 6));
  // heightForWidth gives -1 when the layout's height does not depend on its width; the minimum
  // height then applies.
  const int alto = std::max(kAltoLeyenda, GBLeyenda->heightForWidth(ancho));
  GBLeyenda->setGeometry(3, 3, ancho, alto);
  setFixedSize(ancho + 6, alto + 6);
}

void TFrameProdIcono::PonFondo(const QColor &color) {
  // The legend opens over the grid's header and buttons: it paints its own background, and a
  // style sheet that draws a border paints no background unless it names one (it turns the
  // palette's filling off).
  setStyleSheet(QStringLiteral("TFrameProdIcono { border: 3px solid rgb(255, 86, 30); background-color: %1; }")
                    .arg(color.name()));
  // The palette carries the colour as well as the style sheet, so that the group box, which the
  // style rule does not name, gets the same background.
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
  if (GBLeyenda) GBLeyenda->setPalette(p);
}

// ---------------------------------------------------------------------------------------------
// Model

void ModeloProdPresel::PonFilas(std::vector<const FilaProdPresel *> filas, int columnaOrden, bool ascendente,
                                std::string clave) {
  // The model stores pointers to rows it does not own, so they must outlive it or be replaced
  // through here before anyone reads them again. The reset also clears the view's current row
  // without a currentRowChanged signal, so the caller has to choose a row afterwards.
  beginResetModel();
  filas_ = std::move(filas);
  columnaOrden_ = columnaOrden;
  ascendente_ = ascendente;
  claveCobertura_ = std::move(clave);
  endResetModel();
}

// Answers null outside the range. That covers the row -1 of an invalid index, so FilaActual gives
// null when the grid has no current row.
const FilaProdPresel *ModeloProdPresel::Fila(int fila) const {
  return fila >= 0 && fila < static_cast<int>(filas_.size()) ? filas_[static_cast<size_t>(fila)] : nullptr;
}

int ModeloProdPresel::rowCount(const QModelIndex &padre) const {
  // A valid parent means a cell, and the cells of a flat table have no children.
  return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloProdPresel::columnCount(const QModelIndex &padre) const {
  return padre.isValid() ? 0 : NUM_COLUMNAS_PRODPRESEL;
}

QVariant ModeloProdPresel::data(const QModelIndex &indice, int rol) const {
  const FilaProdPresel *f = Fila(indice.row());
  if (!f) return {};
  const int c = indice.column();
  switch (rol) {
  case Qt::DisplayRole: return QString::fromStdString(TextoCeldaProdPresel(*f, c));
  case Qt::ForegroundRole: return EsFilaOtroCatalogo(*f) ? QColor(255, 0, 0) : QColor(Qt::black);
  case Qt::BackgroundRole:
    // White marks the unplaced cell when the type is missing or is not 0, 3, 4 or 5, and also for
    // type 4 with units still unplaced. So type 1 is white, type 0 is grey, and type 4 is white
    // with 2 unplaced and grey with 0. Other columns fall through to the grey below.
    if (c == COL_NOUBICADOS) {
      const int tipo = f->tipo ? static_cast<int>(*f->tipo) : -1;
      const bool luminoso = tipo == 0 || tipo == 3 || tipo == 4 || tipo == 5;
      if (!luminoso || (tipo == 4 && f->noUbicados > 0)) return QColor(Qt::white);
    }
    return QColor(238, 238, 238);
  case Qt::TextAlignmentRole:
    return c == COL_REFERENCIA ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  case Qt::ToolTipRole: return EsFilaOtroCatalogo(*f) ? Texto(529) : QVariant();
  // The icon name that DelegadoProdPresel draws. A value other than the three known ones, or a row
  // without one, falls through to an empty QVariant, which the delegate reads as no icon.
  case Qt::UserRole:
    if (c == COL_BMILUMINACION && f->calculable) {
      const std::string v = f->calculable->substr(0, 49);
      if (IgualSinCaso(v, "SI")) return QStringLiteral("OK");
      if (IgualSinCaso(v, "NO")) return QStringLiteral("PROHIBIDO");
      if (IgualSinCaso(v, "SINO")) return QStringLiteral("SINO");
    }
    if (c == COL_BMPRODUCTO) {
      const int tipo = f->tipo ? static_cast<int>(*f->tipo) : -1;
      // Types 1 and 2 show no schematic. A row without a type goes on as -1, and NombreEsquemaTipo
      // decides what it gets.
      if (tipo == 1 || tipo == 2) return {};
      return QString::fromUtf8(NombreEsquemaTipo(tipo));
    }
    return {};
  default: return {};
  }
}

QVariant ModeloProdPresel::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal) return {};
  // The bold face of the sorted column matters beyond looks: GridAjustaAnchuraColumnas asks for
  // this same font to measure the title.
  if (rol == Qt::FontRole) {
    QFont f(QStringLiteral("Verdana"), 8);
    f.setBold(seccion == columnaOrden_);
    return f;
  }
  if (rol == Qt::DecorationRole && seccion == columnaOrden_)
    return MapaBitsProducto(ascendente_ ? "TRIANGULOARRIBA" : "TRIANGULOABAJO");
  if (rol != Qt::DisplayRole) return {};
  switch (seccion) {
  case COL_UTILIZADOS: return Texto(929);
  case COL_NOUBICADOS: return Texto(1172);
  case COL_REFERENCIA: return Texto(930);
  case COL_BMILUMINACION: return Texto(931);
  case COL_BMPRODUCTO: return Texto(932);
  case COL_LUMENEMERG: return Texto(933);
  case COL_COBERTURA: return QString::fromStdString(TituloCoberturaProdPresel(claveCobertura_));
  case COL_PRICE: return QString::fromStdString(FormateaC(TextoCadena(540), SimboloCatalogo().c_str()));
  case COL_TOTAL: return QString::fromStdString(FormateaC(TextoCadena(541), SimboloCatalogo().c_str()));
  default: return {};
  }
}

// ---------------------------------------------------------------------------------------------
// Frame

TFrameProdPresel::TFrameProdPresel(QWidget *propietario) : QWidget(propietario) {
  PonFondoPanel(this);
  setFont(QFont(QStringLiteral("Verdana"), 8));
  setMouseTracking(true);

  lbCatalogo = new QLabel(this);
  auto *combo = new ComboCatalogos(this);
  // Refilling destroys and rebuilds the catalogue list, so a DatosCatalogo pointer taken before
  // the list drops down must not be used after it.
  combo->alDesplegar = [this] { RellenaComboBoxCatalogos(); };
  cbCatalogos = combo;
  cbCatalogos->setObjectName(QStringLiteral("cbCatalogos"));
  cbCatalogos->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  dbgProductos = new QTableView(this);
  dbgProductos->setObjectName(QStringLiteral("dbgProductos"));
  modelo_ = new ModeloProdPresel(this);
  dbgProductos->setModel(modelo_);
  dbgProductos->setItemDelegate(new DelegadoProdPresel(dbgProductos));
  dbgProductos->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgProductos->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgProductos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgProductos->verticalHeader()->setDefaultSectionSize(20);
  dbgProductos->verticalHeader()->setFixedWidth(12);
  dbgProductos->horizontalHeader()->setSectionsClickable(true);
  dbgProductos->horizontalHeader()->setHighlightSections(false);
  dbgProductos->setStyleSheet(QStringLiteral("QTableView { background: rgb(238, 238, 238); }"));
  imgInf = new QLabel(this);
  imgInf->setFixedSize(20, 20);
  imgInf->setAlignment(Qt::AlignCenter);
  imgInf->setText(QStringLiteral("i"));
  imgInf->setStyleSheet(QStringLiteral("QLabel { background: rgb(0, 90, 170); color: white; font: bold 11px "
                                       "Verdana; border: 1px solid rgb(220, 224, 226); }"));
  imgInf->setMouseTracking(true);
  // The icon reports enter, move and leave to eventFilter, which opens and closes the legend.
  // Mouse tracking makes the moves arrive with no button pressed.
  imgInf->installEventFilter(this);
  // The filter goes on the viewport rather than the table, because in a scroll area the viewport
  // is the widget that receives the wheel.
  dbgProductos->viewport()->installEventFilter(this);

  auto boton = [this](const char *nombre) {
    auto *b = new QPushButton(this);
    b->setObjectName(QString::fromUtf8(nombre));
    return b;
  };
  bitbtAnadir = boton("bitbtAnadir");
  bitbtAnadir->setCursor(Qt::PointingHandCursor);
  QFont negrita = bitbtAnadir->font();
  negrita.setBold(true);
  negrita.setUnderline(true);
  bitbtAnadir->setFont(negrita);
  bitbtUbicar = boton("bitbtUbicar");
  bitbtSustituir = boton("bitbtSustituir");
  bitbtModifCantidad = boton("bitbtModifCantidad");
  bitbtVerCobertura = boton("bitbtVerCobertura");
  bitbtVerFicha = boton("bitbtVerFicha");
  bitbtImprimirFicha = boton("bitbtImprimirFicha");
  bitbtActualizarDatos = boton("bitbtActualizarDatos");
  bitbtnBorrarProd = boton("bitbtnBorrarProd");
  bitbtBorrarNoUsadas = boton("bitbtBorrarNoUsadas");
  bibtGuardarPreseleccionados = boton("bibtGuardarPreseleccionados");
  bibtGuardarPreseleccionados->setIcon(
      QIcon::fromTheme(QStringLiteral("document-save"), style()->standardIcon(QStyle::SP_DialogSaveButton)));
  checkOcultarNoUtilizados = new QCheckBox(this);
  checkOcultarNoUtilizados->setObjectName(QStringLiteral("checkOcultarNoUtilizados"));
  lbPrecioTotalTitulo = new QLabel(this);
  QFont tituloNegrita = lbPrecioTotalTitulo->font();
  tituloNegrita.setBold(true);
  lbPrecioTotalTitulo->setFont(tituloNegrita);
  lbPrecioTotal = new QLabel(this);
  lbPrecioTotal->setObjectName(QStringLiteral("lbPrecioTotal"));

  auto *raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  auto *arriba = new QHBoxLayout;
  arriba->addWidget(lbCatalogo);
  arriba->addWidget(cbCatalogos, 1);
  arriba->addStretch();
  arriba->addWidget(imgInf);
  raiz->addLayout(arriba);
  auto *centro = new QHBoxLayout;
  centro->addWidget(dbgProductos, 1);
  // Two columns of buttons, so that they keep their height in the main window's short zone.
  auto *botones = new QGridLayout;
  botones->setSpacing(3);
  int i = 0;
  for (QPushButton *b :
       {bitbtAnadir, bitbtUbicar, bitbtSustituir, bitbtModifCantidad, bitbtVerCobertura, bitbtVerFicha,
        bitbtImprimirFicha, bitbtActualizarDatos, bitbtnBorrarProd, bitbtBorrarNoUsadas}) {
    // Fills row by row: the sixth button has i = 5 and lands in row 2, column 1. Ten buttons take
    // rows 0 to 4, and the empty row 5 takes the spare height. Adding an eleventh button means
    // moving that stretch down.
    botones->addWidget(b, i / 2, i % 2);
    ++i;
  }
  botones->setRowStretch(5, 1);
  centro->addLayout(botones);
  raiz->addLayout(centro, 1);
  auto *abajo = new QHBoxLayout;
  abajo->addWidget(bibtGuardarPreseleccionados);
  abajo->addWidget(checkOcultarNoUtilizados);
  abajo->addStretch();
  abajo->addWidget(lbPrecioTotalTitulo);
  abajo->addWidget(lbPrecioTotal);
  raiz->addLayout(abajo);

  // The legend stays out of the layouts because it floats over the grid; ColocaLeyenda and
  // eventFilter place it by hand.
  FrameProdIcono1 = new TFrameProdIcono(this);

  connect(dbgProductos->horizontalHeader(), &QHeaderView::sectionClicked, this,
          ManejadorProtegido(this, [this](int c) { dbgProductosTitleClick(c); }));
  connect(checkOcultarNoUtilizados, &QCheckBox::clicked, this,
          ManejadorProtegido(this, [this] { checkOcultarNoUtilizadosClick(); }));
  // activated comes from the user's choice and not from setCurrentIndex; the flag also shuts out a
  // signal that arrives while the list is being rebuilt.
  connect(cbCatalogos, &QComboBox::activated, this, ManejadorProtegido(this, [this](int i) {
            if (!rellenandoCombo_) cbCatalogosChange(i);
          }));
  // Must come after setModel, which gives the view a new selection model; a connection made
  // earlier would hang on the old one.
  connect(dbgProductos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          ManejadorProtegido(this, [this] { queryAuxAfterScroll(); }));
  connect(dbgProductos, &QTableView::doubleClicked, this,
          ManejadorProtegido(this, [this](const QModelIndex &i) {
            // The double click is handled before the signal goes out, so a listener of FilaElegida
            // runs once that work is done.
            dbgProductosDblClick(i);
            Q_EMIT FilaElegida();
          }));
  ConectaAcciones();

  Frames().insert(this);
  // Comes last because it reaches the labels, the buttons, the model and the legend, which must
  // exist by now. The selector is still empty, so only the total price is written and no catalogue
  // list is loaded.
  TraduceTextos();
}

TFrameProdPresel::~TFrameProdPresel() {
  // Leaves the registry first, so ActualizaTodas cannot find a frame that is being destroyed.
  Frames().erase(this);
  if (catalogos_) ListaDestruye(catalogos_);
}

// Stores what RellenaGrid will use and hides or shows the unplaced column; the rows do not change
// until the next refill. A null plan id is kept as an empty string, which means not bound to a
// plan.
void TFrameProdPresel::Configura(bool filtrar, bool luminarias, bool balizas, bool soloUbicables,
                                 const char *idPlano, bool coberturaPlano) {
  configuracion_.filtrar = filtrar;
  configuracion_.luminarias = luminarias;
  configuracion_.balizas = balizas;
  configuracion_.soloUbicables = soloUbicables;
  configuracion_.idPlano = idPlano ? idPlano : "";
  configuracion_.coberturaPlano = coberturaPlano;
  // A plan-bound grid has no unplaced units to show.
  dbgProductos->setColumnHidden(COL_NOUBICADOS, !configuracion_.idPlano.empty());
}

void TFrameProdPresel::RellenaGrid() {
  // The model still points at the previous rows here, so nothing may read it between this
  // assignment and PonFilas.
  filas_ = ConstruyeFilasProdPresel(configuracion_);
  modelo_->PonFilas(
      FilasVisiblesProdPresel(filas_, checkOcultarNoUtilizados->isChecked(), columnaOrden_, ascendente_),
      columnaOrden_, ascendente_, ClaveCoberturaProdPresel(configuracion_));
  // A refilled grid stands on its first row, as its buttons' states expect.
  if (modelo_->rowCount() > 0) dbgProductos->setCurrentIndex(modelo_->index(0, COL_REFERENCIA));
  // Must come before the widths are fitted: it hides or shows the price and total columns, and
  // hidden columns are left out of the sum.
  RellenaComboBoxCatalogos();
  GridAjustaAnchuraColumnas();
  dbgProductos->viewport()->update();
  // Moves from the first row to the recorded one. When nothing was recorded the first row stays.
  PonRefActivaGrid();
}

void TFrameProdPresel::ActualizaGrid() {
  RellenaGrid();
  PonRefActivaGrid();
}

void TFrameProdPresel::ActualizaTodas() {
  // Walks a copy, so a frame that registers during a refresh does not disturb the loop; it waits
  // for the next call.
  const std::set<TFrameProdPresel *> frames = Frames();
  for (TFrameProdPresel *f : frames) f->ActualizaGrid();
}

void TFrameProdPresel::TraduceTextos() {
  lbCatalogo->setText(Texto(928));
  const std::pair<QPushButton *, std::pair<int, int>> textos[] = {
      {bitbtAnadir, {937, 938}},          {bitbtUbicar, {939, 940}},      {bitbtModifCantidad, {949, 950}},
      {bitbtVerCobertura, {941, 942}},    {bitbtVerFicha, {943, 944}},    {bitbtImprimirFicha, {945, 946}},
      {bitbtActualizarDatos, {947, 948}}, {bitbtnBorrarProd, {951, 952}}, {bitbtBorrarNoUsadas, {953, 954}}};
  for (const auto &[b, t] : textos) {
    b->setText(Texto(t.first));
    b->setToolTip(Texto(t.second));
  }
  bitbtSustituir->setText(Texto(1215));
  const Plano *plano = ObtenPlanoActual();
  const Proyecto *proyecto = ObtenProyecto();
  // The tooltip names the plan for a plan-bound grid and the project otherwise, with an empty name
  // when there is none.
  const std::string donde = !configuracion_.idPlano.empty() ? (plano ? plano->nombre : std::string())
                                                            : (proyecto ? proyecto->nombre : std::string());
  bitbtSustituir->setToolTip(QString::fromStdString(FormateaC(TextoCadena(1216), donde.c_str())));
  bibtGuardarPreseleccionados->setToolTip(Texto(959));
  checkOcultarNoUtilizados->setText(Texto(955));
  checkOcultarNoUtilizados->setToolTip(Texto(956));
  lbPrecioTotalTitulo->setText(Texto(957));
  // Makes the header ask for its titles again. It goes before the width fitting, which measures
  // the new texts.
  modelo_->headerDataChanged(Qt::Horizontal, 0, NUM_COLUMNAS_PRODPRESEL - 1);
  GridAjustaAnchuraColumnas();
  FrameProdIcono1->TraduceTextos();
  ColocaLeyenda();
  // The catalogue list and the total price carry texts of the table too (the list is filled
  // with the grid, not yet while the frame is made).
  if (cbCatalogos->count() > 0)
    RellenaComboBoxCatalogos(); // the total included
  else
    EscribePrecioTotal();
}

// Takes the reference and the codes by value, so they survive the rebuilding of the rows. Without
// a current row both end up empty, and PonRefActivaGrid then goes to the first row.
void TFrameProdPresel::ObtenRefActivaGrid() {
  refActiva_.reset();
  codActivos_.reset();
  if (const FilaProdPresel *f = FilaActual()) {
    refActiva_ = f->referencia;
    codActivos_ = f->codigos;
  }
}

void TFrameProdPresel::PonRefActivaGrid() {
  int elegida = -1;
  for (int i = 0; i < modelo_->rowCount(); ++i) {
    const FilaProdPresel *f = modelo_->Fila(i);
    // Recorded codes decide alone: if no row carries them, the name is not tried and the first row
    // is taken.
    if (codActivos_) {
      if (f->codigos && IgualSinCaso(*f->codigos, codActivos_->c_str())) {
        elegida = i;
        break;
      }
    } else if (refActiva_) {
      // The row of that name without codes; the first of that name when none.
      if (IgualSinCaso(f->referencia, refActiva_->c_str())) {
        // Remembers the first row of that name and keeps looking for one without codes. If rows 3
        // and 5 share the name and only 5 lacks codes, 5 wins; if both have codes, 3 does.
        if (elegida < 0) elegida = i;
        if (!f->codigos) {
          elegida = i;
          break;
        }
      }
    }
  }
  if (elegida < 0 && modelo_->rowCount() > 0) elegida = 0;
  // Changing the current row runs queryAuxAfterScroll through the signal. An empty grid gives no
  // such signal after the reset, so it is called directly to bring the buttons up to date.
  if (elegida >= 0)
    dbgProductos->setCurrentIndex(modelo_->index(elegida, COL_REFERENCIA));
  else
    queryAuxAfterScroll();
}

const FilaProdPresel *TFrameProdPresel::FilaActual() const {
  return modelo_->Fila(dbgProductos->currentIndex().row());
}

void TFrameProdPresel::GridAjustaAnchuraColumnas() {
  int resto = dbgProductos->viewport()->width();
  for (int c = 0; c < NUM_COLUMNAS_PRODPRESEL; ++c) {
    if (c == COL_REFERENCIA) continue;
    // At least as wide as its title, so that no title is cut.
    const int titulo =
        QFontMetrics(modelo_->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>())
            .horizontalAdvance(modelo_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
        (c == columnaOrden_ ? 26 : 12);
    // The title allowance above is 26 pixels for the sorted column, whose header also holds the
    // triangle, and 12 for the others. Hidden columns get a width too, but take nothing from the
    // rest.
    const int ancho = std::max(kAnchurasColumnas[c], titulo);
    dbgProductos->setColumnWidth(c, ancho);
    if (!dbgProductos->isColumnHidden(c)) resto -= ancho;
  }
  // The rest of the grid, and never narrower than the longest reference shown, so that
  // references that share a beginning are told apart.
  const QFontMetrics medidas(dbgProductos->font());
  int referencia = 80;
  for (int fila = 0; fila < modelo_->rowCount(); ++fila)
    referencia = std::max(referencia, medidas.horizontalAdvance(modelo_->index(fila, COL_REFERENCIA).data().toString()) +
                                          2 * kMargenTextoCelda);
  // With an 800-pixel viewport and 600 taken by the other columns, 200 remain; less 45 plus the 12
  // of the row header gives 167. A longest reference of 100 pixels needs 116, so 167 stands; one
  // of 184 needs 200 and wins.
  dbgProductos->setColumnWidth(COL_REFERENCIA,
                               std::max(referencia, resto - 45 + dbgProductos->verticalHeader()->width()));
  // The shortage is reported only for a visible grid with a listener. A total of 850 in a viewport
  // of 800 reports 50. If the listener resizes the frame, resizeEvent brings control back into
  // this method.
  if (!alFaltarAncho || !dbgProductos->isVisible()) return;
  int total = 0;
  for (int c = 0; c < NUM_COLUMNAS_PRODPRESEL; ++c)
    if (!dbgProductos->isColumnHidden(c)) total += dbgProductos->columnWidth(c);
  if (total > dbgProductos->viewport()->width()) alFaltarAncho(total - dbgProductos->viewport()->width());
}

void TFrameProdPresel::GridMueveRegistro(int n) {
  if (n == 0 || modelo_->rowCount() == 0) return;
  // Stops at both ends without wrapping: in ten rows, one step down from row 9 stays on 9. With no
  // current row the start is -1, so a step down gives row 0. The empty grid is turned away above
  // because clamp needs a valid range.
  const int fila = std::clamp(dbgProductos->currentIndex().row() + n, 0, modelo_->rowCount() - 1);
  dbgProductos->setCurrentIndex(modelo_->index(fila, COL_REFERENCIA));
}

// Must build the working catalogue's text just as RellenaComboBoxCatalogos does, since that method
// finds the item to select by comparing texts.
std::string TFrameProdPresel::TextoItemCatalogo(const DatosCatalogo *d) const {
  const InfoCatalogo *info = d ? d->catalogo : nullptr;
  std::string descripcion = info && !info->descripcion.empty() ? info->descripcion : TextoCadena(342);
  if (info && IgualSinCaso(info->nombre, ObtenNombreCatalogoTrabajo()) && !EsCatalogoDisponible())
    descripcion = FormateaC("%s (%s)", descripcion.c_str(), TextoCadena(352));
  return descripcion;
}

void TFrameProdPresel::RellenaComboBoxCatalogos() {
  // Raised until the selector has its items and its current entry again, so the rebuilding is not
  // taken for a choice of the user.
  rellenandoCombo_ = true;
  if (catalogos_) ListaDestruye(catalogos_);
  catalogos_ = ObtenListaCatalogos();
  RefrescaEnlaceCatalogo(ObtenIniUsuario());
  // An empty list stands in for a missing one, so the steps below can filter it and add to it
  // without further tests.
  if (!catalogos_) {
    catalogos_ = ListaCrea();
    ListaPonFunciones(catalogos_, LiberaDatosCatalogoLista, ComparaNombreCatalogo);
  }
  // Only new-style catalogues are offered; the working one is there even when not installed.
  std::vector<DatosCatalogo *> quitar;
  for (DatosCatalogo *d : Elementos<DatosCatalogo>(catalogos_))
    if (!d->catalogo || !EsCatalogoNuevo(d->catalogo->nombre.c_str())) quitar.push_back(d);
  // Removal waits for a second pass, so the list does not change while it is being walked. An
  // entry is freed here once the list reports that it let go of it.
  for (DatosCatalogo *d : quitar)
    if (ListaBorraElemento(catalogos_, d)) LiberaDatosCatalogo(d);
  if (!EsCatalogoDisponible() && ObtenNombreCatalogoTrabajo())
    if (DatosCatalogo *d = CreaDatosCatalogoDesdeNombre(ObtenNombreCatalogoTrabajo(), ObtenIniUsuario()))
      if (ListaAnnade(catalogos_, d) != 0) LiberaDatosCatalogo(d);
  cbCatalogos->clear();
  const std::vector<DatosCatalogo *> lista = [this] {
    std::vector<DatosCatalogo *> v;
    for (DatosCatalogo *d : Elementos<DatosCatalogo>(catalogos_)) v.push_back(d);
    return v;
  }();
  const char *descripcionTrabajo = ObtenDescripcionCatalogo();
  std::string textoTrabajo =
      descripcionTrabajo && *descripcionTrabajo ? descripcionTrabajo : TextoCadena(342);
  if (!EsCatalogoDisponible()) textoTrabajo = FormateaC("%s (%s)", textoTrabajo.c_str(), TextoCadena(352));
  if (lista.empty()) {
    cbCatalogos->addItem(QString::fromStdString(textoTrabajo));
  } else {
    // The selector shows the list backwards: with three entries, item 0 is list entry 2.
    // cbCatalogosChange undoes this with n - 1 - indice, so both must change together.
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
      cbCatalogos->addItem(QString::fromStdString(TextoItemCatalogo(*it)));
  }
  // findText gives -1 when the text is not there; the first item is taken then.
  cbCatalogos->setCurrentIndex(std::max(0, cbCatalogos->findText(QString::fromStdString(textoTrabajo))));
  rellenandoCombo_ = false;

  dbgProductos->setColumnHidden(COL_PRICE, !TienePreciosCatalogo());
  dbgProductos->setColumnHidden(COL_TOTAL, !TienePreciosCatalogo());
  modelo_->headerDataChanged(Qt::Horizontal, 0, NUM_COLUMNAS_PRODPRESEL - 1);
  // Passing true lets the delete button be set as well; queryAuxAfterScroll passes false and
  // leaves it as it was.
  AplicaEstadoBotones(CalculaEstadoBotonesProdPresel(FilaActual(), false), true);
  EscribePrecioTotal();
}

void TFrameProdPresel::EscribePrecioTotal() {
  lbPrecioTotal->setText(QString::fromStdString(TextoPrecioTotal(CalculaPrecioTotal())));
  if (!TienePreciosCatalogo())
    lbPrecioTotal->setToolTip(Texto(547));
  else
    lbPrecioTotal->setToolTip(HayReferenciasOtroCatalogo() ? Texto(1214) : QString());
}

void TFrameProdPresel::cbCatalogosChange(int indice) {
  ObtenRefActivaGrid();
  if (indice < 0 || !catalogos_) return;
  const QString elegido = cbCatalogos->itemText(indice);
  const char *descripcion = ObtenDescripcionCatalogo();
  // Nothing to switch when the choice is the working catalogue, or an entry whose text carries the
  // mark added to an unavailable one. The check goes by the displayed text, so it depends on how
  // the items were composed.
  if ((descripcion && elegido.compare(QString::fromUtf8(descripcion), Qt::CaseInsensitive) == 0) ||
      elegido.contains(Texto(352)))
    return;
  std::vector<DatosCatalogo *> lista;
  for (DatosCatalogo *d : Elementos<DatosCatalogo>(catalogos_)) lista.push_back(d);
  const int n = static_cast<int>(lista.size());
  // Covers the case where the list is empty and the selector shows just the working catalogue's
  // text: n is 0 and there is no entry to look up.
  if (indice >= n) return;
  const DatosCatalogo *destino = lista[static_cast<size_t>(n - 1 - indice)];
  if (ConfirmaCambioCatalogo(destino)) {
    // The current plan is saved before the switch is requested; if saving fails, the user is told
    // and the catalogue stays.
    if (GuardaPlanoActual() != 0) {
      (void)MuestraCajaMensaje(this, TextoCadena(87), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
      return;
    }
    (void)DiceActualizaReferenciaNoEnviada(
        this, EnviaActualizaReferencia(nullptr, nullptr, destino->catalogo->nombre.c_str()), MB_OK);
    return;
  }
  // Not confirmed: back to the working catalogue.
  RellenaComboBoxCatalogos();
  GridAjustaAnchuraColumnas();
}

void TFrameProdPresel::AplicaEstadoBotones(const EstadoBotonesProdPresel &e, bool todos) {
  bitbtAnadir->setEnabled(true);
  bitbtUbicar->setEnabled(e.ubicar);
  bitbtModifCantidad->setEnabled(e.modifCantidad);
  bitbtSustituir->setEnabled(e.sustituir);
  bitbtVerCobertura->setEnabled(e.verCobertura);
  bitbtVerFicha->setEnabled(e.verFicha);
  bitbtImprimirFicha->setEnabled(e.imprimirFicha);
  bitbtActualizarDatos->setEnabled(e.actualizarDatos);
  bitbtBorrarNoUsadas->setEnabled(e.borrarNoUsadas);
  if (todos) bitbtnBorrarProd->setEnabled(e.borrarProd);
}

void TFrameProdPresel::queryAuxAfterScroll() {
  AplicaEstadoBotones(CalculaEstadoBotonesProdPresel(FilaActual(), true), false);
  SigueDistanciasCobertura();
}

// Adds up the full set of rows, so hiding the unused ones does not alter the total.
double TFrameProdPresel::CalculaPrecioTotal() const { return CalculaPrecioTotalFilas(filas_); }
bool TFrameProdPresel::HayReferenciasOtroCatalogo() const { return HayReferenciasOtroCatalogoFilas(filas_); }

void TFrameProdPresel::dbgProductosTitleClick(int columna) {
  // The two icon columns do not sort. Elsewhere a second click on the same title reverses the
  // order, and a click on another title starts ascending.
  if (columna == COL_BMILUMINACION || columna == COL_BMPRODUCTO) return;
  if (columna == columnaOrden_) {
    ascendente_ = !ascendente_;
  } else {
    columnaOrden_ = columna;
    ascendente_ = true;
  }
  // Recorded before the refill, whose reset loses the current row, so the selection follows the
  // product to its new position.
  ObtenRefActivaGrid();
  RellenaGrid();
  PonRefActivaGrid();
}

void TFrameProdPresel::checkOcultarNoUtilizadosClick() { ActualizaTodas(); }

void TFrameProdPresel::resizeEvent(QResizeEvent *evento) {
  QWidget::resizeEvent(evento);
  GridAjustaAnchuraColumnas();
  ColocaLeyenda();
}

void TFrameProdPresel::ColocaLeyenda() {
  FrameProdIcono1->AjustaTamanno(width() - 5);
  // Set against the right edge with a 5-pixel gap: a 600-pixel frame and a 383-pixel legend give x
  // = 212. A frame narrower than the legend puts it at 0.
  FrameProdIcono1->move(std::max(0, width() - FrameProdIcono1->width() - 5), imgInf->geometry().bottom() + 5);
}

// Only the sign of the delta counts: a positive one, the wheel turned away from the user, goes up
// one row.
void TFrameProdPresel::dgbProductosRuedaRaton(int delta) { GridMueveRegistro(delta > 0 ? -1 : 1); }

bool TFrameProdPresel::eventFilter(QObject *objeto, QEvent *evento) {
  // The wheel over the grid moves its current row, a row a notch, rather than scrolling it.
  if (objeto == dbgProductos->viewport() && evento->type() == QEvent::Wheel) {
    const int delta = static_cast<QWheelEvent *>(evento)->angleDelta().y();
    if (delta != 0) (void)ProtegeManejador(this, [&] { dgbProductosRuedaRaton(delta); });
    // Consumes the event so the table does not scroll as well. A purely horizontal turn has a
    // vertical delta of 0 and is swallowed without moving the row.
    return true;
  }
  if (objeto == imgInf) {
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseMove) {
      // Sized when the pointer comes in; a resize meanwhile places it again (ColocaLeyenda).
      if (evento->type() == QEvent::Enter) FrameProdIcono1->AjustaTamanno(width());
      FrameProdIcono1->move(std::max(0, width() - FrameProdIcono1->width()), imgInf->geometry().bottom() + 3);
      // Raised at each showing, because the legend overlaps sibling widgets that could otherwise
      // cover it.
      FrameProdIcono1->raise();
      FrameProdIcono1->show();
      imgInf->setCursor(Qt::WhatsThisCursor);
    } else if (evento->type() == QEvent::Leave) {
      FrameProdIcono1->hide();
    }
  }
  return QWidget::eventFilter(objeto, evento);
}
