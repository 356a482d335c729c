#include "platform/form_barra_progreso.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFormBarraProgeso::TFormBarraProgeso(QWidget *propietario) : QDialog(propietario) {
  setWindowTitle(QStringLiteral("ORBEL"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(350, 179);
  setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  auto *disposicion = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  disposicion->addWidget(Label1, 1);
  disposicion->addWidget(ProgressBar1);
}

void TFormBarraProgeso::StepIt() {
  int v = ProgressBar1->value() + paso_;
  if (v > ProgressBar1->maximum())
    v = ProgressBar1->minimum() + (v - ProgressBar1->maximum()); // wraps, as the bar does
  ProgressBar1->setValue(v);
}
