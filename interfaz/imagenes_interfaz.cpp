/*
 * Paints the program's pictures in code, with no image files: each function makes a pixmap, opens
 * a painter on it and draws shapes placed as fractions of the requested size, so one drawing
 * serves several sizes. Later shapes cover earlier ones, so the order of the calls is part of each
 * picture. IconoInterfaz builds its icon from DibujaGlifoInterfaz at five sizes, and
 * ImagenFabricante embeds the result of LogoProducto. Nothing is cached, so every call paints
 * again.
 */
#include "interfaz/imagenes_interfaz.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/texto_nombrado.h"
#include "interfaz/estilo_interfaz.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr QColor kVerdeMarca(0, 140, 70);

// A new QPixmap holds undefined pixels, so the transparent fill must come before any painting;
// otherwise the parts no shape covers would show garbage.
QPixmap Lienzo(QSize tam) {
  QPixmap p(tam);
  p.fill(Qt::transparent);
  return p;
}

// The closed outline through the vertices, given as fractions of the side s of the glyph's box.
QPainterPath Contorno(double s, std::initializer_list<QPointF> vertices) {
  QPainterPath contorno;
  for (const QPointF &v : vertices) {
    // The path has no elements only before the first vertex, which must open it with moveTo. With
    // s = 32 the vertex (0.22, 0.08) lands at (7.04, 2.56).
    if (contorno.elementCount() == 0)
      contorno.moveTo(v * s);
    else
      contorno.lineTo(v * s);
  }
  // Adds the edge from the last vertex back to the first, so callers do not repeat the first one.
  contorno.closeSubpath();
  return contorno;
}

// A sheet of paper with a folded corner, in a box of side s.
void Hoja(QPainter &g, double s) {
  // The white brush and the ink pen stay set on the painter afterwards, so a caller that goes on
  // drawing sets its own.
  g.setBrush(Qt::white);
  g.setPen(QPen(kColorTintaGlifos, s / 20));
  g.drawPath(Contorno(s, {{0.22, 0.08}, {0.62, 0.08}, {0.80, 0.26}, {0.80, 0.92}, {0.22, 0.92}}));
  // These two strokes meet at (0.62, 0.26) and close a triangle with the outline's cut corner,
  // which reads as the fold.
  g.drawLine(QPointF(0.62 * s, 0.08 * s), QPointF(0.62 * s, 0.26 * s));
  g.drawLine(QPointF(0.62 * s, 0.26 * s), QPointF(0.80 * s, 0.26 * s));
}

// Call it after Hoja, since it paints over the sheet. The band runs from 0.30 to 0.98 of the
// width, past the sheet's right edge at 0.80. It leaves its own font, brush and white pen on the
// painter.
void Rotulo(QPainter &g, double s, const QString &texto, QColor fondo) {
  QRectF r(0.30 * s, 0.52 * s, 0.68 * s, 0.34 * s);
  g.setPen(Qt::NoPen);
  g.setBrush(fondo);
  g.drawRoundedRect(r, s / 16, s / 16);
  QFont f;
  // The floor of 5 keeps small glyphs from getting a tiny font: at s = 32 the size is 7 (7.68 cut
  // down), at s = 16 it would be 3 and becomes 5.
  f.setPixelSize(std::max(5, static_cast<int>(0.24 * s)));
  f.setBold(true);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(r, Qt::AlignCenter, texto);
}

} // namespace

