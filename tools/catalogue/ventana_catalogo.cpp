/*
 * Draws the sample catalogue's window: a searchable product table beside a data sheet with a polar
 * light curve, a pictogram and the product's data. PonProductos fills the source model from
 * productos_, and a proxy filters it for the table; each row carries its product's index, which
 * leads from any visible row back to the vector. A change of search, selection or product list
 * ends in MuestraActual, which redraws the sheet for the current row. AnadeElegidos passes the
 * selected products to the exchange database and reports the outcome in the status line. The free
 * functions hold the drawing and the texts and need no window.
 */
#include "ventana_catalogo.h"

#include "calculation/fotometria.h"
#include "intercambio_catalogo.h"
#include "platform/formato.h"
#include "platform/mapa_bits.h"
#include "platform/tipos_dibujo.h"
#include "rtf/imagen_wmf.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace {

enum Columna {
  COL_REFERENCIA,
  COL_DESCRIPCION,
  COL_TIPO,
  COL_FLUJO,
  COL_PRECIO,
  NUM_COLUMNAS
};
// Role under which the first cell of each row keeps the product's index in productos_. Row numbers
// in the table are the proxy's and shift with the search; this index does not.
constexpr int kRolIndice = Qt::UserRole + 1;

QString Q(const std::string &texto) { return QString::fromStdString(texto); }

QString Categoria(const std::string &categoria, bool ingles) {
  if (categoria == "EVAC") return ingles ? "Evacuation" : "Evacuación";
  if (categoria == "FIRE") return ingles ? "Fire equipment" : "Incendios";
  if (categoria == "INFOR") return ingles ? "Information" : "Información";
  // A category without a translation is shown as it was written in the product file.
  return Q(categoria);
}

// Any kind not tested here, "INT" included, reads as internally lit.
QString Iluminacion(const std::string &iluminacion, bool ingles) {
  if (iluminacion == "EXT") return ingles ? "externally lit" : "iluminación exterior";
  if (iluminacion == "FOT") return ingles ? "photoluminescent" : "fotoluminiscente";
  if (iluminacion == "EXTPROPIA") return ingles ? "lit by its own lamp" : "iluminación propia exterior";
  return ingles ? "internally lit" : "iluminado";
}

QString Lumenes(double lumenes) { return Q(FormateaC("%.0lf lm", lumenes)); }

} // namespace

