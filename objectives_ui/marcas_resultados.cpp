/*
 * Paints each mark with QPainter on a transparent pixmap, so the cell's background shows around
 * the strokes. The overload for the results table draws nothing itself: it maps its own enum onto
 * the signage marks, which keeps ticks and crosses identical in both places.
 */
#include "objectives_ui/marcas_resultados.h"

#include <QPainter>
#include <QPen>

QPixmap DibujaMarca(MarcaSennal marca) {
  QPixmap imagen(kLadoMarca, kLadoMarca);
  imagen.fill(Qt::transparent);
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (marca) {
  case MarcaSennal::OkNegro:
  case MarcaSennal::Ok: {
    p.setPen(QPen(marca == MarcaSennal::Ok ? QColor(0, 160, 0) : QColor(Qt::black), 2.2, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[3] = {{2.0, 7.0}, {5.0, 10.5}, {11.0, 2.5}};
    p.drawPolyline(tick, 3);
    break;
  }
  // A rectangle on whole pixels (columns 2 to 10, rows 6 and 7) keeps the dash's edges sharp
  // despite antialiasing.
  case MarcaSennal::GuionNegro: p.fillRect(QRect(2, 6, 9, 2), Qt::black); break;
  case MarcaSennal::CruzRoja:
    p.setPen(QPen(QColor(255, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 2.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 2.5), QPointF(2.5, 10.5));
    break;
  }
  return imagen;
}

QPixmap DibujaMarca(MarcaResultado marca) {
  switch (marca) {
  case MarcaResultado::Cumple: return DibujaMarca(MarcaSennal::Ok);
  case MarcaResultado::NoCumple: return DibujaMarca(MarcaSennal::CruzRoja);
  case MarcaResultado::Ninguna: break;
  }
  return QPixmap();
}