// Each case sets its own pen and brush, because nothing is restored between steps. The switch has
// no default: a value outside the enumeration would give an empty, transparent pixmap.
QPixmap DibujaGlifoInterfaz(GlifoInterfaz glifo, int lado) {
  QPixmap p = Lienzo(QSize(lado, lado));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const double s = lado;
  switch (glifo) {
  case GlifoInterfaz::NuevoProyecto:
    Hoja(g, s);
    // The plus is centred at (0.51, 0.62), halfway between the sheet's sides at 0.22 and 0.80, and
    // both strokes reach 0.17 from that centre.
    g.setPen(QPen(kVerdeMarca, s / 9, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0.51 * s, 0.45 * s), QPointF(0.51 * s, 0.79 * s));
    g.drawLine(QPointF(0.34 * s, 0.62 * s), QPointF(0.68 * s, 0.62 * s));
    break;
  case GlifoInterfaz::AbrirProyecto: {
    g.setPen(QPen(kColorTintaGlifos, s / 20));
    g.setBrush(QColor(236, 196, 92));
    g.drawPath(
        Contorno(s, {{0.08, 0.22}, {0.36, 0.22}, {0.44, 0.32}, {0.84, 0.32}, {0.84, 0.82}, {0.08, 0.82}}));
    // The lighter front flap is drawn second so that it hides the lower part of the back, with
    // which it shares the bottom edge at 0.82.
    g.setBrush(QColor(250, 220, 120));
    g.drawPolygon(QPolygonF({QPointF(0.08 * s, 0.82 * s), QPointF(0.22 * s, 0.46 * s),
                             QPointF(0.96 * s, 0.46 * s), QPointF(0.84 * s, 0.82 * s)}));
    break;
  }
  case GlifoInterfaz::GuardarProyecto:
    g.setPen(QPen(kColorTintaGlifos, s / 20));
    g.setBrush(QColor(60, 90, 150));
    g.drawRoundedRect(QRectF(0.12 * s, 0.12 * s, 0.76 * s, 0.76 * s), s / 14, s / 14);
    g.setBrush(Qt::white);
    g.drawRect(QRectF(0.26 * s, 0.12 * s, 0.48 * s, 0.30 * s));
    g.setBrush(QColor(200, 205, 215));
    g.drawRect(QRectF(0.28 * s, 0.56 * s, 0.44 * s, 0.32 * s));
    break;
  case GlifoInterfaz::ImprimirInforme:
    g.setPen(QPen(kColorTintaGlifos, s / 20));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(0.26 * s, 0.08 * s, 0.48 * s, 0.34 * s));
    // The body hides the end of the upper sheet (0.36 to 0.42), and the lower sheet, drawn next,
    // covers the body from 0.60 down, so the paper seems to pass through the printer.
    g.setBrush(QColor(150, 155, 165));
    g.drawRoundedRect(QRectF(0.08 * s, 0.36 * s, 0.84 * s, 0.36 * s), s / 14, s / 14);
    g.setBrush(Qt::white);
    g.drawRect(QRectF(0.26 * s, 0.60 * s, 0.48 * s, 0.32 * s));
    g.setPen(QPen(kColorTintaGlifos, s / 28));
    g.drawLine(QPointF(0.34 * s, 0.72 * s), QPointF(0.66 * s, 0.72 * s));
    g.drawLine(QPointF(0.34 * s, 0.82 * s), QPointF(0.60 * s, 0.82 * s));
    break;
  case GlifoInterfaz::ExportarRTF:
    Hoja(g, s);
    Rotulo(g, s, QStringLiteral("RTF"), QColor(40, 90, 170));
    break;
  case GlifoInterfaz::ExportarPresupuesto:
    Hoja(g, s);
    g.setPen(QPen(kColorTintaGlifos, s / 24));
    // Both text lines stay above the label, which starts at 0.52 of the height.
    for (double y : {0.30, 0.40}) g.drawLine(QPointF(0.30 * s, y * s), QPointF(0.66 * s, y * s));
    Rotulo(g, s, QStringLiteral("€"), kVerdeMarca);
    break;
  case GlifoInterfaz::Aceptar:
    g.setPen(QPen(kVerdeMarca, s / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(
        QPolygonF({QPointF(0.18 * s, 0.52 * s), QPointF(0.42 * s, 0.76 * s), QPointF(0.84 * s, 0.24 * s)}));
    break;
  case GlifoInterfaz::Cancelar:
    g.setPen(QPen(QColor(200, 40, 40), s / 7, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(0.22 * s, 0.22 * s), QPointF(0.78 * s, 0.78 * s));
    g.drawLine(QPointF(0.78 * s, 0.22 * s), QPointF(0.22 * s, 0.78 * s));
    break;
  case GlifoInterfaz::Borrar:
    // A waste bin: its lid with the handle, its body with three ribs.
    g.setPen(QPen(kColorTintaGlifos, s / 16));
    // Handle, lid and body meet edge to edge: 0.08 to 0.18, 0.18 to 0.30 and 0.30 to 0.92 of the
    // height.
    g.setBrush(QColor(200, 205, 215));
    g.drawRect(QRectF(0.40 * s, 0.08 * s, 0.20 * s, 0.10 * s));
    g.drawRect(QRectF(0.16 * s, 0.18 * s, 0.68 * s, 0.12 * s));
    g.drawPolygon(QPolygonF({QPointF(0.22 * s, 0.30 * s), QPointF(0.78 * s, 0.30 * s), QPointF(0.72 * s, 0.92 * s),
                             QPointF(0.28 * s, 0.92 * s)}));
    for (double x : {0.38, 0.50, 0.62}) g.drawLine(QPointF(x * s, 0.42 * s), QPointF(x * s, 0.82 * s));
    break;
  }
  return p;
}

// A null theme name means that our glyph is used whatever the desktop theme offers.
QIcon IconoInterfaz(GlifoInterfaz glifo) {
  const char *tema = nullptr;
  switch (glifo) {
  case GlifoInterfaz::NuevoProyecto: tema = "document-new"; break;
  case GlifoInterfaz::AbrirProyecto: tema = "document-open"; break;
  case GlifoInterfaz::GuardarProyecto: tema = "document-save"; break;
  case GlifoInterfaz::ImprimirInforme: tema = "document-print"; break;
  case GlifoInterfaz::ExportarRTF: tema = nullptr; break; // no generic icon says "RTF"
  case GlifoInterfaz::ExportarPresupuesto: tema = nullptr; break;
  case GlifoInterfaz::Aceptar: tema = "dialog-ok"; break;
  case GlifoInterfaz::Cancelar: tema = "dialog-cancel"; break;
  case GlifoInterfaz::Borrar: tema = "edit-delete"; break;
  }
  QIcon propio;
  // Several sizes let QIcon pick a drawing near the size it needs instead of scaling a single one.
  for (int lado : {16, 20, 24, 32, 48}) propio.addPixmap(DibujaGlifoInterfaz(glifo, lado));
  // fromTheme returns the second argument when the theme lacks that name, so the glyphs have to be
  // ready before the call.
  return tema ? QIcon::fromTheme(QString::fromLatin1(tema), propio) : propio;
}

QPixmap ImagenBotonPliegue(const char *nombre, QSize tam) {
  QPixmap p(tam);
  p.fill(QColor(198, 198, 198));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The null test must come first, as strcmp cannot take null. Null and any name other than this
  // one give the arrows to the right.
  const bool pliega = nombre && std::strcmp(nombre, "HIRUKIEZKER") == 0;
  // a is half a triangle's height. The centres lie 3a apart, so the gaps measure a and the whole
  // group 8a: with w = 10 and h = 100, a is 8, the centres are at 26, 50 and 74, and the group
  // spans 18 to 82. A button lower than 8a cuts the outer triangles.
  const double w = tam.width(), h = tam.height(), c = h / 2, a = std::max(3.0, w * 0.8);
  g.setPen(Qt::NoPen);
  g.setBrush(kColorTintaGlifos);
  // Three small triangles along the button's middle, pointing where the panel goes.
  for (double dy : {-a * 3, 0.0, a * 3}) {
    const double y = c + dy;
    if (pliega)
      g.drawPolygon(QPolygonF({QPointF(w * 0.85, y - a), QPointF(w * 0.85, y + a), QPointF(w * 0.15, y)}));
    else
      g.drawPolygon(QPolygonF({QPointF(w * 0.15, y - a), QPointF(w * 0.15, y + a), QPointF(w * 0.85, y)}));
  }
  return p;
}

// Everything is measured from the height; the width only sets how much room the lettering has.
// kemro switches the mark's colour, the text colour and the text together.
QPixmap LogoProducto(bool kemro, QSize tam) {
  QPixmap p = Lienzo(tam);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setRenderHint(QPainter::TextAntialiasing);
  const double h = tam.height();
  // The mark: a green square with a white arrow through a doorway.
  const QRectF marca(1, 1, h - 2, h - 2);
  g.setPen(Qt::NoPen);
  g.setBrush(kemro ? QColor(200, 30, 40) : kVerdeMarca);
  g.drawRoundedRect(marca, h / 8, h / 8);
  g.setBrush(Qt::white);
  g.drawRect(QRectF(marca.left() + h * 0.58, marca.top() + h * 0.18, h * 0.22, h * 0.62));
  // The arrow's seven corners: the shaft lies between 0.42 and 0.58, the head widens to 0.28 and
  // 0.72, and the tip stops at 0.54, just short of the doorway at 0.58.
  g.drawPolygon(QPolygonF({QPointF(marca.left() + h * 0.14, marca.top() + h * 0.42),
                           QPointF(marca.left() + h * 0.36, marca.top() + h * 0.42),
                           QPointF(marca.left() + h * 0.36, marca.top() + h * 0.28),
                           QPointF(marca.left() + h * 0.54, marca.top() + h * 0.50),
                           QPointF(marca.left() + h * 0.36, marca.top() + h * 0.72),
                           QPointF(marca.left() + h * 0.36, marca.top() + h * 0.58),
                           QPointF(marca.left() + h * 0.14, marca.top() + h * 0.58)}));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  f.setPixelSize(std::max(6, static_cast<int>(h * 0.62)));
  g.setFont(f);
  g.setPen(kemro ? QColor(120, 20, 30) : kColorTintaGlifos);
  // The text starts 0.15 h after the square: for 200 x 40 its box begins at x = 46 and is 154
  // wide. Nothing shrinks the font here, so a size too narrow for the name does not show it whole.
  g.drawText(QRectF(h + h * 0.15, 0, tam.width() - h * 1.15, h), Qt::AlignLeft | Qt::AlignVCenter,
             kemro ? QStringLiteral("KEMRO") : QStringLiteral("ORBEL"));
  return p;
}

QPixmap ImagenFabricante(QSize tam) {
  QPixmap p(tam);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient cielo(0, 0, 0, tam.height());
  cielo.setColorAt(0, QColor(230, 240, 236));
  cielo.setColorAt(1, QColor(190, 214, 204));
  // The gradient covers the whole pixmap, so no fill is needed before it.
  g.fillRect(p.rect(), cielo);
  // The maker's name at the left; a lit exit sign over a doorway at the right, as the maker's
  // products are seen on site.
  const double w = tam.width(), h = tam.height();
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(120, 130, 140));
  g.drawRect(QRectF(w * 0.56, h * 0.40, w * 0.34, h * 0.60));
  g.setBrush(QColor(60, 66, 74));
  g.drawRect(QRectF(w * 0.60, h * 0.46, w * 0.26, h * 0.54));
  const QRectF rotulo(w * 0.56, h * 0.12, w * 0.34, h * 0.20);
  g.setBrush(kVerdeMarca);
  g.drawRoundedRect(rotulo, h * 0.02, h * 0.02);
  // The inset leaves a green margin round the logo: a sign 136 x 40 gives 119.68 x 28.8, rounded
  // to 120 x 29 for LogoProducto. The logo's transparent background lets the sign's green show
  // through.
  const QRectF dentro = rotulo.adjusted(rotulo.width() * 0.06, rotulo.height() * 0.14, -rotulo.width() * 0.06,
                                        -rotulo.height() * 0.14);
  g.drawPixmap(dentro.topLeft(), LogoProducto(false, dentro.size().toSize()));
  const QRectF nombre(w * 0.04, h * 0.30, w * 0.46, h * 0.30);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  // Starts at 16% of the height (32 for h = 200) and loses a pixel at a time below. The floor of 8
  // ends the loop even when the box is too narrow for the name.
  f.setPixelSize(std::max(8, static_cast<int>(h * 0.16)));
  // As large as the name fits in its box.
  while (f.pixelSize() > 8 && QFontMetricsF(f).horizontalAdvance(QStringLiteral("TRAVENIO")) > nombre.width())
    f.setPixelSize(f.pixelSize() - 1);
  g.setFont(f);
  g.setPen(kColorTintaGlifos);
  g.drawText(nombre, Qt::AlignCenter, QStringLiteral("TRAVENIO"));
  // Copied after the loop, so the motto follows the fitted size: a third of it, never under 7.
  QFont lema = f;
  lema.setBold(false);
  lema.setPixelSize(std::max(7, f.pixelSize() / 3));
  g.setFont(lema);
  g.setPen(kVerdeMarca);
  g.drawText(QRectF(nombre.left(), nombre.bottom(), nombre.width(), h * 0.12),
             Qt::AlignHCenter | Qt::AlignTop,
             QString::fromUtf8(TextoNombrado("LEMA_MARCA", "emergencia · señalización")));
  return p;
}

QPixmap ImagenCategoriaSennalizacion(const char *categoria, QSize tam) {
  QPixmap imagen(tam);
  const COLORREF c = GestorSennalizacion::ObtenColorCategoria(categoria);
  // COLORREF keeps red in its lowest byte, then green, then blue: 0x00468C00 gives red 0, green
  // 140, blue 70. Passing the number straight to QColor would swap red and blue.
  imagen.fill(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // A white mark tells the categories apart beside their colours: an arrow for evacuation, a flame
  // for fire equipment, an "i" for information; any other scope keeps a plain frame.
  const double w = tam.width(), h = tam.height();
  // Upper case makes "evac" match as well, and a null category becomes an empty text that ends in
  // the plain frame.
  const QString nombre = QString::fromLatin1(categoria ? categoria : "").toUpper();
  if (nombre == QLatin1String("EVAC")) {
    p.drawPolygon(QPolygonF({QPointF(0.18 * w, 0.40 * h), QPointF(0.55 * w, 0.40 * h), QPointF(0.55 * w, 0.18 * h),
                             QPointF(0.84 * w, 0.50 * h), QPointF(0.55 * w, 0.82 * h), QPointF(0.55 * w, 0.60 * h),
                             QPointF(0.18 * w, 0.60 * h)}));
  } else if (nombre == QLatin1String("FIRE")) {
    // A flame with its main tongue and a smaller one on the left.
    QPainterPath llama;
    // The path climbs the left side to the small tip (0.37, 0.30), drops to the notch (0.47,
    // 0.50), rises to the main tip (0.58, 0.08) and comes down the right side to its start.
    llama.moveTo(0.50 * w, 0.90 * h);
    llama.cubicTo(0.30 * w, 0.90 * h, 0.27 * w, 0.60 * h, 0.37 * w, 0.30 * h);
    llama.cubicTo(0.40 * w, 0.46 * h, 0.44 * w, 0.50 * h, 0.47 * w, 0.50 * h);
    llama.cubicTo(0.45 * w, 0.32 * h, 0.52 * w, 0.20 * h, 0.58 * w, 0.08 * h);
    llama.cubicTo(0.72 * w, 0.34 * h, 0.74 * w, 0.60 * h, 0.69 * w, 0.74 * h);
    llama.cubicTo(0.65 * w, 0.88 * h, 0.58 * w, 0.90 * h, 0.50 * w, 0.90 * h);
    p.drawPath(llama);
  } else if (nombre == QLatin1String("INFOR")) {
    // The dot and the stem share the width d, taken from the height so that the dot stays round.
    // At h = 14, d is 2.52, the stem starts 1.4 d below the dot's top, at about 5.5, and ends at
    // 12.04.
    const double d = std::max(2.0, 0.18 * h);
    p.drawEllipse(QRectF(0.5 * w - d / 2, 0.14 * h, d, d));
    p.drawRect(QRectF(0.5 * w - d / 2, 0.14 * h + d * 1.4, d, 0.86 * h - (0.14 * h + d * 1.4)));
  } else {
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    // Without antialiasing the thin frame stays sharp. A one-pixel outline covers one pixel more
    // than the width given, hence the 5: at 22 wide it runs from column 2 to column 19 and leaves
    // two columns free on either side.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(2, 2, tam.width() - 5, tam.height() - 5);
  }
  return imagen;
}
