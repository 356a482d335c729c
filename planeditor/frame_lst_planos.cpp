/*
 * Lists the plans of the PLANOS table in a grid that can be filtered and sorted, and opens,
 * creates, edits, duplicates or deletes the chosen one. LeeFilasPlanos runs the query,
 * ModeloPlanos holds the resulting rows for the view, and the frame's ActualizaConsulta joins the
 * two and then puts the selection back by plan id, since row numbers change with every filter or
 * sort. Commands work on the current row and finish by refreshing the main window's grids or this
 * list. A modal dialog reuses the frame as a picker: it hides the command buttons, reroutes Enter,
 * Escape and double click to itself, and test-loads the plan before accepting it.
 */
#include "planeditor/frame_lst_planos.h"

#include "core/fichero_plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/medidas_recinto.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "database/modulo_datos_oledb.h"
#include "planeditor/form_trabajo.h"
#include "planeditor/form_ven_edicion.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/form_barra_progreso.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"
#include "platform/ventanas.h"
#include "interfaz/estilo_interfaz.h"
#include "planeditor/form_info_plano.h"
#include "interfaz/form_paleta_control.h"
#include "interfaz/servicios_interfaz.h"
#include "planeditor/servicios_editor_plano.h"
#include "interfaz/textos_interfaz.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

// Points at the dialog constructed last; the constructor sets it and the destructor clears it.
TFormLstPlanos *FormLstPlanos = nullptr;

namespace {

// Ties one grid column to its sort key, its SQL column and the text number of its title.
struct ColumnaPlanos {
  const char *campo; // field name of PLANOS as the sort column keeps it
  const char *columnaSql;
  int titulo;
};
// The position in this table is the grid's column number, so the order must match the cases of
// ModeloPlanos::data and the columns 1 and 2 that PonFormaEstrecha hides. The count 4 is also
// written out in the model, the width adjustment and the title click.
constexpr std::array<ColumnaPlanos, 4> kColumnasPlanos{{{"nombrePlano", "NombrePlano", 813},
                                                        {"descripcion", "Descripcion", 814},
                                                        {"observaciones", "Observaciones", 815},
                                                        {"nombreFichPlano", "NombreFichPlano", 816}}};

// Ignores case and gives -1 for an unknown field. LeeFilasPlanos then sorts by the first column,
// while the model, given the same -1, marks no title as sorted.
int IndiceColumna(const std::string &campo) {
  for (size_t i = 0; i < kColumnasPlanos.size(); ++i)
    if (ComparaSinCaso(kColumnasPlanos[i].campo, campo) == 0) return static_cast<int>(i);
  return -1;
}

// The text matched as itself inside a LIKE pattern: the wildcards and the escape are escaped.
std::string EscapaPatron(const std::string &texto) {
  std::string r;
  for (char c : texto) {
    // The backslash has to be escaped too because the query declares it as the ESCAPE character.
    // For example, 50%_a becomes 50\%\_a and matches just that text.
    if (c == '%' || c == '_' || c == '\\') r += '\\';
    r += c;
  }
  return r;
}

void AvisoPlanos(QWidget *propietario, const std::string &texto, int titulo,
                 uint32_t tipo = MB_OK | MB_ICONEXCLAMATION) {
  MuestraCajaMensaje(propietario, texto, TextoCadena(titulo), tipo);
}

// The triangle of the sort column's title: up for ascending, down for descending.
QPixmap Triangulo(bool arriba) {
  QPixmap p(9, 6);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::black);
  const QPolygonF forma = arriba ? QPolygonF({QPointF(0, 6), QPointF(9, 6), QPointF(4.5, 0)})
                                 : QPolygonF({QPointF(0, 0), QPointF(9, 0), QPointF(4.5, 6)});
  g.drawPolygon(forma);
  return p;
}

} // namespace