QImage CurvaFotometriaMuestra(const fs::path &fichero, int ancho, int alto, double finura) {
  QImage imagen(static_cast<int>(std::lround(ancho * finura)), static_cast<int>(std::lround(alto * finura)),
                QImage::Format_RGB32);
  imagen.setDevicePixelRatio(finura);
  imagen.fill(Qt::white);
  Fotometria *f = AbreFotometria(fichero);
  if (!f) return {};
  constexpr int kPasos = 36; // 2.5 degrees
  std::vector<double> planos[4];
  // The order matters: planes 0 and 1 are the right and left halves of the C0-C180 curve, planes 2
  // and 3 those of C90-C270, with -90 standing for C270.
  const double azimuts[4] = {0.0, 180.0, 90.0, -90.0};
  double maximo = 0.0;
  for (int k = 0; k < 4; k++)
    for (int i = 0; i <= kPasos; i++) {
      // Each half plane gets 37 samples, from straight down (0 degrees) to the horizontal (90).
      // Negative intensities are raised to 0 so that no point crosses to the other side of the
      // centre.
      const double v = std::max(0.0, ObtenIntensidadLuminosa(f, 90.0 * i / kPasos, azimuts[k]));
      planos[k].push_back(v);
      maximo = std::max(maximo, v);
    }
  // Closed before the test on the maximum, so that the early return releases the photometry too.
  CierraFotometria(f);
  // The logarithm below needs a maximum above zero.
  if (maximo <= 0.0) return {};
  // The outer ring takes the maximum rounded up to one significant digit: for 340, paso is 100 and
  // escala 400; for 1200, paso is 1000 and escala 2000. The curve therefore stays within the outer
  // ring.
  const double paso = std::pow(10.0, std::floor(std::log10(maximo)));
  const double escala = std::ceil(maximo / paso) * paso;

  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  const double cx = ancho / 2.0, cy = 16.0;
  // The radius leaves 14 units free at each side and 30 below for the legend. A picture of 300 x
  // 200 gives min(136, 154), that is 136.
  const double radio = std::min(ancho / 2.0 - 14.0, alto - cy - 30.0);
  p.setPen(QPen(QColor(200, 200, 200), 1));
  for (int anillo = 1; anillo <= 4; anillo++) {
    const double r = radio * anillo / 4.0;
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right, so starting
    // at 180 and sweeping 180 draws the lower half of each ring.
    p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), 180 * 16, 180 * 16);
  }
  for (int grados = 0; grados <= 180; grados += 30) {
    const double a = grados * M_PI / 180.0;
    // The y axis grows downwards, so 0 degrees points right, 90 straight down and 180 left.
    p.drawLine(QPointF(cx, cy), QPointF(cx + radio * std::cos(a), cy + radio * std::sin(a)));
  }
  // Draws two opposite half planes as one line: from the horizontal on the left down to the
  // vertical, then up to the horizontal on the right. That is why the left samples are walked
  // backwards.
  auto curva = [&](const std::vector<double> &derecha, const std::vector<double> &izquierda) {
    QPainterPath camino;
    for (int i = kPasos; i >= 0; i--) {
      // Here t is the angle from straight down and r the intensity in proportion to escala: with
      // escala 400, a value of 200 lands on the second of the four rings.
      const double t = M_PI / 2 * i / kPasos, r = radio * izquierda[i] / escala;
      const QPointF q(cx - r * std::sin(t), cy + r * std::cos(t));
      if (i == kPasos)
        camino.moveTo(q);
      else
        camino.lineTo(q);
    }
    for (int i = 0; i <= kPasos; i++) {
      const double t = M_PI / 2 * i / kPasos, r = radio * derecha[i] / escala;
      camino.lineTo(QPointF(cx + r * std::sin(t), cy + r * std::cos(t)));
    }
    p.drawPath(camino);
  };
  p.setPen(QPen(QColor(0, 80, 170), 2));
  curva(planos[0], planos[1]);
  p.setPen(QPen(QColor(200, 40, 40), 1.5, Qt::DashLine));
  curva(planos[2], planos[3]);

  // The values of the outer and the middle ring, just under the lamp's plane where each ring meets
  // it (the outer one on the right, kept within the picture, the middle one on the left, so that
  // they stay apart however small the rings), over a white ground: the curve passes under them,
  // never over.
  QFont letra = p.font();
  letra.setPointSizeF(7.5);
  p.setFont(letra);
  // Measured for the image rather than the screen, so that the widths match the text as it is
  // painted here.
  const QFontMetricsF medidas(letra, &imagen);
  for (const auto &[x, texto] : {std::pair{cx + radio, Q(FormateaC("%.0lf cd/klm", escala))},
                                 std::pair{cx - radio / 2, Q(FormateaC("%.0lf", escala / 2))}}) {
    const double largo = medidas.horizontalAdvance(texto);
    // Centres the label on x and keeps it 2 units inside the picture. The inner max stops the
    // upper bound from falling below the lower one when the text is wider than the picture, which
    // std::clamp does not allow.
    const double izquierda = std::clamp(x - largo / 2, 2.0, std::max(2.0, ancho - 2.0 - largo));
    const QRectF caja(izquierda, cy + 2, largo, medidas.height());
    p.fillRect(caja.adjusted(-1, 0, 1, 0), Qt::white);
    p.setPen(QColor(110, 110, 110));
    p.drawText(caja, Qt::AlignRight | Qt::AlignVCenter, texto);
  }

  // The legend: a stroke in each curve's own pen with its name beside it, the second pair starting
  // just right of the centre. Its texts keep the small font set for the ring values.
  const double y = alto - 6.0, x2 = ancho / 2.0 + 6;
  p.setPen(QPen(QColor(0, 80, 170), 2));
  p.drawLine(QPointF(8, y - 4), QPointF(28, y - 4));
  p.setPen(QPen(QColor(200, 40, 40), 1.5, Qt::DashLine));
  p.drawLine(QPointF(x2, y - 4), QPointF(x2 + 20, y - 4));
  p.setPen(Qt::black);
  p.drawText(QPointF(32, y), "C0-C180");
  p.drawText(QPointF(x2 + 24, y), "C90-C270");
  return imagen;
}

