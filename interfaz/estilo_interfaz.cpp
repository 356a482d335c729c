/*
 * Builders for the shared look: each sets fonts, colours, margins or sizes and leaves texts and
 * signal connections to its caller.
 */
#include "interfaz/estilo_interfaz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

QFont FuentePrograma() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(8);
  return f;
}

void PonFondoPanel(QWidget *widget, QColor color) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, color);
  widget->setPalette(p);
  // Without this Qt does not paint a plain child widget's Window colour.
  widget->setAutoFillBackground(true);
}

QLabel *CreaBandaTitulo(QWidget *padre) {
  auto *banda = new QLabel(padre);
  PonFondoPanel(banda, kColorBandaTitulo);
  QFont f = banda->font();
  f.setBold(true);
  banda->setFont(f);
  banda->setContentsMargins(6, 3, 6, 3);
  banda->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return banda;
}

QPushButton *CreaBotonGlifo(QWidget *padre, GlifoInterfaz glifo) {
  auto *b = new QPushButton(padre);
  b->setIcon(IconoInterfaz(glifo));
  b->setIconSize(QSize(20, 20));
  b->setMinimumSize(QSize(40, 30));
  // Push buttons inside a dialog are auto-default from the start, which lets Enter press them.
  b->setAutoDefault(false);
  return b;
}

QHBoxLayout *CreaFilaBotones(std::initializer_list<QWidget *> botones) {
  auto *fila = new QHBoxLayout;
  // The stretch comes first and takes the spare width, pushing the buttons right.
  fila->addStretch(1);
  for (QWidget *b : botones) fila->addWidget(b);
  return fila;
}