// A null filter reads all the plans. An empty one still adds the WHERE clause, with the pattern
// %%, which matches any text that is not NULL. Without a data module the result is empty; a
// database failure leaves as ErrorBaseDatos, which ActualizaConsulta catches.
std::vector<FilaPlano> LeeFilasPlanos(const std::string *filtro, const std::string &columnaOrden,
                                      bool ascendente) {
  std::vector<FilaPlano> filas;
  if (!ModuloDatosOLEDB) return filas;
  const int indice = IndiceColumna(columnaOrden);
  std::string sql = "SELECT * FROM PLANOS";
  ConsultaBaseDatos q(ModuloDatosOLEDB->ConexionMDB);
  if (filtro) {
    sql +=
        " WHERE NombrePlano LIKE ? ESCAPE '\\' OR NombreFichPlano LIKE ? ESCAPE '\\' OR Descripcion LIKE ? "
        "ESCAPE '\\' OR Observaciones LIKE ? ESCAPE '\\'";
  }
  // A column name cannot be a bound parameter, so it is taken from the fixed table and the
  // caller's text never enters the SQL.
  sql += std::string(" ORDER BY ") +
         kColumnasPlanos[static_cast<size_t>(indice < 0 ? 0 : indice)].columnaSql +
         (ascendente ? "" : " DESC");
  q.PonSQL(sql);
  if (filtro) {
    // Parentheses matter here: with braces the string would be built from the two characters 1 and
    // %, not from one %.
    std::string patron(1, '%');
    patron.append(EscapaPatron(*filtro)).append(1, '%');
    // One parameter for each of the four question marks of the WHERE clause; the two counts must
    // change together.
    for (int i = 0; i < 4; ++i) q.AnnadeParametro(patron);
  }
  q.Abre();
  for (; !q.EsFin(); q.Siguiente()) {
    FilaPlano f;
    f.idPlano = q.Campo("IdPlano").ComoTexto();
    f.nombrePlano = q.Campo("NombrePlano").ComoTexto();
    f.descripcion = q.Campo("Descripcion").ComoTexto();
    f.observaciones = q.Campo("Observaciones").ComoTexto();
    f.nombreFichPlano = q.Campo("NombreFichPlano").ComoTexto();
    filas.push_back(std::move(f));
  }
  return filas;
}

// The grid's rows and titles: the sort column's title bold, with its triangle.
class ModeloPlanos : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  std::vector<FilaPlano> filas;
  int columnaOrden = 0;
  bool ascendente = true;

  // Replaces rows and sort mark in a single model reset, so the view never sees new rows with the
  // old title. The reset also drops the view's current row, which is why ActualizaConsulta selects
  // again afterwards.
  void Pon(std::vector<FilaPlano> nuevas, int columna, bool asc) {
    beginResetModel();
    filas = std::move(nuevas);
    columnaOrden = columna;
    ascendente = asc;
    endResetModel();
  }
  // A table has no child rows, so any valid parent reports zero; the same holds for the columns.
  int rowCount(const QModelIndex &padre) const override {
    return padre.isValid() ? 0 : static_cast<int>(filas.size());
  }
  int columnCount(const QModelIndex &padre) const override { return padre.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex &i, int papel) const override {
    if (!i.isValid() || papel != Qt::DisplayRole) return {};
    const FilaPlano &f = filas.at(static_cast<size_t>(i.row()));
    switch (i.column()) {
    case 0: return QString::fromStdString(f.nombrePlano);
    case 1: return QString::fromStdString(f.descripcion);
    case 2: return QString::fromStdString(f.observaciones);
    case 3: return QString::fromStdString(f.nombreFichPlano);
    default: return {};
    }
  }
  QVariant headerData(int seccion, Qt::Orientation o, int papel) const override {
    if (o != Qt::Horizontal || seccion < 0 || seccion >= 4) return {};
    switch (papel) {
    case Qt::DisplayRole: return Texto(kColumnasPlanos[static_cast<size_t>(seccion)].titulo);
    case Qt::FontRole: {
      QFont f = FuentePrograma();
      // A columnaOrden of -1 matches no section, because negative sections were turned away above;
      // then no title is bold and none has a triangle.
      f.setBold(seccion == columnaOrden);
      return f;
    }
    case Qt::DecorationRole:
      if (seccion == columnaOrden) return Triangulo(ascendente);
      return {};
    default: return {};
    }
  }
};

// ---------------------------------------------------------------------------------------------
// TFrameLstPlanos

