/*
 * A single frame marks the tool in use: MarcaBoton moves it to the button and QuitaMarcaBoton
 * hides it, so one control at most is marked, and the frame's hidden flag is the state the queries
 * read.
 */
#include "interfaz/form_paleta_control.h"

#include <QFrame>
#include <QResizeEvent>

TFormPaletaControl::TFormPaletaControl(QWidget *propietario) : QWidget(propietario) {
  QFont fuente(QStringLiteral("Verdana"));
  fuente.setPointSize(8);
  setFont(fuente);
  setAutoFillBackground(true);
  if (propietario) setGeometry(propietario->rect());
  shBorde_ = new QFrame(this);
  shBorde_->setAttribute(Qt::WA_TransparentForMouseEvents);
  shBorde_->setStyleSheet(QStringLiteral("background: transparent; border: 2px solid rgb(255, 86, 30);"));
  shBorde_->hide();
}

void TFormPaletaControl::MarcaBoton(QWidget *control) {
  if (!control) return;
  QWidget *padre = control->parentWidget() ? control->parentWidget() : this;
  // geometry() is in the parent's coordinates, so the frame must share that parent; setParent also
  // hides it, hence the show() below.
  shBorde_->setParent(padre);
  const QRect r = control->geometry();
  shBorde_->setGeometry(r.left() - 1, r.top() - 1, r.width() + 3, r.height() + 3);
  shBorde_->show();
  shBorde_->lower();
  marcado_ = control;
}

void TFormPaletaControl::QuitaMarcaBoton() {
  shBorde_->hide();
  marcado_ = nullptr;
}

// isHidden reads the frame's own flag; isVisible would also turn false with a hidden ancestor.
bool TFormPaletaControl::HayBotonMarcado() const { return !shBorde_->isHidden(); }

QWidget *TFormPaletaControl::ObtenBotonMarcado() const {
  return HayBotonMarcado() ? marcado_.data() : nullptr;
}

void TFormPaletaControl::resizeEvent(QResizeEvent *evento) { QWidget::resizeEvent(evento); }
