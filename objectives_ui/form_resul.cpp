/*
 * Shows the table of calculated results against their objectives, read-only. The constructor lays
 * out the grid and keeps each row's labels in celdas_; TraduceTextos then writes the titles and
 * Rellena the values. The title strings, celdas_ and the rows of the calculated table are all
 * indexed by the same row number, so a row added or moved in one must be changed in the others.
 * Enter closes on the key's press, Escape on its release.
 */
#include "objectives_ui/form_resul.h"

#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "objectives_ui/marcas_resultados.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kColorCelda(238, 238, 238);
// Title strings of the rows, top to bottom.
constexpr int kTitulosFilas[NUM_FILAS_RESULTADOS] = {690, 1833, 691, 1020, 692, 1022, 694, 695};

// A value cell: centred, 70 pixels wide, on the cell colour.
QLabel *CreaCelda(QWidget *padre) {
  auto *celda = new QLabel(padre);
  celda->setAlignment(Qt::AlignCenter);
  // The fixed width keeps the cells of a column equal whatever their text. The surface and average
  // cells at the foot widen theirs to 90 afterwards.
  celda->setFixedWidth(70);
  PonFondoPanel(celda, kColorCelda);
  return celda;
}

QFrame *CreaSeparador(QWidget *padre) {
  auto *linea = new QFrame(padre);
  linea->setFrameShape(QFrame::HLine);
  linea->setFrameShadow(QFrame::Sunken);
  return linea;
}

void PonCelda(QLabel *celda, const CeldaResultado &c) {
  // Rows without a volume cell pass null here, which lets Rellena treat all rows alike.
  if (!celda) return;
  celda->setText(QString::fromStdString(c.texto));
  QPalette p = celda->palette();
  // Sets black explicitly as well as red, so a cell that was red goes back when it is refilled.
  // The other colours of the label's palette are kept.
  p.setColor(QPalette::WindowText, c.rojo ? QColor(255, 0, 0) : QColor(Qt::black));
  celda->setPalette(p);
}

} // namespace

TFormResul::TFormResul(QWidget *propietario) : QDialog(propietario) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  resize(666, 459);

  auto *principal = new QVBoxLayout(this);
  principal->setContentsMargins(10, 10, 10, 10);

  // One grid for the header band and the rows, so that the column titles stand over their cells.
  auto *filas = new QGridLayout();
  filas->setHorizontalSpacing(6);
  filas->setVerticalSpacing(6);
  auto *cabecera = new QWidget(this);
  PonFondoPanel(cabecera, kColorBandaTitulo);
  // The band spans the two title lines and all five columns, and the titles share its cells. It
  // must be created before them, because later siblings are drawn on top.
  filas->addWidget(cabecera, 0, 0, 2, 5);
  QFont negrita = font();
  negrita.setBold(true);
  lbTitParametro = new QLabel(this);
  lbTitObjetivo = new QLabel(this);
  lbTitResulPlano = new QLabel(this);
  lbAlturaPlanoMedida1 = new QLabel(this);
  lbTituResulVol = new QLabel(this);
  lbVolumen = new QLabel(this);
  lbTitCumplir = new QLabel(this);
  for (QLabel *l : {lbTitParametro, lbTitObjetivo, lbTitResulPlano, lbAlturaPlanoMedida1, lbTituResulVol,
                    lbVolumen, lbTitCumplir}) {
    l->setFont(negrita);
    l->setAlignment(Qt::AlignCenter);
  }
  // Undoes the centring of the loop above for this one title, since the row names under it start
  // at the left.
  lbTitParametro->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lbTitParametro->setContentsMargins(6, 0, 0, 0);
  filas->addWidget(lbTitParametro, 0, 0, 2, 1);
  filas->addWidget(lbTitObjetivo, 0, 1, 2, 1);
  filas->addWidget(lbTitResulPlano, 0, 2);
  filas->addWidget(lbAlturaPlanoMedida1, 1, 2);
  filas->addWidget(lbTituResulVol, 0, 3);
  filas->addWidget(lbVolumen, 1, 3);
  filas->addWidget(lbTitCumplir, 0, 4, 2, 1);
  filas->addWidget(CreaSeparador(this), 2, 0, 1, 5);

  int linea = 3;
  for (int i = 0; i < NUM_FILAS_RESULTADOS; ++i) {
    CeldasFila &c = celdas_[static_cast<size_t>(i)];
    c.titulo = new QLabel(this);
    c.titulo->setWordWrap(true);
    c.objetivo = CreaCelda(this);
    c.plano = CreaCelda(this);
    // Only these three parameters have a value for the volume. In the other rows the pointer stays
    // null, and the layout step below and PonCelda both test for it.
    if (i == FILA_COBERTURA_PLANO || i == FILA_UNIFORMIDAD_PLANO || i == FILA_LUMENES_M2)
      c.volumen = CreaCelda(this);
    c.marca = new QLabel(this);
    c.marca->setFixedSize(kLadoMarca, kLadoMarca);
    filas->addWidget(c.titulo, linea, 0);
    filas->addWidget(c.objetivo, linea, 1, Qt::AlignCenter);
    filas->addWidget(c.plano, linea, 2, Qt::AlignCenter);
    if (c.volumen) filas->addWidget(c.volumen, linea, 3, Qt::AlignCenter);
    filas->addWidget(c.marca, linea, 4, Qt::AlignCenter);
    ++linea;
  }
  // Extra width goes to the names in column 0. The others keep at least 80 pixels, 10 more than a
  // cell.
  filas->setColumnStretch(0, 1);
  filas->setColumnMinimumWidth(0, 250);
  for (int c = 1; c <= 4; ++c) filas->setColumnMinimumWidth(c, 80);
  principal->addLayout(filas);
  principal->addWidget(CreaSeparador(this));

  auto *pie = new QHBoxLayout();
  lbTitSuperficie = new QLabel(this);
  lbSuperficie = CreaCelda(this);
  lbSuperficie->setFixedWidth(90);
  lbTitIluminacionMedia = new QLabel(this);
  lbIluminacionMedia = CreaCelda(this);
  lbIluminacionMedia->setFixedWidth(90);
  pie->addWidget(lbTitSuperficie);
  pie->addWidget(lbSuperficie);
  pie->addStretch(1);
  pie->addWidget(lbTitIluminacionMedia);
  pie->addWidget(lbIluminacionMedia);
  principal->addLayout(pie);
  principal->addWidget(CreaSeparador(this));

  auto *factor = new QHBoxLayout();
  lbTitFactorMantenimiento = new QLabel(this);
  lbFactorMantenimiento = CreaCelda(this);
  factor->addWidget(lbTitFactorMantenimiento);
  factor->addWidget(lbFactorMantenimiento);
  factor->addStretch(1);
  principal->addLayout(factor);
  principal->addStretch(1);

  bitbtCerrar = new QPushButton(this);
  bitbtCerrar->setDefault(true);
  auto *botones = new QHBoxLayout();
  botones->addStretch(1);
  botones->addWidget(bitbtCerrar);
  botones->addStretch(1);
  principal->addLayout(botones);
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));

  // The two steps write different labels, titles in one and values in the other, so either can be
  // repeated without the other.
  TraduceTextos();
  Rellena();
}