TFrameLstPlanos::TFrameLstPlanos(QWidget *owner) : QWidget(owner) {
  setObjectName(QStringLiteral("frameLstPlanos"));
  setFont(FuentePrograma());
  PonFondoPanel(this);
  // The frame is the model's parent and so deletes it.
  modelo_ = new ModeloPlanos(this);
  dbgPlanos = new QTableView(this);
  dbgPlanos->setObjectName(QStringLiteral("dbgPlanos"));
  dbgPlanos->setModel(modelo_);
  dbgPlanos->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgPlanos->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgPlanos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgPlanos->verticalHeader()->hide();
  dbgPlanos->verticalHeader()->setDefaultSectionSize(dbgPlanos->fontMetrics().height() + 4);
  dbgPlanos->horizontalHeader()->setSectionsClickable(true);
  dbgPlanos->horizontalHeader()->setHighlightSections(false);
  dbgPlanos->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  {
    QPalette p = dbgPlanos->palette();
    p.setColor(QPalette::Base, QColor(238, 238, 238));
    // The selection shows also while the grid has no focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    dbgPlanos->setPalette(p);
  }
  // Two filters are needed: key presses arrive at the table itself, whereas Qt delivers wheel
  // events to its viewport. eventFilter tells them apart by the object.
  dbgPlanos->installEventFilter(this);
  dbgPlanos->viewport()->installEventFilter(this);

  gbMostrar = new QGroupBox(this);
  gbMostrar->setObjectName(QStringLiteral("gbMostrar"));
  rbTodos = new QRadioButton(gbMostrar);
  rbTodos->setObjectName(QStringLiteral("rbTodos"));
  rbTodos->setChecked(true);
  rbTexto = new QRadioButton(gbMostrar);
  rbTexto->setObjectName(QStringLiteral("rbTexto"));
  edBusqueda = new QLineEdit(gbMostrar);
  edBusqueda->setObjectName(QStringLiteral("edBusqueda"));
  edBusqueda->installEventFilter(this);
  auto *filtro = new QHBoxLayout(gbMostrar);
  filtro->setContentsMargins(6, 2, 6, 4);
  filtro->addWidget(rbTodos);
  filtro->addSpacing(8);
  filtro->addWidget(rbTexto);
  filtro->addWidget(edBusqueda, 1);

  auto boton = [this](const char *nombre) {
    auto *b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(nombre));
    // Inside a dialog a push button is auto-default, and Enter could press it instead of reaching
    // the handler meant for it.
    b->setAutoDefault(false);
    return b;
  };
  bitbtVisualizar = boton("bitbtVisualizar");
  bitbtVisualizar->setCursor(Qt::PointingHandCursor);
  {
    QFont f = bitbtVisualizar->font();
    f.setBold(true);
    f.setUnderline(true);
    bitbtVisualizar->setFont(f);
  }
  bitbtNuevo = boton("bitbtNuevo");
  bitbtModificar = boton("bitbtModificar");
  bitbtDuplicar = boton("bitbtDuplicar");
  bitbtEliminar = boton("bitbtEliminar");

  botones_ = new QGridLayout;
  botones_->setSpacing(4);
  // Walks all five buttons, so it has to come after the last of them is created.
  ColocaBotones(false);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(2, 2, 2, 2);
  todo->setSpacing(3);
  todo->addWidget(gbMostrar);
  todo->addWidget(dbgPlanos, 1);
  todo->addLayout(botones_);

  // Wires a button so that its command passes through Ejecuta, which lets the host wrap it. The
  // filter, sort and row click handlers below are connected without that step.
  auto conecta = [this](QPushButton *b, void (TFrameLstPlanos::*manejador)()) {
    connect(b, &QPushButton::clicked, this, ManejadorProtegido(this, [this, manejador] {
              Ejecuta([this, manejador] { (this->*manejador)(); });
            }));
  };
  conecta(bitbtVisualizar, &TFrameLstPlanos::bitbtVisualizarClick);
  conecta(bitbtNuevo, &TFrameLstPlanos::bitbtNuevoClick);
  conecta(bitbtModificar, &TFrameLstPlanos::bitbtModificarClick);
  conecta(bitbtDuplicar, &TFrameLstPlanos::bitbtDuplicarClick);
  conecta(bitbtEliminar, &TFrameLstPlanos::bitbtEliminarClick);
  // Uses clicked, not toggled: setChecked from code emits no clicked, so edBusquedaKeyPress can
  // check the other button and run the query once.
  connect(rbTodos, &QRadioButton::clicked, this, ManejadorProtegido(this, [this] { rbTodosClick(); }));
  connect(rbTexto, &QRadioButton::clicked, this, ManejadorProtegido(this, [this] { rbTextoClick(); }));
  connect(dbgPlanos->horizontalHeader(), &QHeaderView::sectionClicked, this,
          ManejadorProtegido(this, [this](int c) { dbgPlanosTitleClick(c); }));
  connect(dbgPlanos, &QTableView::doubleClicked, this,
          ManejadorProtegido(this, [this] { dbgPlanosDblClick(); }));
  // Optional hook for the host; an unset one is skipped.
  connect(dbgPlanos, &QTableView::clicked, this, ManejadorProtegido(this, [this](const QModelIndex &i) {
            if (pulsaFila) pulsaFila(i.row());
          }));
  // Comes last because it writes to the widgets and sizes the columns created above.
  TraduceTextos();
}

// The progress window may have the main window as parent, in which case it would outlive the frame
// if it were not deleted here. Deleting a null pointer does nothing.
TFrameLstPlanos::~TFrameLstPlanos() { delete progreso_; }

void TFrameLstPlanos::TraduceTextos() {
  gbMostrar->setTitle(Texto(817));
  rbTodos->setText(Texto(818));
  bitbtVisualizar->setText(Texto(819));
  bitbtVisualizar->setToolTip(Texto(820));
  bitbtNuevo->setText(Texto(821));
  bitbtNuevo->setToolTip(Texto(822));
  bitbtModificar->setText(Texto(823));
  bitbtModificar->setToolTip(Texto(824));
  bitbtDuplicar->setText(Texto(825));
  bitbtDuplicar->setToolTip(Texto(826));
  bitbtEliminar->setText(Texto(827));
  bitbtEliminar->setToolTip(Texto(828));
  // The titles are not stored: headerData looks them up on each request, so the view just has to
  // be told that sections 0 to 3 changed.
  Q_EMIT modelo_->headerDataChanged(Qt::Horizontal, 0, 3);
  GridAjustaAnchuraColumnas();
}