// Here ancho and alto are pixels, unlike in the curve. Returns a null image when the file cannot
// be loaded.
QImage PictogramaMuestra(const fs::path &fichero, int ancho, int alto) {
  ImagenWMF *imagen = CargaImagenWMFFichero(fichero);
  if (!imagen) return {};
  MapaBits mapa(ancho, alto);
  // The drawing goes over a white ground, so whatever the picture leaves unpainted matches the
  // sheet.
  mapa.Rellena(0x00FFFFFF);
  const RECT caja{0, 0, ancho, alto};
  (void)DibujaImagenWMF(imagen, &mapa.Contexto(), &caja, 0);
  LiberaImagenWMF(imagen);
  // This QImage only borrows the bitmap's memory, which goes away with mapa on return; copy()
  // gives the caller pixels of its own.
  const QImage copia(mapa.Fila(0), ancho, alto, mapa.BytesPorFila(), QImage::Format_RGB32);
  return copia.copy();
}

// Lays out the sheet's picture as separate pieces. The boxes are always in units of the sheet's
// side, whatever the scale; escala only changes how many pixels each picture holds. A file that is
// not given or cannot be drawn adds no piece, so the result may be empty.
std::vector<PiezaFichaMuestra> ComponeImagenFichaMuestra(const ProductoMuestra &p, const fs::path &fotometria,
                                                         const fs::path &pictograma, double escala) {
  std::vector<PiezaFichaMuestra> piezas;
  int arriba = 0;
  if (!pictograma.empty()) {
    // A product without photometry gets a pictogram half the sheet high, centred; otherwise it is
    // 90 high at the top, leaving room for the curve. The width is twice the height in both cases.
    const int alto = p.fotometria.empty() ? kLadoFichaMuestra / 2 : 90;
    const int ancho = alto * 2;
    QImage pict = PictogramaMuestra(pictograma, static_cast<int>(std::lround(ancho * escala)),
                                    static_cast<int>(std::lround(alto * escala)));
    if (!pict.isNull()) {
      piezas.push_back(
          {std::move(pict), QRect((kLadoFichaMuestra - ancho) / 2,
                                  p.fotometria.empty() ? (kLadoFichaMuestra - alto) / 2 : 6, ancho, alto)});
      // Only a pictogram that was really drawn pushes the curve down, to 90 + 10 = 100; without it
      // the curve takes the full height from 0.
      arriba = alto + 10;
    }
  }
  if (!fotometria.empty()) {
    const int ancho = kLadoFichaMuestra - 2, alto = kLadoFichaMuestra - 1 - arriba;
    QImage curva = CurvaFotometriaMuestra(fotometria, ancho, alto, escala);
    if (!curva.isNull()) piezas.push_back({std::move(curva), QRect(1, arriba, ancho, alto)});
  }
  return piezas;
}

// Builds the sheet's rows as pairs of name and value, in display order, leaving out those with
// nothing to tell. The texts are plain, so a caller that puts them into HTML must escape them; the
// price arrives already formatted, currency included.
std::vector<std::pair<QString, QString>> DatosFichaMuestra(const ProductoMuestra &p, bool ingles,
                                                           const QString &precio) {
  auto texto = [ingles](const char *es, const char *en) { return QString::fromUtf8(ingles ? en : es); };
  std::vector<std::pair<QString, QString>> filas;
  filas.emplace_back(texto("Código", "Code"), Q(p.codigo));
  filas.emplace_back(texto("Tipo", "Kind"), TipoProductoMuestra(p, ingles));
  if (p.lumenes && *p.lumenes > 0)
    filas.emplace_back(texto("Flujo en emergencia", "Emergency flux"), Lumenes(*p.lumenes));
  if (!p.categoria.empty()) {
    filas.emplace_back(texto("Categoría", "Category"), Categoria(p.categoria, ingles));
    filas.emplace_back(texto("Iluminación", "Lighting"), Iluminacion(p.iluminacion, ingles));
    filas.emplace_back(texto("Rótulo", "Sign face"), "297 x 148 mm");
  }
  if (!p.fotometria.empty()) filas.emplace_back(texto("Fotometría", "Photometry"), Q(p.fotometria));
  if (!p.pictograma.empty()) filas.emplace_back(texto("Pictograma", "Pictogram"), Q(p.pictograma));
  filas.emplace_back(texto("Precio", "Price"), precio);
  return filas;
}

