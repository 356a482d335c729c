/*
 * Lays out two exclusive modes and a quantity field, keeps the field enabled just in run mode, and
 * closes with result 1 or 2. After construction CargaModoPaleta may replace the starting values;
 * the answer is then read with EsIndependiente and ObtenCantidad. Accept checks the quantity in
 * run mode alone, so in single mode ObtenCantidad can return -1 or a leftover number.
 */
#include "products_ui/form_modo_ubic.h"

#include "core/comprobar_valores.h"
#include "core/numero_decimal.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "platform/caja_mensaje.h"
#include "products_ui/form_paleta_productos.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {} // namespace

TFormModoUbic::TFormModoUbic(QWidget *propietario) : QDialog(propietario) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  gbUbicar = new QGroupBox(this);
  rbTramo = new QRadioButton(gbUbicar);
  rbIndependiente = new QRadioButton(gbUbicar);
  lbCantidad = new QLabel(gbUbicar);
  edCantidad = new QLineEdit(QStringLiteral("0"), gbUbicar);
  edCantidad->setMinimumWidth(50);
  edCantidad->setMaximumWidth(70);
  rbTramo->setChecked(true);
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);

  auto *rejilla = new QGridLayout(gbUbicar);
  rejilla->addWidget(rbTramo, 0, 0);
  rejilla->addWidget(lbCantidad, 0, 1);
  rejilla->addWidget(edCantidad, 0, 2);
  rejilla->addWidget(rbIndependiente, 1, 0, 1, 3);
  auto *botones = new QHBoxLayout;
  botones->addWidget(bitbtAceptar);
  botones->addStretch(1);
  botones->addWidget(bitbtCancelar);
  auto *todo = new QVBoxLayout(this);
  todo->addWidget(gbUbicar);
  todo->addLayout(botones);
  resize(347, 154);
  TraduceTextos();

  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
  // clicked fires on the user's action and not on setChecked, so loading the palette's mode does
  // not move the focus; CargaModoPaleta therefore sets the enabled states itself.
  connect(rbTramo, &QRadioButton::clicked, this, ManejadorProtegido(this, [this] { rbTramoClick(); }));
  connect(rbIndependiente, &QRadioButton::clicked, this,
          ManejadorProtegido(this, [this] { rbIndependienteClick(); }));
}

void TFormModoUbic::TraduceTextos() {
  setWindowTitle(Texto(1101));
  gbUbicar->setTitle(Texto(1102));
  rbTramo->setText(Texto(1104));
  lbCantidad->setText(Texto(1103));
  rbIndependiente->setText(Texto(1105));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

void TFormModoUbic::CargaModoPaleta() {
  if (TFormPaletaProductos *paleta = ObtenPaletaProductos()) {
    const bool independiente = paleta->EsModoIndependiente();
    // A checked exclusive button refuses setChecked(false), so both buttons are written: with
    // independiente false, it is checking rbTramo that clears rbIndependiente.
    rbIndependiente->setChecked(independiente);
    rbTramo->setChecked(!independiente);
    const int32_t unidades = paleta->ObtenUnidadesTramo();
    edCantidad->setText(unidades >= 0 ? QString::number(unidades) : QString());
  }
  lbCantidad->setEnabled(rbTramo->isChecked());
  edCantidad->setEnabled(rbTramo->isChecked());
}

int32_t TFormModoUbic::ObtenCantidad() const {
  const std::string texto = edCantidad->text().toStdString();
  // "12.9" gives 12 and "-3.7" gives -3: the range passed here reaches below zero, unlike the one
  // in bitbtAceptarClick.
  const std::optional<double> valor = LeeNumeroCampo(texto, -kMaxUnidadesTramo, kMaxUnidadesTramo);
  return valor ? static_cast<int32_t>(std::trunc(*valor)) : -1;
}

bool TFormModoUbic::EsIndependiente() const { return rbIndependiente->isChecked(); }

void TFormModoUbic::bitbtAceptarClick() {
  const std::string texto = edCantidad->text().toStdString();
  // On a bad quantity done is not called, so the dialog stays open with the text selected for
  // retyping.
  if (rbTramo->isChecked() && !LeeNumeroCampo(texto, 0.0, kMaxUnidadesTramo)) {
    (void)MuestraCajaMensaje(this, TextoCadena(1106), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION); // OK only
    edCantidad->selectAll();
    edCantidad->setFocus();
    return;
  }
  done(1);
}

// 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0), so callers must test for 1 and not
// for a non-zero result.
void TFormModoUbic::bitbtCancelarClick() { done(2); }

void TFormModoUbic::rbTramoClick() {
  lbCantidad->setEnabled(true);
  edCantidad->setEnabled(true);
  edCantidad->selectAll();
  edCantidad->setFocus();
}

void TFormModoUbic::rbIndependienteClick() {
  lbCantidad->setEnabled(false);
  edCantidad->setEnabled(false);
}

void TFormModoUbic::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  if (rbTramo->isChecked()) {
    edCantidad->selectAll();
    edCantidad->setFocus();
  }
}

void TFormModoUbic::keyPressEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    ProtegeManejador(this, [this] { bitbtAceptarClick(); });
    return;
  }
  QDialog::keyPressEvent(evento);
}

// QDialog brings Escape and the closing of the window here; without the override they would end
// with 0 instead of 2. done does not call reject, so there is no recursion.
void TFormModoUbic::reject() { bitbtCancelarClick(); }
