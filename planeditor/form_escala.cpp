/*
 * Asks for a length, proposing a measured one, and keeps the answer in longitud_ for the caller.
 * Accepting goes through LeeLongitudEscala and closes with result 1 only if the text is valid;
 * cancelling closes with 2. The buttons and the keys lead to the same two handlers, each call
 * guarded so that a failure inside is reported.
 */
#include "planeditor/form_escala.h"

#include "core/numero_decimal.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/ventanas.h"
#include "interfaz/estilo_interfaz.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// An empty result stands for both an unreadable text and a length that is not positive: "0" and
// "-3" are refused, "5" gives 5.
std::optional<double> LeeLongitudEscala(std::string_view texto) {
  const std::optional<double> v = LeeNumeroCampo(texto);
  if (!v || *v <= 0) return std::nullopt;
  return v;
}

// longitud_ starts as the measured length, so it still holds that value if the user cancels.
TFormEscala::TFormEscala(QWidget *propietario, QPoint extremo1, QPoint extremo2, double longitudMedida)
    : QDialog(propietario), extremo1_(extremo1), extremo2_(extremo2), longitudMedida_(longitudMedida),
      longitud_(longitudMedida) {
  setFont(FuentePrograma());
  PonFondoPanel(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  lbTexto = new QLabel(this);
  edLongitud = new QLineEdit(this);
  edLongitud->setObjectName(QStringLiteral("edLongitud"));
  // The field shows two decimals while longitud_ keeps the full value. A measured 3.14159 appears
  // as 3.14, and accepting the unchanged text stores 3.14.
  edLongitud->setText(QString::fromStdString(FormateaC("%.2lf", longitudMedida)));
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);

  auto *fila = new QHBoxLayout;
  fila->setSpacing(6);
  fila->addWidget(lbTexto);
  fila->addWidget(edLongitud, 1);
  QHBoxLayout *botones = CreaFilaBotones({bitbtAceptar, bitbtCancelar});
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(8, 8, 8, 8);
  todo->setSpacing(6);
  todo->addLayout(fila);
  todo->addLayout(botones);
  TraduceTextos();
  resize(std::max(342, sizeHint().width()), std::max(75, sizeHint().height()));

  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
}

void TFormEscala::TraduceTextos() {
  setWindowTitle(QString::fromUtf8(TextoCadena(834)));
  lbTexto->setText(QString::fromUtf8(TextoCadena(835)));
  bitbtAceptar->setToolTip(QString::fromUtf8(TextoCadena(486)));
  bitbtCancelar->setToolTip(QString::fromUtf8(TextoCadena(488)));
}

void TFormEscala::bitbtAceptarClick() {
  // On a refused text the dialog stays open with longitud_ unchanged, and the focus returns to the
  // field after the message.
  if (const std::optional<double> v = LeeLongitudEscala(edLongitud->text().toStdString())) {
    longitud_ = *v;
    done(1);
    return;
  }
  MuestraCajaMensaje(this, TextoCadena(1269), TextoCadena(21), MB_OK | MB_ICONEXCLAMATION);
  edLongitud->setFocus();
}

void TFormEscala::bitbtCancelarClick() { done(2); }

// Closing through reject gives result 2 like the Cancel button, not QDialog's own 0.
void TFormEscala::reject() { bitbtCancelarClick(); }

void TFormEscala::showEvent(QShowEvent *evento) {
  QDialog::showEvent(evento);
  if (QWidget *p = parentWidget()) CentraVentana(this, p->window());
  // The proposed length is focused and selected, so typing replaces it at once.
  edLongitud->setFocus();
  edLongitud->selectAll();
}

void TFormEscala::keyPressEvent(QKeyEvent *evento) {
  // Enter and Escape do not reach QDialog, which would otherwise look for a default button or call
  // reject without the guard.
  switch (evento->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // OK is the default button wherever the focus stands.
    (void)ProtegeManejador(this, [this] { bitbtAceptarClick(); }); // a failure was shown
    return;
  case Qt::Key_Escape:
    (void)ProtegeManejador(this, [this] { bitbtCancelarClick(); }); // a failure was shown
    return;
  default: QDialog::keyPressEvent(evento);
  }
}

// The visibility test matters when the press has already closed the dialog: the release then finds
// it hidden and does not cancel a second time.
void TFormEscala::keyReleaseEvent(QKeyEvent *evento) {
  // Escape closes on its release too (a press that went to another window first).
  if (evento->key() == Qt::Key_Escape && isVisible()) {
    (void)ProtegeManejador(this, [this] { bitbtCancelarClick(); }); // a failure was shown
    return;
  }
  QDialog::keyReleaseEvent(evento);
}