QString MonedaMuestra(const std::string &catalogo) {
  // rfind from position 0 tests for a prefix. A name starting with "EUR" gives the euro sign, any
  // other its first three characters: "USD2" gives "USD". An empty name gives an empty symbol.
  return catalogo.rfind("EUR", 0) == 0 ? QStringLiteral("€") : Q(catalogo.substr(0, 3));
}

QString PrecioMuestra(double precio, const std::string &catalogo) {
  return Q(FormateaC("%.2lf ", precio)) + MonedaMuestra(catalogo);
}

// A sign category changes the name of types 0 and 1 only. A type with no name here, such as 2,
// which the file reader accepts, is shown as its number.
QString TipoProductoMuestra(const ProductoMuestra &p, bool ingles) {
  const bool rotulo = !p.categoria.empty();
  switch (p.tipo) {
  case 0:
    return rotulo ? (ingles ? "Sign luminaire" : "Luminaria con rótulo")
                  : (ingles ? "Luminaire" : "Luminaria");
  case 1: return rotulo ? (ingles ? "Sign" : "Rótulo") : (ingles ? "Place-only item" : "Solo ubicación");
  case 3: return ingles ? "Luminaire (not calculated)" : "Luminaria (sin cálculo)";
  case 4: return ingles ? "Marker light" : "Baliza";
  case 5: return ingles ? "Central supply" : "Alimentación central";
  default: return Q(std::to_string(p.tipo));
  }
}

// Joins what there is to tell: an evacuation sign of 200 lm with outside lighting reads "200 lm ·
// Evacuation, ext. lit" in English. Internal lighting adds nothing, and a product with neither
// flux nor category gets a dash.
QString FlujoOCategoriaMuestra(const ProductoMuestra &p, bool ingles) {
  QString texto;
  if (p.lumenes && *p.lumenes > 0) texto = Lumenes(*p.lumenes);
  if (!p.categoria.empty()) {
    if (!texto.isEmpty()) texto += " · ";
    texto += Categoria(p.categoria, ingles);
    if (p.iluminacion == "EXT") texto += ingles ? ", ext. lit" : ", ilum. ext.";
    if (p.iluminacion == "FOT") texto += ingles ? ", photolum." : ", fotolum.";
    if (p.iluminacion == "EXTPROPIA") texto += ingles ? ", own lamp" : ", ilum. propia";
  }
  return texto.isEmpty() ? QStringLiteral("—") : texto;
}

