#include "platform/form_barra_progreso.h"

#include "platform/mensajes_pendientes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TFormBarraProgeso::TFormBarraProgeso(QWidget *propietario) : QDialog(propietario) {
  setWindowTitle(QStringLiteral("ORBEL"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // The focus stays where the operation's boxes expect their owner.
  setAttribute(Qt::WA_ShowWithoutActivating);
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

void TFormBarraProgeso::paintEvent(QPaintEvent *evento) {
  ++pintados_;
  QDialog::paintEvent(evento);
  if (esperaPintado_) esperaPintado_->quit();
}

void TFormBarraProgeso::closeEvent(QCloseEvent *evento) { evento->ignore(); }

void TFormBarraProgeso::Pinta() {
  if (!isVisible()) return;
  // The operation holds the main thread: the window system's events (the first expose, the
  // repaints asked for) are handled here, never the user's input to the windows open, nor the
  // catalogue's messages, which wait for the operation's end.
  const ComandoEnCurso bombeo(true);
  if (pintados_ == 0 && !esperaPintado_) {
    QPointer<TFormBarraProgeso> yo(this);
    QEventLoop espera;
    esperaPintado_ = &espera;
    connect(this, &QObject::destroyed, &espera, &QEventLoop::quit);
    // A window the window system never shows (an unmapped display) holds the operation no longer.
    QTimer::singleShot(2000, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeSocketNotifiers);
    if (!yo) return;
    esperaPintado_ = nullptr;
  }
  repaint();
  AtiendeVentanas();
}

void TFormBarraProgeso::AtiendeVentanas() {
  const ComandoEnCurso bombeo(true);
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}
