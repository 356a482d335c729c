/*
 * Clicks, arrow keys and the wheel are turned into a wanted tab index and handed to CambiaPestana,
 * which checks the range, asks the veto and only then sets the index. The handlers take these
 * events over because QTabBar's own would change the tab without asking.
 */
#include "interfaz/barra_pestanas.h"

#include "core/protege_manejador.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TBarraPestanas::TBarraPestanas(QWidget *padre) : QTabBar(padre) {
  setCursor(Qt::PointingHandCursor);
  setExpanding(false);
  setDrawBase(false);
  setElideMode(Qt::ElideNone);
  setUsesScrollButtons(true);
}

void TBarraPestanas::PonAnchoPestana(int ancho) {
  anchoPestana_ = ancho;
  updateGeometry();
  update();
}

void TBarraPestanas::PonTamanoLetra(int puntos) {
  puntos_ = puntos;
  updateGeometry();
  update();
}

void TBarraPestanas::PonMargenAlto(int pixeles) {
  margenAlto_ = pixeles;
  updateGeometry();
  update();
}

// tabSizeHint and paintEvent both take their font here, so a caption is measured with the face it
// is drawn in.
QFont TBarraPestanas::FuentePestana(bool activa) const {
  QFont f = font();
  f.setPointSize(puntos_);
  f.setBold(activa);
  f.setUnderline(!activa);
  return f;
}

QSize TBarraPestanas::tabSizeHint(int indice) const {
  // The bold face is the wider one: a caption never gets cut when it becomes the active tab.
  const QFontMetrics m(FuentePestana(true));
  // With a width of 300, a caption of 200 pixels gives a 300-pixel tab and one of 290 gives 314.
  const int texto = m.horizontalAdvance(tabText(indice)) + 24;
  return QSize(std::max(anchoPestana_, texto), m.height() + margenAlto_);
}

QSize TBarraPestanas::minimumTabSizeHint(int indice) const { return tabSizeHint(indice); }

void TBarraPestanas::paintEvent(QPaintEvent *) {
  QPainter g(this);
  for (int i = 0; i < count(); ++i) {
    if (!isTabVisible(i)) continue; // a hidden tab keeps a stale rectangle
    // The 2 pixels left unpainted at the right separate a tab from its neighbour.
    const QRect r = tabRect(i).adjusted(0, 0, -2, 0);
    const bool activa = i == currentIndex();
    g.fillRect(r, activa ? QColor(0, 0, 0) : QColor(210, 214, 215));
    g.setFont(FuentePestana(activa));
    g.setPen(activa ? Qt::white : Qt::black);
    g.drawText(r, Qt::AlignCenter, tabText(i));
  }
}

bool TBarraPestanas::CambiaPestana(int indice) {
  if (indice < 0 || indice >= count()) return false;
  // The current tab counts as reached without asking the veto.
  if (indice == currentIndex()) return true;
  if (puedeCambiar && !puedeCambiar(currentIndex(), indice)) return false;
  setCurrentIndex(indice);
  // Read again, since a slot of currentChanged may have moved the tab on.
  return currentIndex() == indice;
}

void TBarraPestanas::mousePressEvent(QMouseEvent *evento) {
  if (evento->button() != Qt::LeftButton) {
    evento->ignore();
    return;
  }
  const int indice = tabAt(evento->position().toPoint());
  if (indice >= 0) (void)ProtegeManejador(this, [&] { CambiaPestana(indice); });
  evento->accept();
}

void TBarraPestanas::keyPressEvent(QKeyEvent *evento) {
  int nueva = -1;
  switch (evento->key()) {
  case Qt::Key_Left:
  case Qt::Key_Up: nueva = currentIndex() - 1; break;
  case Qt::Key_Right:
  case Qt::Key_Down: nueva = currentIndex() + 1; break;
  case Qt::Key_Home: nueva = 0; break;
  case Qt::Key_End: nueva = count() - 1; break;
  default: QTabBar::keyPressEvent(evento); return;
  }
  (void)ProtegeManejador(this, [&] { CambiaPestana(nueva); });
  evento->accept();
}

void TBarraPestanas::wheelEvent(QWheelEvent *evento) {
  const int delta = evento->angleDelta().y() != 0 ? evento->angleDelta().y() : evento->angleDelta().x();
  // One step per event whatever the size of delta; a positive one goes to the previous tab.
  if (delta != 0) (void)ProtegeManejador(this, [&] { CambiaPestana(currentIndex() + (delta > 0 ? -1 : 1)); });
  evento->accept();
}