VentanaCatalogo::VentanaCatalogo(std::string catalogo, bool ingles, std::vector<fs::path> carpetasFotometrias,
                                 std::vector<fs::path> carpetasPictogramas)
    : QWidget(nullptr), catalogo_(std::move(catalogo)), ingles_(ingles),
      carpetasFotometrias_(std::move(carpetasFotometrias)),
      carpetasPictogramas_(std::move(carpetasPictogramas)) {
  setWindowTitle(Q(catalogo_) + " - " + Texto("Catálogo de muestra", "Sample catalogue"));

  auto *buscar = new QLabel(Texto("&Buscar:", "&Search:"), this);
  edBuscar = new QLineEdit(this);
  edBuscar->setObjectName("edBuscar");
  edBuscar->setClearButtonEnabled(true);
  edBuscar->setPlaceholderText(
      Texto("Referencia, descripción, tipo o categoría", "Reference, description, kind or category"));
  buscar->setBuddy(edBuscar);
  lbCuenta = new QLabel(this);

  modelo_ = new QStandardItemModel(0, NUM_COLUMNAS, this);
  modelo_->setHorizontalHeaderLabels({Texto("Referencia", "Reference"), Texto("Descripción", "Description"),
                                      Texto("Tipo", "Kind"), Texto("Flujo / categoría", "Flux / category"),
                                      Texto("Precio", "Price")});
  filtro_ = new QSortFilterProxyModel(this);
  filtro_->setSourceModel(modelo_);
  // Column -1 makes the search look in all the columns. It matches the texts as displayed, in the
  // window's language; a product's code has no column, so it is not searched.
  filtro_->setFilterKeyColumn(-1);
  filtro_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  tabla = new QTableView(this);
  tabla->setObjectName("tabla");
  tabla->setModel(filtro_);
  tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabla->setAlternatingRowColors(true);
  tabla->setWordWrap(false);
  tabla->verticalHeader()->hide();
  tabla->verticalHeader()->setDefaultSectionSize(tabla->fontMetrics().height() + 8);
  QHeaderView *cabecera = tabla->horizontalHeader();
  cabecera->setHighlightSections(false);
  cabecera->setSectionResizeMode(COL_DESCRIPCION, QHeaderView::Stretch);
  cabecera->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Both widgets send their keys through eventFilter first, which gives Enter and Down their
  // meaning in this window.
  tabla->installEventFilter(this);
  edBuscar->installEventFilter(this);

  auto *ficha = new QGroupBox(Texto("Ficha del producto", "Data sheet"), this);
  ficha->setFixedWidth(kLadoFichaMuestra + 24);
  lbImagen = new QLabel(ficha);
  lbImagen->setFixedSize(kLadoFichaMuestra, kLadoFichaMuestra);
  lbImagen->setAlignment(Qt::AlignCenter);
  lbImagen->setStyleSheet("QLabel { background: white; border: 1px solid rgb(200, 200, 200); }");
  lbFicha = new QLabel(ficha);
  lbFicha->setWordWrap(true);
  lbFicha->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  lbFicha->setTextFormat(Qt::RichText);
  lbFicha->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *capaFicha = new QVBoxLayout(ficha);
  capaFicha->addWidget(lbImagen);
  capaFicha->addWidget(lbFicha, 1);

  btAnadir = new QPushButton(Texto("&Añadir al proyecto", "&Add to project"), this);
  btAnadir->setObjectName("btAnadir");
  btAnadir->setAutoDefault(false);
  auto *ayuda = new QLabel(Texto("Doble clic o Intro sobre un producto lo añade al proyecto abierto.",
                                 "A double click or Enter on a product adds it to the open project."),
                           this);
  ayuda->setStyleSheet("QLabel { color: rgb(90, 90, 90); }");
  lbEstado = new QLabel(this);
  lbEstado->setObjectName("lbEstado");
  // Keeps a line's height free while there is no message, so that the first one does not shift the
  // layout.
  lbEstado->setMinimumHeight(lbEstado->fontMetrics().height() + 4);

  auto *raiz = new QVBoxLayout(this);
  auto *arriba = new QHBoxLayout;
  arriba->addWidget(buscar);
  arriba->addWidget(edBuscar, 1);
  arriba->addSpacing(12);
  arriba->addWidget(lbCuenta);
  raiz->addLayout(arriba);
  auto *centro = new QHBoxLayout;
  centro->addWidget(tabla, 1);
  centro->addWidget(ficha);
  raiz->addLayout(centro, 1);
  auto *abajo = new QHBoxLayout;
  abajo->addWidget(ayuda, 1);
  abajo->addWidget(btAnadir);
  raiz->addLayout(abajo);
  raiz->addWidget(lbEstado);

  connect(edBuscar, &QLineEdit::textChanged, this, [this] { Filtra(); });
  // Must come after setModel, which gives the table a new selection model; a connection to an
  // earlier one would not hear these changes.
  connect(tabla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { MuestraActual(); });
  // Reduces the selection to the row clicked before adding, so that a double click adds that
  // product alone even if others were selected.
  connect(tabla, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
    tabla->selectionModel()->setCurrentIndex(i,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    AnadeElegidos();
  });
  connect(btAnadir, &QPushButton::clicked, this, [this] { AnadeElegidos(); });
  // Comes after the layouts are filled, because the size depends on minimumSizeHint.
  ColocaEnPantalla();
}