// Single entry for the button commands and the grid's double click. With envuelveComando set, the
// command is handed over as a function and the host decides how it runs; otherwise it runs at
// once.
void TFrameLstPlanos::Ejecuta(const std::function<void()> &comando) {
  if (envuelveComando)
    envuelveComando(comando);
  else
    comando();
}

// Reads the rows with the current filter and order, then restores the selection and the widths.
// The selection must follow Pon, whose reset clears it. It leaves idSeleccionado_ untouched, so
// callers set that id first to choose the row they want to land on.
void TFrameLstPlanos::ActualizaConsulta() {
  std::vector<FilaPlano> filas;
  try {
    filas = LeeFilasPlanos(hayFiltro_ ? &filtro_ : nullptr, columnaOrden_, ascendente_);
  } catch (const ErrorBaseDatos &) {
    // A database that cannot be read (none open yet, or a damaged file) lists no plan; the
    // operations that write report their own failures.
    filas.clear();
  }
  modelo_->Pon(std::move(filas), IndiceColumna(columnaOrden_), ascendente_);
  VaAIdSeleccionado();
  GridAjustaAnchuraColumnas();
}

// Selects the row whose id is idSeleccionado_. When that plan is not listed, perhaps filtered out
// or deleted, the first row is taken if nothing is current. The remembered id is kept even then,
// so a later read that lists the plan again returns to it.
void TFrameLstPlanos::VaAIdSeleccionado() {
  if (idSeleccionado_.empty()) {
    if (FilaActual() < 0 && NumFilas() > 0) PonFilaActual(0);
    return;
  }
  for (size_t i = 0; i < modelo_->filas.size(); ++i) {
    if (ComparaSinCaso(modelo_->filas[i].idPlano, idSeleccionado_) == 0) {
      PonFilaActual(static_cast<int>(i));
      return;
    }
  }
  if (FilaActual() < 0 && NumFilas() > 0) PonFilaActual(0);
}

void TFrameLstPlanos::SeleccionaPlanoActual() {
  // The rows are read again: another list or a dialog may have changed the plans meanwhile.
  const std::string actual = ObtenPlanoActual()->identificador;
  // With no current plan the identifier is empty and the earlier choice is kept.
  if (!actual.empty()) idSeleccionado_ = actual;
  ActualizaConsulta();
}

int TFrameLstPlanos::NumFilas() const { return static_cast<int>(modelo_->filas.size()); }

// The row with the view's current index, or -1 when there is none; Fila turns that -1 into a null
// pointer.
int TFrameLstPlanos::FilaActual() const {
  const QModelIndex i = dbgPlanos->currentIndex();
  return i.isValid() ? i.row() : -1;
}

// The pointer leads into the model's own vector and dies with the next ActualizaConsulta. Callers
// that go on to reread the list must copy what they need first.
const FilaPlano *TFrameLstPlanos::Fila(int fila) const {
  if (fila < 0 || fila >= NumFilas()) return nullptr;
  return &modelo_->filas[static_cast<size_t>(fila)];
}

// Ignores a row out of range. The current index is what FilaActual reads; selectRow makes the
// highlight agree with it.
void TFrameLstPlanos::PonFilaActual(int fila) {
  if (fila < 0 || fila >= NumFilas()) return;
  dbgPlanos->setCurrentIndex(modelo_->index(fila, 0));
  dbgPlanos->selectRow(fila);
}

// Also remembers the id for the next reread, and some callers use it for that effect alone. With
// no current row it returns an empty text but leaves the remembered id as it was.
std::string TFrameLstPlanos::ObtenIdPlanoSeleccionado() {
  const FilaPlano *f = Fila(FilaActual());
  if (f) idSeleccionado_ = f->idPlano;
  return f ? f->idPlano : std::string();
}

// Unlike the id above, the remembered name is emptied when there is no current row.
std::string TFrameLstPlanos::ObtenNombrePlanoSeleccionado() {
  const FilaPlano *f = Fila(FilaActual());
  nombreSeleccionado_ = f ? f->nombrePlano : std::string();
  return nombreSeleccionado_;
}

std::string TFrameLstPlanos::ObtenFichPlanoSeleccionado() const {
  const FilaPlano *f = Fila(FilaActual());
  return f ? f->nombreFichPlano : std::string();
}

// Moves by n rows and stops at the ends: with 5 rows, row 4 plus 1 stays at 4. With no current row
// it counts from 0, so n = 1 goes to row 1.
void TFrameLstPlanos::GridMueveRegistro(int n) {
  if (n == 0 || NumFilas() == 0) return;
  const int actual = std::max(0, FilaActual());
  PonFilaActual(std::clamp(actual + n, 0, NumFilas() - 1));
}

