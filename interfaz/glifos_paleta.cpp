/*
 * Draws the palette's glyphs with QPainter instead of loading pictures. IconoPaleta asks
 * DibujaGlifoPaleta for the same glyph at several sizes, and that function either draws it in its
 * own case or passes the painter to DibujaForma, Letra or Escalones. Positions and pen widths are
 * fractions of the side s, so a glyph keeps its proportions at any size. The helpers set the pen
 * and brush they need and do not restore the earlier ones, so whatever is drawn after them must
 * set its own.
 */
#include "interfaz/glifos_paleta.h"

#include "interfaz/estilo_interfaz.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr QColor kObstaculo(128, 128, 128);
constexpr QColor kArea(30, 30, 30);
constexpr QColor kPedestal(0, 150, 60);
constexpr QColor kRecorrido(40, 110, 220);

enum class Forma {
  Rectangulo,
  Circulo,
  Poligono
};

// Serves the nine obstacle, area and pedestal glyphs: the outline tells the shape and the colour
// tells the kind.
void DibujaForma(QPainter &g, double s, Forma forma, QColor color) {
  g.setPen(QPen(color.darker(130), s / 14));
  QColor relleno = color;
  // An alpha of 110 out of 255 leaves the fill about 43% opaque, so the button shows through it
  // while the darker outline stays solid.
  relleno.setAlpha(110);
  g.setBrush(relleno);
  switch (forma) {
  case Forma::Rectangulo: g.drawRect(QRectF(0.16 * s, 0.26 * s, 0.68 * s, 0.48 * s)); break;
  case Forma::Circulo: g.drawEllipse(QRectF(0.18 * s, 0.18 * s, 0.64 * s, 0.64 * s)); break;
  case Forma::Poligono:
    g.drawPolygon(
        QPolygonF({QPointF(0.14 * s, 0.80 * s), QPointF(0.22 * s, 0.22 * s), QPointF(0.56 * s, 0.38 * s),
                   QPointF(0.86 * s, 0.16 * s), QPointF(0.80 * s, 0.84 * s)}));
    break;
  }
}

void Letra(QPainter &g, double s, const QString &letra, QColor fondo, QColor tinta) {
  g.setPen(QPen(fondo.darker(140), s / 16));
  g.setBrush(fondo);
  g.drawRoundedRect(QRectF(0.12 * s, 0.12 * s, 0.76 * s, 0.76 * s), 0.12 * s, 0.12 * s);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  // The size is in pixels, not points, so the letter follows the pixmap and not the screen's
  // resolution. A side of 16 gives 8 (8.96 cut down); the floor of 6 matters only for sides below
  // 11, and also keeps the size above zero, as setPixelSize requires.
  f.setPixelSize(std::max(6, static_cast<int>(0.56 * s)));
  g.setFont(f);
  g.setPen(tinta);
  g.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, letra);
}

void Escalones(QPainter &g, double s) {
  g.setPen(QPen(kColorTintaGlifos, s / 14));
  g.setBrush(QColor(230, 200, 140));
  QPolygonF p;
  p << QPointF(0.12 * s, 0.86 * s);
  double x = 0.12, y = 0.86;
  // Each turn goes up 0.17 and then right 0.18, adding one step. From (0.12, 0.86) the treads lie
  // at heights 0.69, 0.52, 0.35 and 0.18, and x ends at 0.84.
  for (int i = 0; i < 4; ++i) {
    y -= 0.17;
    p << QPointF(x * s, y * s);
    x += 0.18;
    p << QPointF(x * s, y * s);
  }
  // Drops from the top step to the base line; drawPolygon closes the outline back to the first
  // point.
  p << QPointF(x * s, 0.86 * s);
  g.drawPolygon(p);
}

} // namespace