QString VentanaCatalogo::Texto(const char *es, const char *en) const {
  return QString::fromUtf8(ingles_ ? en : es);
}

void VentanaCatalogo::ColocaEnPantalla() {
  QScreen *pantalla = QGuiApplication::primaryScreen();
  const QRect libre = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
  // The order decides conflicts: the preferred size grows to the minimum the widgets ask for and
  // is then cut to the free screen area, which wins. On a free area of 1920 x 1040 a window of
  // 1100 x 640 goes to offsets 410 and 200.
  const QSize tam = QSize(1100, 640).expandedTo(minimumSizeHint()).boundedTo(libre.size());
  resize(tam);
  move(libre.x() + (libre.width() - tam.width()) / 2, libre.y() + (libre.height() - tam.height()) / 2);
}

// Replaces the whole list and tries to keep the first chosen product chosen, by its reference.
// Pointers obtained earlier from Elegidos are no longer valid after this call.
void VentanaCatalogo::PonProductos(std::vector<ProductoMuestra> productos) {
  std::string actual;
  // The reference is copied now, since the pointer refers to the vector replaced next.
  if (const std::vector<const ProductoMuestra *> e = Elegidos(); !e.empty()) actual = e.front()->referencia;
  productos_ = std::move(productos);
  modelo_->setRowCount(0);
  for (size_t i = 0; i < productos_.size(); i++) {
    const ProductoMuestra &p = productos_[i];
    QList<QStandardItem *> fila;
    for (const QString &t : {Q(p.referencia), Q(p.descripcion), TipoProductoMuestra(p, ingles_),
                             FlujoOCategoriaMuestra(p, ingles_), PrecioMuestra(p.precio, catalogo_)}) {
      fila.append(new QStandardItem(t));
      fila.back()->setToolTip(t);
    }
    // Rows are appended in vector order, so row i of the source model is productos_[i];
    // MuestraFicha relies on this when it turns an index into a row.
    fila[COL_REFERENCIA]->setData(static_cast<int>(i), kRolIndice);
    fila[COL_PRECIO]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrita = fila[COL_REFERENCIA]->font();
    negrita.setBold(true);
    fila[COL_REFERENCIA]->setFont(negrita);
    modelo_->appendRow(fila);
  }
  // The short columns fit their texts up to a width that leaves the description most of the
  // table; a text cut there shows whole in its tip and in the data sheet.
  const int letra = tabla->fontMetrics().averageCharWidth();
  const std::pair<int, int> maximos[] = {{COL_REFERENCIA, 40 * letra},
                                         {COL_TIPO, 24 * letra},
                                         {COL_FLUJO, 28 * letra},
                                         {COL_PRECIO, 14 * letra}};
  for (const auto &[columna, maximo] : maximos) {
    tabla->resizeColumnToContents(columna);
    // One character of slack over the contents, up to the limit: with characters 7 wide, a price
    // column needing 60 gets 67 and can never pass 98.
    tabla->setColumnWidth(columna, std::min(maximo, tabla->columnWidth(columna) + letra));
  }
  // If the earlier product is still in the list, MuestraFicha shows it, clearing a search that
  // hides it; otherwise Filtra chooses the first row found.
  if (actual.empty() || !MuestraFicha(actual, false)) Filtra();
}