void TFrameLstPlanos::GridAjustaAnchuraColumnas() {
  int visibles = 0;
  for (int c = 0; c < 4; ++c)
    if (!dbgPlanos->isColumnHidden(c)) ++visibles;
  if (visibles == 0) return;
  // Shares the width equally among the visible columns after setting 40 pixels aside. A grid 520
  // wide gives 120 to each of four columns, or 240 to each of two in the narrow form.
  const int ancho = (dbgPlanos->width() - 40) / visibles;
  // A grid of 40 pixels or less, as before it is laid out, keeps the widths it has.
  if (ancho <= 0) return;
  for (int c = 0; c < 4; ++c)
    if (!dbgPlanos->isColumnHidden(c)) dbgPlanos->setColumnWidth(c, ancho);
}

// Takes the buttons out of the grid before placing them, so it serves both for the first layout
// and for a later change of form.
void TFrameLstPlanos::ColocaBotones(bool estrecho) {
  for (QPushButton *b : {bitbtVisualizar, bitbtNuevo, bitbtModificar, bitbtDuplicar, bitbtEliminar})
    botones_->removeWidget(b);
  if (estrecho) {
    // A narrow host: "Visualizar" on a line of its own above the other commands.
    botones_->addWidget(bitbtVisualizar, 0, 0, 1, 4, Qt::AlignLeft);
    int columna = 0;
    for (QPushButton *b : {bitbtNuevo, bitbtModificar, bitbtDuplicar, bitbtEliminar})
      botones_->addWidget(b, 1, columna++);
    botones_->setColumnStretch(5, 0);
  } else {
    botones_->addWidget(bitbtVisualizar, 0, 0);
    // Column 1 stays empty and takes the spare width, which pushes the other four commands, in
    // columns 2 to 5, to the right.
    botones_->setColumnStretch(1, 1);
    int columna = 2;
    for (QPushButton *b : {bitbtNuevo, bitbtModificar, bitbtDuplicar, bitbtEliminar})
      botones_->addWidget(b, 0, columna++);
  }
}

// Hides the description and the remarks, leaving the plan name and file name, then puts the
// buttons on two lines. The widths come last because they depend on which columns are visible.
void TFrameLstPlanos::PonFormaEstrecha() {
  dbgPlanos->setColumnHidden(1, true);
  dbgPlanos->setColumnHidden(2, true);
  ColocaBotones(true);
  GridAjustaAnchuraColumnas();
}

void TFrameLstPlanos::resizeEvent(QResizeEvent *evento) {
  QWidget::resizeEvent(evento);
  GridAjustaAnchuraColumnas();
}

// Catches keys and wheel before the widgets do. The host's teclaGrid and ruedaGrid replace the
// frame's own handling when set. Returning true ends the event here; anything else goes on to the
// widget as usual.
bool TFrameLstPlanos::eventFilter(QObject *objeto, QEvent *evento) {
  bool tratado = false;
  if (objeto == dbgPlanos && evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    (void)ProtegeManejador(this, [&] {
      if (teclaGrid)
        teclaGrid(tecla);
      else
        dbgPlanosKeyDown(tecla);
    });
    // Decided by the key and not by the handler's result. The arrows must stop here, or the table
    // would move a second row by itself.
    tratado =
        tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Up || tecla == Qt::Key_Down;
  } else if (objeto == dbgPlanos->viewport() && evento->type() == QEvent::Wheel) {
    const int delta = static_cast<QWheelEvent *>(evento)->angleDelta().y();
    (void)ProtegeManejador(this, [&] {
      if (ruedaGrid)
        ruedaGrid(delta);
      else
        dbgPlanosRuedaRaton(delta);
    });
    // Consumed so that the grid does not scroll in addition to moving the current row.
    tratado = true;
  } else if (objeto == edBusqueda && evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent *>(evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      (void)ProtegeManejador(this, [&] { edBusquedaKeyPress(tecla); });
      // Left to go on, Enter would climb to the dialog holding the frame, whose keyPressEvent
      // accepts the choice instead of searching.
      tratado = true;
    }
  }
  return tratado || QWidget::eventFilter(objeto, evento);
}

// Drops the filter but leaves the text in the search box, ready for rbTexto.
void TFrameLstPlanos::rbTodosClick() {
  hayFiltro_ = false;
  filtro_.clear();
  ActualizaConsulta();
}

// Copies the search text at this moment. Typing alone does not query again; another click or Enter
// does, and rereads made meanwhile keep the copied text.
void TFrameLstPlanos::rbTextoClick() {
  hayFiltro_ = true;
  filtro_ = edBusqueda->text().toStdString();
  ActualizaConsulta();
}

void TFrameLstPlanos::edBusquedaKeyPress(int tecla) {
  if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return;
  // Checking the button from code emits no clicked, so its handler is called by hand.
  rbTexto->setChecked(true);
  rbTextoClick();
}

