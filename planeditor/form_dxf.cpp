/*
 * Shows the layers of one plan as checkable rows and writes each change straight into the layer
 * records. MuestraCapas has to run first, because it supplies the plan the handlers work on. The
 * handlers that change layers mark the plan modified when something really changed and end in
 * ActualizaEstado, which derives the buttons' states from the check marks and refreshes the active
 * plan window. Rows are tied to layers by name alone, so the list holds no layer pointer that a
 * conversion or deletion could leave dangling.
 */
#include "planeditor/form_dxf.h"

#include "core/capa_dxf.h"
#include "core/capas_plano.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "interfaz/estilo_interfaz.h"
#include "planeditor/ventana_activa_plano.h"
#include "interfaz/textos_interfaz.h"
#include "platform/caja_mensaje.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {} // namespace

TFormDXF::TFormDXF(QWidget *propietario) : QDialog(propietario) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  // A dialog border without title-bar buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The rows are sorted by text, so a row number says nothing about the layer's place in capas_;
  // the handlers look layers up by name.
  chLiBoxCapas = new QListWidget(this);
  chLiBoxCapas->setSortingEnabled(true);
  btSeleccionarTodas = new QPushButton(this);
  btDeseleccionarTodas = new QPushButton(this);
  btObstaculos = new QPushButton(this);
  btBorrar = new QPushButton(this);
  lbNota = new QLabel(this);
  lbNota->setWordWrap(true);
  bitbtCerrar = new QPushButton(this);
  QFont negrita = bitbtCerrar->font();
  negrita.setBold(true);
  bitbtCerrar->setFont(negrita);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
  // list would then click one of them.
  for (QPushButton *b : {btSeleccionarTodas, btDeseleccionarTodas, btObstaculos, btBorrar, bitbtCerrar})
    b->setAutoDefault(false);

  auto *botones = new QVBoxLayout;
  botones->setSpacing(3);
  for (QPushButton *b : {btSeleccionarTodas, btDeseleccionarTodas, btObstaculos, btBorrar})
    botones->addWidget(b);
  botones->addWidget(lbNota);
  botones->addStretch(1);
  botones->addWidget(bitbtCerrar);
  auto *todo = new QGridLayout(this);
  todo->setContentsMargins(6, 6, 6, 6);
  todo->addWidget(chLiBoxCapas, 0, 0);
  todo->addLayout(botones, 0, 1);
  todo->setColumnStretch(0, 1);
  // The texts come before the resize because sizeHint depends on them: a hint of 400 by 120 gives
  // a dialog of 400 by 156.
  TraduceTextos();
  resize(std::max(352, sizeHint().width()), std::max(156, sizeHint().height()));

  // itemChanged reports changes made by code as well as by the user, and not only those of the
  // check mark, so its handler compares with the layer before it marks the plan modified.
  connect(chLiBoxCapas, &QListWidget::itemChanged, this,
          ManejadorProtegido(this, [this](QListWidgetItem *item) { chLiBoxCapasClickCheck(item); }));
  connect(btSeleccionarTodas, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { btSeleccionarTodasClick(); }));
  connect(btDeseleccionarTodas, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { btDeseleccionarTodasClick(); }));
  connect(btObstaculos, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { btObstaculosClick(); }));
  connect(btBorrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { btBorrarClick(); }));
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
}

void TFormDXF::TraduceTextos() {
  setWindowTitle(Texto(632));
  chLiBoxCapas->setToolTip(Texto(635));
  btSeleccionarTodas->setText(Texto(757));
  btDeseleccionarTodas->setText(Texto(758));
  btObstaculos->setText(Texto(633));
  btBorrar->setText(Texto(634));
  lbNota->setText(Texto(635));
  bitbtCerrar->setText(Texto(487));
}

void TFormDXF::MuestraCapas(Plano *plano, bool seleccionarTodas, bool borrar, bool obstaculos,
                            bool deseleccionarTodas) {
  // Later calls keep the first plan even if they pass another one. A null plan on the first call
  // leaves the place free for the next call.
  if (!plano_) {
    plano_ = plano;
    capas_ = plano ? plano->capas : nullptr;
  }
  RellenaCapas();
  btSeleccionarTodas->setVisible(seleccionarTodas);
  btBorrar->setVisible(borrar);
  btObstaculos->setVisible(obstaculos);
  btDeseleccionarTodas->setVisible(deseleccionarTodas);
  ActualizaEstado();
}

void TFormDXF::RellenaCapas() {
  const QSignalBlocker bloqueo(chLiBoxCapas);
  chLiBoxCapas->clear();
  if (plano_) capas_ = plano_->capas; // the conversion and the deletion may replace the list
  for (CapaDXF *capa : Elementos<CapaDXF>(capas_)) {
    auto *item = new QListWidgetItem(QString::fromStdString(capa->nombre));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(capa->visible ? Qt::Checked : Qt::Unchecked);
    chLiBoxCapas->addItem(item);
  }
}