void VentanaCatalogo::Filtra() {
  filtro_->setFilterFixedString(edBuscar->text().trimmed());
  // The product chosen stays so while the search still shows it; else the first one found is.
  const QModelIndex actual = tabla->currentIndex();
  // Being current is not enough: the row must be selected as well, or the first one found takes
  // its place.
  const bool sigue = actual.isValid() && tabla->selectionModel()->isRowSelected(actual.row(), QModelIndex());
  if (!sigue && filtro_->rowCount() > 0)
    tabla->selectionModel()->setCurrentIndex(filtro_->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ActualizaCuenta();
  // Called directly because the selection model signals nothing when the current row stays the
  // same, or when there was none and no row is found.
  MuestraActual();
}

void VentanaCatalogo::ActualizaCuenta() {
  lbCuenta->setText(Texto("%1 de %2 productos", "%1 of %2 products")
                        .arg(filtro_->rowCount())
                        .arg(static_cast<int>(productos_.size())));
}

// Makes the product with this reference or code the only one selected and shows its sheet. Returns
// false and changes nothing when the list does not have it.
bool VentanaCatalogo::MuestraFicha(const std::string &clave, bool porCodigo) {
  const ProductoMuestra *p = BuscaProductoMuestra(productos_, clave, porCodigo);
  if (!p) return false;
  const int indice = static_cast<int>(p - productos_.data());
  QModelIndex fila = filtro_->mapFromSource(modelo_->index(indice, 0));
  if (!fila.isValid()) {
    // Clearing the text runs Filtra at once through textChanged, so the row can be mapped again on
    // the next line. Filtra may select another row meanwhile; the selection below corrects that.
    edBuscar->clear(); // the search hid it
    fila = filtro_->mapFromSource(modelo_->index(indice, 0));
  }
  tabla->selectionModel()->setCurrentIndex(fila,
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  tabla->scrollTo(fila);
  ActualizaCuenta();
  MuestraActual();
  return true;
}

// The pointers refer to productos_ and last only until PonProductos replaces it.
std::vector<const ProductoMuestra *> VentanaCatalogo::Elegidos() const {
  std::vector<const ProductoMuestra *> elegidos;
  if (!tabla || !tabla->selectionModel()) return elegidos;
  QModelIndexList filas = tabla->selectionModel()->selectedRows(COL_REFERENCIA);
  // The selection model promises no order, so the rows are sorted as they stand in the table; the
  // first element is then the topmost one, which PonProductos uses.
  std::sort(filas.begin(), filas.end(),
            [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
  for (const QModelIndex &i : filas) {
    const int indice = filtro_->mapToSource(i).data(kRolIndice).toInt();
    if (indice >= 0 && indice < static_cast<int>(productos_.size())) elegidos.push_back(&productos_[indice]);
  }
  return elegidos;
}

void VentanaCatalogo::AnadeElegidos() {
  const std::vector<const ProductoMuestra *> elegidos = Elegidos();
  if (elegidos.empty()) {
    lbEstado->setText(Texto("Elige antes un producto de la lista.", "Choose a product in the list first."));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The cursor is restored right after the call, before either outcome is reported.
  const EleccionCatalogo e = AnadeProductosProyecto(catalogo_, elegidos);
  QApplication::restoreOverrideCursor();
  auto lista = [](const std::vector<std::string> &refs) {
    QStringList l;
    for (const std::string &r : refs) l << Q(r);
    return l.join(", ");
  };
  if (!e.escrita) {
    MuestraEstado(Texto("No se pudo escribir en la base de intercambio del programa (%1): ¿está abierto el "
                        "programa con un proyecto?",
                        "The program's exchange database (%1) could not be written: is the program open "
                        "with a project?")
                      .arg(Q(BaseIntercambioCatalogo().string())),
                  true);
    return;
  }
  // One selection can mix new products and ones the project already had, so either sentence or
  // both may appear.
  QStringList partes;
  if (!e.nuevas.empty())
    partes << Texto("Añadido al proyecto: %1.", "Added to the project: %1.").arg(lista(e.nuevas));
  if (!e.existentes.empty())
    partes << Texto("Ya estaba en el proyecto (datos actualizados): %1.",
                    "Already in the project (data updated): %1.")
                  .arg(lista(e.existentes));
  MuestraEstado(partes.join("  "), false);
}

void VentanaCatalogo::MuestraEstado(const QString &texto, bool error) {
  lbEstado->setStyleSheet(error ? "QLabel { color: rgb(170, 0, 0); }" : "QLabel { color: rgb(0, 100, 0); }");
  lbEstado->setText(texto);
}

fs::path VentanaCatalogo::BuscaFichero(const std::vector<fs::path> &carpetas,
                                       const std::string &nombre) const {
  if (nombre.empty()) return {};
  std::error_code ec;
  // The folders are tried in order and the first that holds the file wins. With ec, a folder that
  // cannot be read counts as not having it instead of throwing; an empty path means not found.
  for (const fs::path &c : carpetas)
    if (fs::is_regular_file(c / nombre, ec)) return c / nombre;
  return {};
}

// Follows the current row, not the selection: with several products selected, the sheet shows the
// current one. Without a valid row it is cleared.
void VentanaCatalogo::MuestraActual() {
  const QModelIndex actual = tabla->currentIndex();
  const int indice =
      actual.isValid() ? filtro_->mapToSource(actual.siblingAtColumn(0)).data(kRolIndice).toInt() : -1;
  if (indice < 0 || indice >= static_cast<int>(productos_.size())) {
    lbImagen->clear();
    lbFicha->clear();
    return;
  }
  const ProductoMuestra &p = productos_[indice];
  QPixmap imagen(kLadoFichaMuestra, kLadoFichaMuestra);
  imagen.fill(Qt::white);
  {
    // The block ends the painter before the pixmap is given to the label.
    QPainter pintor(&imagen);
    const std::vector<PiezaFichaMuestra> piezas =
        ComponeImagenFichaMuestra(p, FicheroFotometria(p), FicheroPictograma(p), 1.0);
    // At scale 1.0 each picture has the size of its box, so its top left corner is enough to place
    // it.
    for (const PiezaFichaMuestra &pieza : piezas) pintor.drawImage(pieza.caja.topLeft(), pieza.imagen);
    if (piezas.empty()) {
      pintor.setPen(QColor(130, 130, 130));
      pintor.drawText(imagen.rect(), Qt::AlignCenter,
                      Texto("Sin fotometría ni pictograma", "No photometry or pictogram"));
    }
  }
  lbImagen->setPixmap(imagen);

  // The label reads rich text, so each text from the product file is escaped; a '<' in a
  // description would otherwise be taken as markup.
  QString texto = "<b>" + Q(p.referencia).toHtmlEscaped() + "</b><br>" + Q(p.descripcion).toHtmlEscaped() +
                  "<br><br><table cellspacing='0' cellpadding='1'>";
  for (const auto &[nombre, valor] : DatosFichaMuestra(p, ingles_, PrecioMuestra(p.precio, catalogo_)))
    texto += "<tr><td>" + nombre.toHtmlEscaped() + ":&nbsp;</td><td>" + valor.toHtmlEscaped() + "</td></tr>";
  texto += "</table>";
  lbFicha->setText(texto);
}

fs::path VentanaCatalogo::FicheroFotometria(const ProductoMuestra &p) const {
  return BuscaFichero(carpetasFotometrias_, p.fotometria);
}

fs::path VentanaCatalogo::FicheroPictograma(const ProductoMuestra &p) const {
  return BuscaFichero(carpetasPictogramas_, p.pictograma);
}

bool VentanaCatalogo::eventFilter(QObject *objeto, QEvent *evento) {
  if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
  const int tecla = static_cast<QKeyEvent *>(evento)->key();
  const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  // Returning true keeps the key from the table itself, so Enter adds the selected products and
  // does nothing more.
  if (objeto == tabla && intro) {
    AnadeElegidos();
    return true;
  }
  // Enter here only moves to the table; it takes a second Enter there to add the product. With no
  // results the key is swallowed and the focus stays in the search.
  if (objeto == edBuscar && (intro || tecla == Qt::Key_Down)) {
    // From the search to its results: the first one found is current.
    if (filtro_->rowCount() > 0) {
      if (!tabla->currentIndex().isValid())
        tabla->selectionModel()->setCurrentIndex(filtro_->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                           QItemSelectionModel::Rows);
      tabla->setFocus();
    }
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}
