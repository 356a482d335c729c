#include "platform/ventanas.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

HVentana ObtenVentanaConFoco() {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return nullptr;
  return QApplication::activeWindow();
}

RECT ObtenRectanguloVentana(HVentana ventana) {
  auto *w = static_cast<QWidget *>(ventana);
  if (!w) return {};
  const QRect r = w->frameGeometry();
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CentraVentana(HVentana ventana, HVentana referencia) {
  auto *w = static_cast<QWidget *>(ventana);
  if (!w) return;
  const RECT r = ObtenRectanguloVentana(ventana);
  const int ancho = r.right - r.left, alto = r.bottom - r.top;
  int x, y;
  if (auto *ref = static_cast<QWidget *>(referencia)) {
    const RECT rr = ObtenRectanguloVentana(ref);
    x = rr.left + (rr.right - rr.left - ancho) / 2;
    y = rr.top + (rr.bottom - rr.top - alto) / 2;
  } else {
    QScreen *pantalla = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect p = pantalla ? pantalla->geometry() : QRect(0, 0, 0, 0);
    x = (p.width() - ancho) / 2;
    y = (p.height() - alto) / 2;
  }
  w->move(x, y);
  w->update();
}