QPixmap DibujaGlifoPaleta(GlifoPaleta glifo, int lado) {
  QPixmap p(lado, lado);
  // A new QPixmap has undefined contents, so it must be cleared before drawing; transparent lets
  // the button's background show around the glyph.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // Held as a double so that divisions such as s / 14 keep their fraction: at a side of 20 that is
  // 1.43, where integers would give 1.
  const double s = lado;
  // There is no default branch: a value without a case would come back as a fully transparent
  // pixmap.
  switch (glifo) {
  case GlifoPaleta::Lupa:
    g.setPen(QPen(kColorTintaGlifos, s / 10));
    g.setBrush(QColor(210, 230, 250));
    g.drawEllipse(QRectF(0.14 * s, 0.12 * s, 0.50 * s, 0.50 * s));
    g.setPen(QPen(kColorTintaGlifos, s / 7, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0.58 * s, 0.58 * s), QPointF(0.86 * s, 0.86 * s));
    g.setPen(QPen(kColorTintaGlifos, s / 14));
    // The two strokes cross at (0.39, 0.37), the centre of the lens, and make its plus sign.
    g.drawLine(QPointF(0.27 * s, 0.37 * s), QPointF(0.51 * s, 0.37 * s));
    g.drawLine(QPointF(0.39 * s, 0.25 * s), QPointF(0.39 * s, 0.49 * s));
    break;
  case GlifoPaleta::PlanoCompleto:
    g.setPen(QPen(kColorTintaGlifos, s / 14));
    g.setBrush(QColor(240, 240, 240));
    g.drawRect(QRectF(0.26 * s, 0.30 * s, 0.48 * s, 0.40 * s));
    g.setPen(QPen(kRecorrido, s / 12, Qt::SolidLine, Qt::RoundCap));
    // Each tuple is a corner and the directions that lead inwards from it. The one at (0.92, 0.08)
    // with (-1, 1) draws a stroke to (0.76, 0.08) and another to (0.92, 0.24).
    for (auto [x, y, dx, dy] : {std::tuple{0.08, 0.08, 1, 1}, std::tuple{0.92, 0.08, -1, 1},
                                std::tuple{0.08, 0.92, 1, -1}, std::tuple{0.92, 0.92, -1, -1}}) {
      g.drawLine(QPointF(x * s, y * s), QPointF((x + 0.16 * dx) * s, y * s));
      g.drawLine(QPointF(x * s, y * s), QPointF(x * s, (y + 0.16 * dy) * s));
    }
    break;
  case GlifoPaleta::Origen:
    g.setPen(QPen(kColorTintaGlifos, s / 12, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0.22 * s, 0.82 * s), QPointF(0.22 * s, 0.12 * s));
    g.drawLine(QPointF(0.22 * s, 0.82 * s), QPointF(0.90 * s, 0.82 * s));
    g.drawLine(QPointF(0.22 * s, 0.12 * s), QPointF(0.14 * s, 0.24 * s));
    g.drawLine(QPointF(0.22 * s, 0.12 * s), QPointF(0.30 * s, 0.24 * s));
    g.drawLine(QPointF(0.90 * s, 0.82 * s), QPointF(0.78 * s, 0.74 * s));
    g.drawLine(QPointF(0.90 * s, 0.82 * s), QPointF(0.78 * s, 0.90 * s));
    // The dot comes last so that it covers the joint where both axes start.
    g.setBrush(QColor(220, 40, 40));
    g.setPen(Qt::NoPen);
    g.drawEllipse(QPointF(0.22 * s, 0.82 * s), 0.09 * s, 0.09 * s);
    break;
  case GlifoPaleta::Escala: {
    g.setPen(QPen(kColorTintaGlifos, s / 16));
    g.setBrush(QColor(250, 224, 120));
    g.drawRect(QRectF(0.08 * s, 0.36 * s, 0.84 * s, 0.28 * s));
    for (int i = 1; i < 8; ++i) {
      // 0.105 is an eighth of the ruler's 0.84, so seven marks divide it into eight parts; the
      // ends need none, being the rectangle's sides. Odd marks stop at 0.46 and even ones reach
      // 0.52.
      const double x = 0.08 + 0.105 * i;
      g.drawLine(QPointF(x * s, 0.36 * s), QPointF(x * s, (i % 2 ? 0.46 : 0.52) * s));
    }
    break;
  }
  case GlifoPaleta::ObstaculoRectangulo: DibujaForma(g, s, Forma::Rectangulo, kObstaculo); break;
  case GlifoPaleta::ObstaculoCirculo: DibujaForma(g, s, Forma::Circulo, kObstaculo); break;
  case GlifoPaleta::ObstaculoPoligono: DibujaForma(g, s, Forma::Poligono, kObstaculo); break;
  case GlifoPaleta::Pared:
    // Square caps and mitred joins keep the ends and corners of this thick line sharp.
    g.setPen(QPen(kObstaculo.darker(140), s / 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    g.setBrush(Qt::NoBrush);
    g.drawPolyline(QPolygonF({QPointF(0.14 * s, 0.84 * s), QPointF(0.14 * s, 0.24 * s),
                              QPointF(0.62 * s, 0.24 * s), QPointF(0.86 * s, 0.60 * s)}));
    break;
  case GlifoPaleta::AreaRectangulo: DibujaForma(g, s, Forma::Rectangulo, kArea); break;
  case GlifoPaleta::AreaCirculo: DibujaForma(g, s, Forma::Circulo, kArea); break;
  case GlifoPaleta::AreaPoligono: DibujaForma(g, s, Forma::Poligono, kArea); break;
  case GlifoPaleta::PedestalRectangulo: DibujaForma(g, s, Forma::Rectangulo, kPedestal); break;
  case GlifoPaleta::PedestalCirculo: DibujaForma(g, s, Forma::Circulo, kPedestal); break;
  case GlifoPaleta::PedestalPoligono: DibujaForma(g, s, Forma::Poligono, kPedestal); break;
  case GlifoPaleta::Recorrido: {
    // Qt counts dash lengths in pen widths, so the dashes scale with the glyph too.
    g.setPen(QPen(kRecorrido, s / 9, Qt::DashLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    g.drawPolyline(QPolygonF({QPointF(0.12 * s, 0.84 * s), QPointF(0.40 * s, 0.50 * s),
                              QPointF(0.62 * s, 0.62 * s), QPointF(0.84 * s, 0.22 * s)}));
    g.setPen(QPen(kRecorrido, s / 9, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0.84 * s, 0.22 * s), QPointF(0.66 * s, 0.26 * s));
    g.drawLine(QPointF(0.84 * s, 0.22 * s), QPointF(0.86 * s, 0.40 * s));
    break;
  }
  case GlifoPaleta::PuntoSeguridad:
    Letra(g, s, QStringLiteral("S"), QColor(255, 255, 255), QColor(200, 0, 0));
    break;
  case GlifoPaleta::CuadroElectrico:
    Letra(g, s, QStringLiteral("E"), QColor(255, 230, 80), QColor(40, 40, 40));
    break;
  case GlifoPaleta::SalidaHabitual: Letra(g, s, QStringLiteral("H"), QColor(0, 140, 70), Qt::white); break;
  case GlifoPaleta::SalidaEmergencia: Letra(g, s, QStringLiteral("G"), QColor(0, 110, 50), Qt::white); break;
  case GlifoPaleta::NoSalida: Letra(g, s, QStringLiteral("N"), QColor(200, 30, 30), Qt::white); break;
  case GlifoPaleta::Escalera: Escalones(g, s); break;
  case GlifoPaleta::BorrarEscaleras:
    Escalones(g, s);
    // The cross must follow Escalones, or the filled stairs would cover part of it.
    g.setPen(QPen(QColor(200, 0, 0), s / 9, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0.16 * s, 0.16 * s), QPointF(0.84 * s, 0.84 * s));
    g.drawLine(QPointF(0.84 * s, 0.16 * s), QPointF(0.16 * s, 0.84 * s));
    break;
  }
  return p;
}

QIcon IconoPaleta(GlifoPaleta glifo) {
  QIcon icono;
  // Drawing each size afresh gives it lines of fitting width (s / 14 is 1.1 pixels at 16 and 2.9
  // at 40) and lets QIcon serve these sizes without scaling one picture.
  for (int lado : {16, 20, 32, 40}) icono.addPixmap(DibujaGlifoPaleta(glifo, lado));
  return icono;
}