// Counts the checks in the list, not the flags of the layers, so the list must already show the
// outcome of an action. With 2 of 5 rows checked both conversion and deletion are enabled, with 5
// of 5 there is nothing hidden to delete, and an empty list disables all four buttons.
void TFormDXF::ActualizaEstado() {
  int visibles = 0;
  for (int i = 0; i < chLiBoxCapas->count(); ++i)
    if (chLiBoxCapas->item(i)->checkState() == Qt::Checked) ++visibles;
  const int total = chLiBoxCapas->count();
  btObstaculos->setEnabled(visibles > 0);
  btBorrar->setEnabled(total > visibles);
  btSeleccionarTodas->setEnabled(total > 0);
  btDeseleccionarTodas->setEnabled(total > 0);
  update();
  InvalidaVentanaActiva();
}

void TFormDXF::chLiBoxCapasClickCheck(QListWidgetItem *item) {
  if (!item) return;
  // A name that finds no layer changes nothing in the plan, but the button states are still
  // brought up to date below.
  if (CapaDXF *capa = BuscaCapaDXF(capas_, item->text().toStdString().c_str())) {
    const int32_t visible = item->checkState() == Qt::Checked ? 1 : 0;
    if (capa->visible != visible) {
      capa->visible = visible;
      MarcaPlanoModificado(); // the plan shows another drawing
    }
  }
  ActualizaEstado();
}

void TFormDXF::PonVisibleTodas(bool visible) {
  bool cambio = false;
  for (CapaDXF *capa : Elementos<CapaDXF>(capas_)) {
    // The comparison has to come before the flag is overwritten. With flags 1, 1, 0 and visible
    // true, only the third layer sets cambio; with 1, 1, 1 the plan is not marked modified.
    cambio = cambio || capa->visible != (visible ? 1 : 0);
    capa->visible = visible ? 1 : 0;
  }
  if (cambio) MarcaPlanoModificado();
  // The checks are rebuilt from the layers just changed, and ActualizaEstado must follow because
  // it counts those checks.
  RellenaCapas();
  ActualizaEstado();
}

void TFormDXF::btSeleccionarTodasClick() { PonVisibleTodas(true); }
void TFormDXF::btDeseleccionarTodasClick() { PonVisibleTodas(false); }

void TFormDXF::btObstaculosClick() {
  if (!plano_) return;
  const QSignalBlocker bloqueo(chLiBoxCapas);
  std::vector<std::string> nombres;
  for (int i = 0; i < chLiBoxCapas->count(); ++i)
    if (chLiBoxCapas->item(i)->checkState() == Qt::Checked)
      nombres.push_back(chLiBoxCapas->item(i)->text().toStdString());
  // Every shown layer is converted, or (memory short) none: the plan and the list stay as they were.
  if (!ConvierteCapasEnObstaculos(plano_, nombres)) {
    (void)MuestraCajaMensaje(this, TextoCadena(20), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
    // Leaving here skips the removal of rows below, so the list keeps matching the unconverted
    // layers.
    return;
  }
  // The index moves on only when a row stays, since taking a row shifts the next one into its
  // place. With checked, checked, unchecked, i stays 0 twice and then steps over the third row.
  // takeItem gives up ownership, hence the delete.
  for (int i = 0; i < chLiBoxCapas->count();) {
    if (chLiBoxCapas->item(i)->checkState() == Qt::Checked)
      delete chLiBoxCapas->takeItem(i);
    else
      ++i;
  }
  if (!nombres.empty()) MarcaPlanoModificado();
  // This path does not go through RellenaCapas, so the list pointer is read again here; later
  // checks search the layers through it.
  capas_ = plano_->capas;
  ActualizaPixelesPlano(plano_);
  ActualizaEstado();
}

void TFormDXF::btBorrarClick() {
  if (!plano_) return;
  const QSignalBlocker bloqueo(chLiBoxCapas);
  bool borrada = false;
  for (int i = 0; i < chLiBoxCapas->count();) {
    QListWidgetItem *item = chLiBoxCapas->item(i);
    if (item->checkState() == Qt::Checked) {
      ++i;
      continue;
    }
    // Absent layers count as deleted already (0 in both cases).
    (void)BorraCapaDXF(plano_, item->text().toStdString().c_str());
    // The row goes only after its text has served to find the layer, because the item owns that
    // text. The index stays, as the next row moves into this position.
    delete chLiBoxCapas->takeItem(i);
    borrada = true;
  }
  // The plan lost layers and their drawing: it must be saved as the conversion's result is.
  if (borrada) MarcaPlanoModificado();
  capas_ = plano_->capas;
  ActualizaPixelesPlano(plano_);
  ActualizaEstado();
}

// Closes with result 2. reject comes here too, so a close through it gives the same result instead
// of QDialog's own 0.
void TFormDXF::bitbtCerrarClick() { done(2); }

void TFormDXF::reject() { bitbtCerrarClick(); }

// Escape is handled here so that the close runs under ProtegeManejador, as it does from the
// button. Other keys keep the usual dialog behaviour.
void TFormDXF::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Escape) {
    (void)ProtegeManejador(this, [this] { bitbtCerrarClick(); }); // a failure was shown
    return;
  }
  QDialog::keyPressEvent(evento);
}