// A new column starts ascending, the same one reverses. From nombrePlano ascending, a click on
// column 0 gives descending, and one on column 1 then gives descripcion ascending.
void TFrameLstPlanos::dbgPlanosTitleClick(int columna) {
  if (columna < 0 || columna >= 4) return;
  const std::string campo = kColumnasPlanos[static_cast<size_t>(columna)].campo;
  if (ComparaSinCaso(campo, columnaOrden_) != 0) {
    columnaOrden_ = campo;
    ascendente_ = true;
  } else {
    ascendente_ = !ascendente_;
  }
  ObtenIdPlanoSeleccionado(); // the row to come back to
  ActualizaConsulta();
}

void TFrameLstPlanos::dbgPlanosDblClick() {
  Ejecuta([this] { bitbtVisualizarClick(); });
}

// The frame's default keys, used when no teclaGrid is set; the dialog's own hook also calls it for
// the keys it does not take over.
bool TFrameLstPlanos::dbgPlanosKeyDown(int tecla) {
  switch (tecla) {
  case Qt::Key_Return:
  case Qt::Key_Enter: bitbtVisualizarClick(); return true;
  case Qt::Key_Up: GridMueveRegistro(-1); return true;
  case Qt::Key_Down: GridMueveRegistro(1); return true;
  default: return false;
  }
}

// One row per wheel event whatever its size: a delta of 120 moves one row up, -120 one row down.
void TFrameLstPlanos::dbgPlanosRuedaRaton(int delta) { GridMueveRegistro(delta > 0 ? -1 : 1); }

// ---- Commands

