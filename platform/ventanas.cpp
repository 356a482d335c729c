#include "platform/ventanas.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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
  auto *ref = static_cast<QWidget *>(referencia);
  if (!w->isVisible()) {
    // Laid out as showing it would, or a dialog built of layouts would be centred at the small
    // size of a window never shown and open far lower and wider than its owner's middle.
    w->ensurePolished();
    if (QLayout *l = w->layout()) l->activate();
    if (!w->testAttribute(Qt::WA_Resized)) w->adjustSize();
  }
  const RECT r = ObtenRectanguloVentana(ventana);
  int ancho = r.right - r.left, alto = r.bottom - r.top;
  if (!w->isVisible()) {
    // The frame of a window never shown is not known yet: the reference's frame stands for it.
    ancho = w->width();
    alto = w->height();
    if (ref && ref->isWindow()) {
      ancho += ref->frameGeometry().width() - ref->width();
      alto += ref->frameGeometry().height() - ref->height();
    }
  }
  QScreen *pantalla = ref && ref->screen() ? ref->screen() : w->screen();
  if (!pantalla) pantalla = QGuiApplication::primaryScreen();
  int x, y;
  if (ref) {
    RECT rr = ObtenRectanguloVentana(ref);
    if (!ref->isWindow()) {
      // A window inside another (a plan window in the work area): its place on the screen.
      const QPoint origen = ref->mapToGlobal(QPoint(0, 0));
      rr = RECT{origen.x(), origen.y(), origen.x() + ref->width(), origen.y() + ref->height()};
    }
    x = rr.left + (rr.right - rr.left - ancho) / 2;
    y = rr.top + (rr.bottom - rr.top - alto) / 2;
    if (QScreen *centro = QGuiApplication::screenAt(QPoint(rr.left + (rr.right - rr.left) / 2,
                                                           rr.top + (rr.bottom - rr.top) / 2)))
      pantalla = centro;
  } else {
    const QRect p = pantalla ? pantalla->geometry() : QRect(0, 0, 0, 0);
    x = p.left() + (p.width() - ancho) / 2;
    y = p.top() + (p.height() - alto) / 2;
  }
  if (pantalla && w->isWindow()) {
    const QRect zona = pantalla->availableGeometry();
    x = std::max(zona.left(), std::min(x, zona.left() + zona.width() - ancho));
    y = std::max(zona.top(), std::min(y, zona.top() + zona.height() - alto));
  }
  w->move(x, y);
  w->update();
}