void TFormResul::TraduceTextos() {
  setWindowTitle(Texto(684));
  lbTitParametro->setText(Texto(685));
  lbTitObjetivo->setText(Texto(686));
  lbTitResulPlano->setText(Texto(687));
  lbTituResulVol->setText(Texto(688));
  lbTitCumplir->setText(Texto(689));
  for (int i = 0; i < NUM_FILAS_RESULTADOS; ++i)
    celdas_[static_cast<size_t>(i)].titulo->setText(Texto(kTitulosFilas[i]));
  lbTitSuperficie->setText(Texto(696));
  lbTitIluminacionMedia->setText(Texto(698));
  lbTitFactorMantenimiento->setText(Texto(699));
  bitbtCerrar->setText(Texto(487));
  bitbtCerrar->setToolTip(Texto(487));
}

// Takes a snapshot: the data are read and the table calculated once per call, and the dialog does
// not follow later changes in the plan. Calling it again rewrites every value, colour and mark.
void TFormResul::Rellena() {
  tabla_ = CalculaTablaResultados(LeeDatosTablaResultados());
  for (int i = 0; i < NUM_FILAS_RESULTADOS; ++i) {
    const FilaResultado &f = tabla_.filas[static_cast<size_t>(i)];
    CeldasFila &c = celdas_[static_cast<size_t>(i)];
    c.objetivo->setText(QString::fromStdString(f.objetivo));
    PonCelda(c.plano, f.plano);
    // For a row without a volume cell, whatever the table holds in f.volumen is not shown.
    PonCelda(c.volumen, f.volumen);
    c.marca->setPixmap(DibujaMarca(f.marca));
  }
  lbAlturaPlanoMedida1->setText(QString::fromStdString(tabla_.alturaPlano));
  lbVolumen->setText(QString::fromStdString(tabla_.volumen));
  // An empty text hides the label under the volume title; the title itself stays. Set on each
  // call, so it reappears when a later table has a volume.
  lbVolumen->setVisible(!tabla_.volumen.empty());
  lbIluminacionMedia->setText(QString::fromStdString(tabla_.media));
  lbSuperficie->setText(QString::fromStdString(tabla_.superficie));
  lbFactorMantenimiento->setText(QString::fromStdString(tabla_.factorMantenimiento));
}

// Only closes; nothing in the table is written back.
void TFormResul::bitbtCerrarClick() { accept(); }

void TFormResul::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    // Handled here and not left to the default button, so Enter closes whichever control has the
    // focus, provided that control lets the key through.
    ProtegeManejador(this, [this] { accept(); });
    return;
  }
  // Escape closes on its release, as the table's key-up handler does.
  if (evento->key() == Qt::Key_Escape) return;
  // Escape must not get this far: QDialog would reject on the press, before keyReleaseEvent had
  // its turn.
  QDialog::keyPressEvent(evento);
}

// The other half of the Escape handling. The press is swallowed above, so without this the key
// would do nothing.
void TFormResul::keyReleaseEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Escape) {
    ProtegeManejador(this, [this] { reject(); });
    return;
  }
  QDialog::keyReleaseEvent(evento);
}