void TFrameLstPlanos::bitbtVisualizarClick() {
  if (!ModuloDatosOLEDB) return;
  // An empty list offers to create a plan first. The creation may already have opened it, in which
  // case the id comparison below finds it current and skips the load.
  if (NumFilas() == 0) {
    if (MuestraCajaMensaje(this, TextoCadena(1184), TextoCadena(8), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    bitbtNuevoClick();
    // A creation that was cancelled leaves nothing to open.
    if (NumFilas() == 0) return;
  }
  const FilaPlano *fila = Fila(FilaActual());
  if (!fila) return;
  // A copy, because the pointer leads into the model's rows and a reread during the command would
  // replace them.
  const FilaPlano elegida = *fila;
  idSeleccionado_ = elegida.idPlano;
  TFormTrabajo *trabajo = AreaTrabajoPrincipal();

  Plano *actual = ObtenPlanoActual();
  // Saving, loading and choosing the mode apply just to a change of plan. Choosing the plan
  // already current goes straight to bringing it into view, without saving or reloading it.
  if (ComparaSinCaso(elegida.idPlano, actual->identificador) != 0) {
    delete progreso_;
    progreso_ = new TFormBarraProgeso(VentanaPrincipal() ? VentanaPrincipal() : this);
    progreso_->ProgressBar1->setRange(0, 3);
    progreso_->ProgressBar1->setValue(0);
    progreso_->PonPaso(1);
    progreso_->Label1->setText(
        QString::fromStdString(FormateaC(TextoCadena(513), elegida.nombrePlano.c_str())));
    CentraVentana(progreso_, this);
    progreso_->show();
    progreso_->StepIt();
    progreso_->Pinta();
    // Closes the progress window before a message is shown. The pointer must be nulled, since the
    // end of this method and the destructor delete it again.
    auto cierraProgreso = [this] {
      delete progreso_;
      progreso_ = nullptr;
    };
    // Unsaved changes are written before the current plan is replaced. If that fails the command
    // stops here, with the load not attempted.
    if (actual->modificado && GuardaPlanoActual() != GUARDA_PLANO_ACTUAL_OK) {
      cierraProgreso();
      AvisoPlanos(this, TextoFalloGuardaPlanoActual(), 21);
      ActualizaGridsPrincipal();
      return;
    }
    progreso_->StepIt();
    progreso_->Pinta();
    // A failed load does not return: the selection goes to whichever plan is current now, and the
    // windows below are still refreshed to match it.
    if (CambiaPlanoActual(elegida.nombreFichPlano.c_str()) != CAMBIA_PLANO_OK) {
      cierraProgreso();
      AvisoPlanos(this, elegida.nombrePlano, 86);
      idSeleccionado_ = ObtenPlanoActual()->identificador;
    } else if (trabajo) {
      Plano *plano = ObtenPlanoActual();
      const bool hayArea = ObtenRecintoTipo(plano->recintos, RECINTO_AREA, 1) != nullptr ||
                           ObtenRecintoTipo(plano->recintos, RECINTO_PEANA, 1) != nullptr;
      const bool hayProductos = plano->productos && ListaObtenNumElementos(plano->productos) > 0;
      // Keeps the working mode if the new plan has what it needs, else falls back. From mode 3, a
      // plan with neither an area nor a RECINTO_PEANA goes to plan mode, one that has either but
      // no products goes to products mode, and one with both stays in results. From mode 2 just
      // the first test counts; other modes go to plan mode.
      switch (trabajo->ObtenModo()) {
      case 2:
        if (hayArea)
          trabajo->ActivaModoProductos();
        else
          trabajo->ActivaModoPlano();
        break;
      case 3:
        if (!hayArea)
          trabajo->ActivaModoPlano();
        else if (!hayProductos)
          trabajo->ActivaModoProductos();
        else
          trabajo->ActivaModoResultados();
        break;
      default: trabajo->ActivaModoPlano(); break;
      }
      trabajo->BorraBarraEstado();
    }
  }
  if (VentanaPrincipal()) {
    // With tab 1 already in front no tab change will occur, so the active window and palette are
    // refreshed by hand.
    if (PestanaActivaPrincipal() == 1) {
      if (trabajo) {
        if (TFormVenEdicion *v = trabajo->ObtenVentanaActiva()) v->ActualizaVista();
        if (TFormPaletaControl *p = trabajo->ObtenPaletaActiva()) p->Actualiza();
      }
    } else {
      (void)CambiaPestanaPrincipal(1); // a refused change keeps the PROYECTO tab, as the user sees
    }
    ActualizaGridsPrincipal();
  }
  delete progreso_;
  progreso_ = nullptr;
}

// Shared by create, modify and duplicate, which differ in the mode passed to the dialog. Modify
// and duplicate need a current row and pass its id; create passes an empty id.
void TFrameLstPlanos::EditaPlano(int modo) {
  if (!ModuloDatosOLEDB) return;
  if (modo != kModoInfoPlanoCrea) {
    if (!Fila(FilaActual())) {
      AvisoPlanos(this, TextoCadena(862), 8);
      return;
    }
    ObtenIdPlanoSeleccionado();
  } else {
    idSeleccionado_.clear();
  }
  // Held by a unique_ptr so that it goes when the method ends and does not wait for its parent,
  // the frame.
  auto dialogo = std::make_unique<TFormInfoPlano>(this, static_cast<uint8_t>(modo), idSeleccionado_);
  CentraVentana(dialogo.get(), this);
  // Any result but 1 is a cancel, and the lists are not reread.
  if (dialogo->exec() != 1) return;
  const std::string id = dialogo->ObtenIdPlano();
  const bool enPlanos = VentanaPrincipal() && PestanaActivaPrincipal() == 1;
  if (modo == kModoInfoPlanoModifica && enPlanos) {
    if (TFormTrabajo *t = AreaTrabajoPrincipal()) {
      const Plano *p = ObtenPlanoActual();
      const std::string &proyecto = ObtenProyecto()->nombre;
      // Gives "project : plan", or "project : " with nothing after it while no plan is loaded.
      t->PonNombrePlano(p->cargado ? FormateaC("%s : %s", proyecto.c_str(), p->nombre.c_str())
                                   : FormateaC("%s : ", proyecto.c_str()));
    }
    dbgPlanos->setFocus();
  }
  ActualizaGridsPrincipal();
  // The id must be in place before the reread, which then makes the created, duplicated or
  // modified plan the current row. The opening below works on that row.
  idSeleccionado_ = id;
  ActualizaConsulta();
  // On tab 1 a created or duplicated plan is opened at once; a modified one is not, and from the
  // other tab nothing is opened.
  if (modo != kModoInfoPlanoModifica && enPlanos) {
    bitbtVisualizarClick();
    dbgPlanos->setFocus();
  }
}

void TFrameLstPlanos::bitbtNuevoClick() { EditaPlano(kModoInfoPlanoCrea); }
void TFrameLstPlanos::bitbtModificarClick() { EditaPlano(kModoInfoPlanoModifica); }
void TFrameLstPlanos::bitbtDuplicarClick() { EditaPlano(kModoInfoPlanoDuplica); }

void TFrameLstPlanos::bitbtEliminarClick() {
  if (!ModuloDatosOLEDB) return;
  if (!Fila(FilaActual())) {
    AvisoPlanos(this, TextoCadena(862), 8);
    return;
  }
  // Id and name are taken as copies, so they remain valid through the question, the delete and the
  // rereads.
  const std::string id = ObtenIdPlanoSeleccionado();
  const std::string nombre = ObtenNombrePlanoSeleccionado();
  if (MuestraCajaMensaje(this, FormateaC(TextoCadena(306), nombre.c_str()), TextoCadena(8),
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  EnviaCierraBaseExportacion();
  const int r = BorraPlanoProyecto(id.c_str());
  // A plan file that stayed (held open elsewhere) is 829; a failure of the rows or of the plan
  // shown instead is 89.
  if (r > 0)
    AvisoPlanos(this, TextoCadena(829), 8);
  else if (r != BORRA_PLANO_OK)
    AvisoPlanos(this, TextoCadena(89), 8);
  // The 0 and the 1 are a pair around the message: an early return added between them would leave
  // the setting at 0.
  PonAtiendeMensajesCatalogo(0);
  EnviaReleeCatalogo();
  PonAtiendeMensajesCatalogo(1);
  // The lists are reread whatever the outcome, because a delete that reported a failure may still
  // have removed the rows.
  ActualizaGridsPrincipal();
  ActualizaConsulta();
}

// ---------------------------------------------------------------------------------------------
// TFormLstPlanos

TFormLstPlanos::TFormLstPlanos(QWidget *owner) : QDialog(owner) {
  FormLstPlanos = this;
  setObjectName(QStringLiteral("FormLstPlanos"));
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  lbExplicacion = new QLabel(this);
  lbExplicacion->setWordWrap(true);
  FrameLstPlanos1 = new TFrameLstPlanos(this);
  // This dialog just picks a plan, so the frame's commands are hidden, not removed; the frame goes
  // on using them in its layout and texts.
  for (QWidget *w : std::initializer_list<QWidget *>{
           FrameLstPlanos1->bitbtVisualizar, FrameLstPlanos1->bitbtNuevo, FrameLstPlanos1->bitbtModificar,
           FrameLstPlanos1->bitbtDuplicar, FrameLstPlanos1->bitbtEliminar})
    w->hide();
  // Enter and Escape in the grid act on the dialog, once; other keys move the grid.
  FrameLstPlanos1->teclaGrid = [this](int tecla) {
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
      bitbtAceptarClick();
    else if (tecla == Qt::Key_Escape)
      done(2);
    else
      FrameLstPlanos1->dbgPlanosKeyDown(tecla);
  };
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  QHBoxLayout *botones = CreaFilaBotones({bitbtAceptar, bitbtCancelar});
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(lbExplicacion);
  todo->addWidget(FrameLstPlanos1, 1);
  todo->addLayout(botones);
  resize(520, 330);
  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { done(2); }));
  // The receiver here is the dialog, so the disconnect that follows, which names the frame as
  // receiver, leaves this connection standing.
  connect(FrameLstPlanos1->dbgPlanos, &QTableView::doubleClicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  // The frame's own double click would open the plan: the dialog's accept replaces it.
  disconnect(FrameLstPlanos1->dbgPlanos, &QTableView::doubleClicked, FrameLstPlanos1, nullptr);
  TraduceTextos();
}

TFormLstPlanos::~TFormLstPlanos() {
  // A dialog constructed later may have taken the pointer over; then it is left alone.
  if (FormLstPlanos == this) FormLstPlanos = nullptr;
}

void TFormLstPlanos::TraduceTextos() {
  setWindowTitle(Texto(1262));
  lbExplicacion->setText(Texto(1263));
  FrameLstPlanos1->TraduceTextos();
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

// The rows are read when the dialog is shown, not when it is constructed, so they reflect the
// database at that moment and the current plan starts out selected.
void TFormLstPlanos::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  (void)ProtegeManejador(this, [this] {
    FrameLstPlanos1->ActualizaConsulta();
    FrameLstPlanos1->SeleccionaPlanoActual();
    TraduceTextos();
  });
}

// Escape closes with 2, as the cancel button does; QDialog's own handling would close with 0.
void TFormLstPlanos::keyPressEvent(QKeyEvent *evento) {
  switch (evento->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter: (void)ProtegeManejador(this, [this] { bitbtAceptarClick(); }); break;
  case Qt::Key_Escape: done(2); break;
  default: QDialog::keyPressEvent(evento); break;
  }
}

// Accepts the current row if its plan loads and has an area or a RECINTO_PEANA; otherwise it
// explains why and stays open. The chosen id and name are stored before those checks, so they
// count as a choice only when the dialog ends with 1.
void TFormLstPlanos::bitbtAceptarClick() {
  const FilaPlano *fila = FrameLstPlanos1->Fila(FrameLstPlanos1->FilaActual());
  if (!fila) return;
  idPlano_ = fila->idPlano;
  nombrePlano_ = fila->nombrePlano;
  // The check loads the file into a separate plan, not the current one; LiberaPlano runs on every
  // way out, including the early returns.
  std::unique_ptr<Plano, void (*)(Plano *)> plano(CreaPlano(), LiberaPlano);
  if (!plano) return;
  const int r = CargaPlano(plano.get(), fs::path(ObtenDirTrabajo()) / fila->nombreFichPlano);
  // CARGA_PLANO_VERSION_NUEVA passes as well as the plain success; any other result rejects the
  // plan.
  if (r != CARGA_PLANO_OK && r != CARGA_PLANO_VERSION_NUEVA) {
    MuestraCajaMensaje(this, FormateaC(TextoCadena(1265), fila->nombrePlano.c_str()), TextoCadena(21),
                       MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!ObtenRecintoTipo(plano->recintos, RECINTO_AREA, 1) &&
      !ObtenRecintoTipo(plano->recintos, RECINTO_PEANA, 1)) {
    MuestraCajaMensaje(this, TextoCadena(1264), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  done(1);
}
