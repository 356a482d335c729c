/*
 * Shared behaviour of the modal object editors, plus helpers for their metre fields. Buttons and
 * keys reach the same accept and cancel handlers, but Enter runs the derived form's checks first.
 * Cancel, Escape and reject() all end in done(2).
 */
#include "planeditor/piezas_editor.h"

#include "core/numero_decimal.h"
#include "core/protege_manejador.h"
#include "interfaz/estilo_interfaz.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// done() closes the dialog without calling reject(), so the reject() override can come through
// here without recursing.
void TFormEditorObjeto::bitbtCancelarClick() { done(2); }

QHBoxLayout *TFormEditorObjeto::CreaBotones() {
  bitbtAceptar = CreaBotonGlifo(this, GlifoInterfaz::Aceptar);
  bitbtCancelar = CreaBotonGlifo(this, GlifoInterfaz::Cancelar);
  connect(bitbtAceptar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtAceptarClick(); }));
  connect(bitbtCancelar, &QPushButton::clicked, this,
          ManejadorProtegido(this, [this] { bitbtCancelarClick(); }));
  return CreaFilaBotones({bitbtAceptar, bitbtCancelar});
}

void TFormEditorObjeto::reject() { bitbtCancelarClick(); }

void TFormEditorObjeto::keyPressEvent(QKeyEvent *evento) {
  switch (evento->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    (void)ProtegeManejador(this, [this] { // a failure was shown
      error_ = 0;
      // ValidaDatos returns true on failure, so only false leads to accepting.
      if (!ValidaDatos()) bitbtAceptarClick();
    });
    // Not passed on to QDialog, whose own Enter handling would also click the default button.
    return;
  case Qt::Key_Escape: (void)ProtegeManejador(this, [this] { bitbtCancelarClick(); }); return;
  default: QDialog::keyPressEvent(evento);
  }
}

void AnnadeFilaMetros(QGridLayout *rejilla, int fila, QLabel *etiqueta, QLineEdit *edit) {
  QFont normal = FuentePrograma();
  normal.setBold(false);
  auto *unidad = new QLabel(QStringLiteral("m."), rejilla->parentWidget());
  for (QWidget *w :
       {static_cast<QWidget *>(etiqueta), static_cast<QWidget *>(edit), static_cast<QWidget *>(unidad)})
    w->setFont(normal);
  rejilla->addWidget(etiqueta, fila, 0);
  rejilla->addWidget(edit, fila, 1);
  rejilla->addWidget(unidad, fila, 2);
}

std::optional<double> LeeDecimalEdit(QLineEdit *edit) {
  QString texto = edit->text();
  // So "3,25" is read as 3.25; the edit keeps the rewritten text even when no number results.
  texto.replace(QLatin1Char(','), QLatin1Char('.'));
  edit->setText(texto);
  return LeeNumeroCampo(texto.toStdString());
}
