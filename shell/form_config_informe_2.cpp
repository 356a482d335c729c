/*
 * Shows the report options dialog and saves its record when it is accepted. The caller creates it
 * with a mode, calls MuestraOpciones to load the stored record and then Ejecuta, which saves it or
 * leaves it; Ejecuta does not load by itself, so skipping the middle step would save the record as
 * it was constructed.
 */
#include "shell/form_config_informe_2.h"

#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
GanchoConfigInforme g_gancho;
} // namespace

void PonGanchoConfigInforme(GanchoConfigInforme gancho) { g_gancho = std::move(gancho); }

TFormConfigInforme_2::TFormConfigInforme_2(int modo, QWidget *propietario)
    : QDialog(propietario), modo_(modo) {
  setObjectName(QStringLiteral("FormConfigInforme_2"));
  bitbtAceptar = new QPushButton(QString::fromUtf8(TextoCadena(155)), this);
  bitbtCancelar = new QPushButton(QString::fromUtf8(TextoCadena(156)), this);
  bitbtAceptar->setDefault(true);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(bitbtAceptar);
  botones->addWidget(bitbtCancelar);
  lbTitulo = new QLabel(this);
  QFont negrita = lbTitulo->font();
  negrita.setBold(true);
  lbTitulo->setFont(negrita);
  auto *columna = new QVBoxLayout(this);
  columna->addWidget(lbTitulo);
  columna->addSpacing(12);
  columna->addLayout(botones);
  setMinimumWidth(380);
  connect(bitbtAceptar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { accept(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { reject(); }));
}

void TFormConfigInforme_2::MuestraOpciones() {
  // Mode 0 takes string 636; any other value takes 637.
  setWindowTitle(QString::fromUtf8(TextoCadena(modo_ == 0 ? 636 : 637)));
  lbTitulo->setText(windowTitle());
  CargaOpcionesInforme(&opciones_);
  // Set after loading, which would otherwise overwrite it.
  if (modo_ == 1) opciones_.opcion[2] = 1;
}

int TFormConfigInforme_2::Ejecuta() {
  // The hook's true counts like the accept button. Escape or closing the window counts as
  // cancelling.
  const bool acepta = g_gancho ? g_gancho(*this) : exec() == QDialog::Accepted;
  if (!acepta) return mrCancel;
  // The record becomes the program-wide one even when the file cannot be written; the report is
  // made from it all the same.
  (void)GuardaOpcionesInforme(opciones_);
  return mrOk;
}
