/*
 * Draws the products grid's small icons in code and hands them out by name, with no image files
 * behind them. NombreEsquemaTipo turns a product type into a drawing name, which MapaBitsProducto
 * accepts along with the names of the marks and triangles. Every call paints a new pixmap on a
 * transparent canvas; nothing is cached or shared between calls.
 */
#include "products_ui/iconos_productos.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace {

QPixmap LienzoIcono(int ancho, int alto) {
  QPixmap p(ancho, alto);
  // A new QPixmap holds undefined pixels, so it must be filled before painting.
  p.fill(Qt::transparent);
  return p;
}

void DibujaOk(QPainter &g, QRectF r) {
  g.setPen(QPen(QColor(0, 150, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath c;
  // The points are fractions of r: in an 18 by 18 box the tick starts at (3.24, 9.9), dips to
  // (7.56, 14.4) and ends at (15.3, 3.96).
  c.moveTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.55);
  c.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.80);
  c.lineTo(r.left() + r.width() * 0.85, r.top() + r.height() * 0.22);
  g.drawPath(c);
}

void DibujaProhibido(QPainter &g, QRectF r) {
  // The 2 pixel inset leaves room for half the 2.4 pen, which would otherwise be cut at the edge.
  const QRectF c = r.adjusted(2, 2, -2, -2);
  g.setPen(QPen(QColor(210, 0, 0), 2.4));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(c);
  g.drawLine(QPointF(c.left() + c.width() * 0.2, c.top() + c.height() * 0.2),
             QPointF(c.right() - c.width() * 0.2, c.bottom() - c.height() * 0.2));
}

} // namespace

const char *NombreEsquemaTipo(int tipo) {
  switch (tipo) {
  case 0:
  case 3:
  case 5: return "ESQUEMALUMINARIA";
  case 4: return "ESQUEMABALIZA";
  case 1: return "ESQUEMASOLOUBICABLE";
  // Any other type, negative ones included, still gets a drawable name.
  default: return "ESQUEMADESCONOCIDO";
  }
}

// Names must match exactly, case included; null or an unknown name gives a null pixmap.
QPixmap MapaBitsProducto(const char *nombre) {
  if (!nombre) return {};
  auto es = [nombre](const char *n) { return std::strcmp(nombre, n) == 0; };
  if (es("OK") || es("PROHIBIDO")) {
    QPixmap p = LienzoIcono(18, 18);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (es("OK"))
      DibujaOk(g, QRectF(0, 0, 18, 18));
    else
      DibujaProhibido(g, QRectF(0, 0, 18, 18));
    return p;
  }
  if (es("SINO")) {
    // 18 for the tick, 7 of gap and 18 for the prohibition sign make 43; the bar at 21.5 is the
    // gap's middle.
    QPixmap p = LienzoIcono(43, 18);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    DibujaOk(g, QRectF(0, 0, 18, 18));
    g.setPen(QPen(Qt::black, 1));
    g.drawLine(QPointF(21.5, 3), QPointF(21.5, 15));
    DibujaProhibido(g, QRectF(25, 0, 18, 18));
    return p;
  }
  if (es("TRIANGULOARRIBA") || es("TRIANGULOABAJO")) {
    QPixmap p = LienzoIcono(9, 6);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(60, 60, 60));
    QPolygonF t;
    if (es("TRIANGULOARRIBA"))
      t << QPointF(0, 6) << QPointF(9, 6) << QPointF(4.5, 0);
    else
      t << QPointF(0, 0) << QPointF(9, 0) << QPointF(4.5, 6);
    g.drawPolygon(t);
    return p;
  }
  if (es("ESQUEMALUMINARIA") || es("ESQUEMABALIZA") || es("ESQUEMASOLOUBICABLE") ||
      es("ESQUEMADESCONOCIDO")) {
    QPixmap p = LienzoIcono(32, 14);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    if (es("ESQUEMALUMINARIA")) {
      // A ceiling luminaire: a body with its diffuser and the light below.
      g.setBrush(QColor(235, 235, 235));
      // Half-pixel coordinates keep the 1 pixel outline sharp under antialiasing: a line at 3.5
      // covers exactly pixel 3.
      g.drawRect(QRectF(3.5, 2.5, 25, 6));
      g.setBrush(QColor(255, 210, 0));
      g.drawRect(QRectF(6.5, 8.5, 19, 3));
    } else if (es("ESQUEMABALIZA")) {
      // Marker lights in a row along a line.
      g.drawLine(QPointF(1, 7), QPointF(31, 7));
      g.setBrush(QColor(255, 210, 0));
      for (double x : {4.0, 13.0, 22.0}) g.drawEllipse(QRectF(x, 3.5, 6, 6));
    } else if (es("ESQUEMASOLOUBICABLE")) {
      // A boxed item that is only placed.
      g.setBrush(QColor(200, 40, 40));
      g.drawRoundedRect(QRectF(9.5, 1.5, 13, 11), 2, 2);
    } else {
      g.setBrush(Qt::NoBrush);
      g.drawRect(QRectF(8.5, 0.5, 15, 13));
      QFont f = g.font();
      f.setPixelSize(11);
      f.setBold(true);
      g.setFont(f);
      g.drawText(QRectF(8.5, 0.5, 15, 13), Qt::AlignCenter, QStringLiteral("?"));
    }
    return p;
  }
  return {};
}
