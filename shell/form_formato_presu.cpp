/*
 * Asks for the format of the budget and leaves the answer in formato_. PreparaOpciones has to run
 * before the dialog is shown, because the constructor checks no option and does not consult the
 * catalogue. Accepting derives the format from the radio buttons and finishes with 1; cancelling,
 * by button or through reject(), stores kFormatoCancelado and finishes with 2.
 */
#include "shell/form_formato_presu.h"
#include "core/protege_manejador.h"

#include "core/ini_programa.h"
#include "core/tabla_cadenas.h"
#include "database/enlace_catalogo.h"
#include "interfaz/estilo_interfaz.h"
#include "shell/logica_principal.h"
#include "interfaz/textos_interfaz.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {} // namespace

TFormFormatoPresu::TFormFormatoPresu(QWidget *propietario) : QDialog(propietario) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  lb_Texto = CreaBandaTitulo(this);
  lb_Texto->setMinimumHeight(24);
  // The four share the dialog as parent, so Qt makes them mutually exclusive without a button
  // group.
  rb_FIEBDC = new QRadioButton(this);
  rb_TEXTO = new QRadioButton(this);
  rb_RTF = new QRadioButton(this);
  rb_FIEBDC_TEXTO = new QRadioButton(this);
  rb_FIEBDC->setObjectName(QStringLiteral("rb_FIEBDC"));
  rb_TEXTO->setObjectName(QStringLiteral("rb_TEXTO"));
  rb_RTF->setObjectName(QStringLiteral("rb_RTF"));
  rb_FIEBDC_TEXTO->setObjectName(QStringLiteral("rb_FIEBDC_TEXTO"));
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);

  auto *opciones = new QVBoxLayout;
  opciones->setContentsMargins(8, 8, 8, 0);
  opciones->setSpacing(4);
  for (QRadioButton *rb : {rb_FIEBDC, rb_TEXTO, rb_RTF, rb_FIEBDC_TEXTO}) opciones->addWidget(rb);
  QHBoxLayout *botones = CreaFilaBotones({bitbtAceptar, bitbtCancelar});
  botones->setContentsMargins(8, 0, 8, 8);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->setSpacing(6);
  todo->addWidget(lb_Texto);
  todo->addLayout(opciones);
  todo->addStretch(1);
  todo->addLayout(botones);
  setMinimumSize(321, 151);
  resize(321, 151);
  TraduceTextos();

  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
}

void TFormFormatoPresu::TraduceTextos() {
  setWindowTitle(Texto(519));
  setToolTip(Texto(525));
  lb_Texto->setText(Texto(524));
  rb_FIEBDC->setText(Texto(521));
  rb_TEXTO->setText(Texto(522));
  rb_RTF->setText(Texto(523));
  rb_FIEBDC_TEXTO->setText(Texto(520));
  bitbtAceptar->setToolTip(Texto(486));
  bitbtCancelar->setToolTip(Texto(488));
}

// Sets the texts again, so a dialog that is kept and reused follows a change of language.
void TFormFormatoPresu::PreparaOpciones() {
  TraduceTextos();
  // The link is refreshed before EsCatalogoDisponible is asked, as its answer decides which
  // formats are enabled and which one starts checked.
  RefrescaEnlaceCatalogo(ObtenIniUsuario());
  const OpcionesFormatoPresupuesto o = PreparaOpcionesPresupuesto(EsCatalogoDisponible());
  rb_FIEBDC_TEXTO->setVisible(false);
  rb_FIEBDC->setEnabled(o.fiebdcActivo);
  rb_TEXTO->setEnabled(o.textoActivo);
  // RTF stays available whatever the catalogue says, because the line below falls back to it for
  // any marcado other than kFormatoFIEBDC.
  rb_RTF->setEnabled(true);
  rb_RTF->setVisible(true);
  (o.marcado == kFormatoFIEBDC ? rb_FIEBDC : rb_RTF)->setChecked(true);
  adjustSize();
  resize(std::max(width(), 321), std::max(height(), 151));
}

// RTF is not passed: it is the case where all three arguments are false. The combined option comes
// second here, although it is last on screen.
void TFormFormatoPresu::bitbtAceptarClick() {
  formato_ =
      FormatoPresupuestoElegido(rb_FIEBDC->isChecked(), rb_FIEBDC_TEXTO->isChecked(), rb_TEXTO->isChecked());
  done(1);
}

// The format is overwritten before closing, so a choice accepted in an earlier use does not
// survive a cancel.
void TFormFormatoPresu::bitbtCancelarClick() {
  formato_ = kFormatoCancelado;
  done(2);
}

// Qt calls this for Escape and the close box; the inherited version would finish with 0 and leave
// formato_ untouched.
void TFormFormatoPresu::reject() { bitbtCancelarClick(); }

void TFormFormatoPresu::keyPressEvent(QKeyEvent *evento) {
  // OK is the default button: Enter accepts wherever the focus stands.
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    bitbtAceptarClick();
    return;
  }
  // Escape arrives here as well, and QDialog turns it into reject().
  QDialog::keyPressEvent(evento);
}
