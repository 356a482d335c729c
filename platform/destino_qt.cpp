/*
 * Turns the context's figures into pixels of a Qt image or into calls on a Qt painter, after
 * converting logical coordinates to device pixels. On an image a figure is normally painted alone
 * into a transparent mask and the mask's set pixels are then mixed in by the context's mode, while
 * a vector painter gets the figure itself. Before that common route, the drawing methods try
 * shortcuts for plain cases: writing straight into a 32-bit image, or reusing a mask kept from an
 * earlier equal figure. A shortcut that answers false has left the figure to the common route;
 * true means that it is finished, even if nothing was visible. The kept masks, their search keys
 * and their pixel counts are state of the back end, shared from one call to the next.
 */
#include "platform/destino_qt.h"

#include "platform/contexto_dispositivo.h"
#include "platform/datos_mapa_bits.h"
#include "platform/datos_region.h"
#include "platform/fuente_qt.h"
#include "platform/mapa_bits.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace {
QColor ColorQt(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QRgb PixelDe(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF ColorDePixel(QRgb p) {
  return RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

QPoint PuntoDispositivo(const ContextoDispositivo &dc, POINT p) {
  POINT d = dc.LogicoADispositivo(p);
  return QPoint(d.x, d.y);
}

// A logical rectangle as device pixels [left, right) × [top, bottom), whatever the axes' direction.
struct RectDispositivo {
  int l, t, r, b;
  int Ancho() const { return r - l; }
  int Alto() const { return b - t; }
  // The margin is added on both sides, so the size grows by twice as much: l = 10, r = 20 and
  // margen = 2 give a box that starts at 8 and is 14 pixels wide.
  QRect Caja(int margen = 0) const {
    return QRect(l - margen, t - margen, r - l + 2 * margen, b - t + 2 * margen);
  }
};

// The corners are sorted after the conversion, because an axis that runs left or up swaps them;
// the callers can then rely on l <= r and t <= b.
RectDispositivo RectanguloDispositivo(const ContextoDispositivo &dc, const RECT &rect) {
  QPoint a = PuntoDispositivo(dc, POINT{rect.left, rect.top});
  QPoint b = PuntoDispositivo(dc, POINT{rect.right, rect.bottom});
  return RectDispositivo{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                         std::max(a.y(), b.y())};
}

// True when the context's clip region leaves every pixel of the box alone (or there is none).
bool CajaSinRecortar(const ContextoDispositivo &dc, const QRect &caja) {
  if (!dc.HayRecorte()) return true;
  // One rectangle of the region must hold the whole box. A box covered only by several rectangles
  // together answers false, which merely sends the figure through the slower clipped route.
  for (const QRect &r : dc.ObtenRecorte().Datos().region)
    if (r.contains(caja)) return true;
  return false;
}

// The box is inclusive of the outermost points: (10, 5) and (30, 5) with a margin of 2 give
// columns 8 to 32 and rows 3 to 7. The sums are made in 64 bits, since a coordinate near the int
// limits would overflow before it could be clamped.
QRect CajaDePuntos(const QPolygon &puntos, int margen) {
  const QRect caja = puntos.boundingRect();
  // Points at the edge of the pixel range (an element far outside the view) keep the box in it.
  const auto acota = [](int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  return QRect(QPoint(acota(int64_t{caja.left()} - margen), acota(int64_t{caja.top()} - margen)),
               QPoint(acota(int64_t{caja.right()} + margen), acota(int64_t{caja.bottom()} + margen)));
}

int AnchoPlumaDispositivo(const ContextoDispositivo &dc) {
  const Pluma &pluma = dc.Estado().pluma;
  // Width 0 means one pixel at whatever scale; other widths are scaled but stay at least one
  // pixel, so a thin pen does not vanish when the view is zoomed out.
  return pluma.ancho == 0 ? 1 : std::max(1, dc.LongitudXADispositivo(pluma.ancho));
}

// Half the pen lies on each side of the outline, and two more pixels absorb rounding: a pen 5
// pixels wide gives 5 / 2 + 2 = 4. If the margin were too small, the mask would cut the stroke.
int MargenPluma(const ContextoDispositivo &dc) { return AnchoPlumaDispositivo(dc) / 2 + 2; }

// Brushes of other styles paint nothing here, in step with the default branches of RellenaCamino
// and RellenaRect; the callers use this to leave early.
bool TieneRelleno(const Brocha &b) { return b.estilo == BS_SOLID || b.estilo == BS_HATCHED; }

Qt::BrushStyle TramaQt(int trama) {
  switch (trama) {
  case HS_VERTICAL: return Qt::VerPattern;
  case HS_FDIAGONAL: return Qt::FDiagPattern;
  case HS_BDIAGONAL: return Qt::BDiagPattern;
  case HS_CROSS: return Qt::CrossPattern;
  case HS_DIAGCROSS: return Qt::DiagCrossPattern;
  // HS_HORIZONTAL arrives here too, along with values that are not listed.
  default: return Qt::HorPattern;
  }
}

// Fills a path with a brush; a hatched brush over an opaque background paints the background
// colour under the hatch first.
void RellenaCamino(QPainter &p, const ContextoDispositivo &dc, const QPainterPath &camino,
                   const Brocha &brocha) {
  switch (brocha.estilo) {
  case BS_SOLID: p.fillPath(camino, ColorQt(brocha.color)); break;
  case BS_HATCHED:
    if (dc.Estado().modoFondo == OPAQUE) p.fillPath(camino, ColorQt(dc.Estado().colorFondo));
    p.fillPath(camino, QBrush(ColorQt(brocha.color), TramaQt(brocha.trama)));
    break;
  default: break;
  }
}

void RellenaRect(QPainter &p, const ContextoDispositivo &dc, const QRect &r, const Brocha &brocha) {
  // DibujaRectangulo passes its size less one or two pixels, so thin rectangles come in with a
  // zero or negative width or height.
  if (r.isEmpty()) return;
  switch (brocha.estilo) {
  case BS_SOLID: p.fillRect(r, ColorQt(brocha.color)); break;
  case BS_HATCHED:
    if (dc.Estado().modoFondo == OPAQUE) p.fillRect(r, ColorQt(dc.Estado().colorFondo));
    p.fillRect(r, QBrush(ColorQt(brocha.color), TramaQt(brocha.trama)));
    break;
  default: break;
  }
}

// Dash patterns of the one-pixel pens, in pixels (on, off, on, off …).
std::vector<int> PatronPluma(int estilo) {
  // Even positions are dashes and odd ones gaps, a parity that TrazoFino::Pixel relies on, so each
  // list needs an even length. An empty list means a solid line.
  switch (estilo) {
  case PS_DASH: return {18, 6};
  case PS_DOT: return {3, 3};
  case PS_DASHDOT: return {9, 6, 3, 6};
  case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
  default: return {};
  }
}

// Used for thin pens on a vector painter, where Qt makes the dashes; on an image TrazoFino makes
// them from PatronPluma.
Qt::PenStyle EstiloQt(int estilo) {
  switch (estilo) {
  case PS_DASH: return Qt::DashLine;
  case PS_DOT: return Qt::DotLine;
  case PS_DASHDOT: return Qt::DashDotLine;
  case PS_DASHDOTDOT: return Qt::DashDotDotLine;
  default: return Qt::SolidLine;
  }
}

// The pixels of a one-pixel line from a to b without b, split into the pen's dashes and gaps. The
// pattern position carries over from one segment to the next.
struct TrazoFino {
  std::vector<int> patron;
  // The piece of the pattern being drawn and the pixels left in it. With a pattern, resto is at
  // least 1 between calls: Pixel and Salta both move to the next piece as soon as one is used up.
  int indice = 0;
  int resto = 0;
  // Dashes and gaps are collected apart because the gaps are painted only over an opaque
  // background, in the background colour.
  QPolygon trazos;
  QPolygon huecos;
  QRect visible; // pixels outside are not kept; long stretches outside are skipped, not walked

  TrazoFino(int estilo, QRect zona) : patron(PatronPluma(estilo)), visible(zona) {
    if (!patron.empty()) resto = patron[0];
  }

  // Moves the dash pattern on by n pixels without drawing them.
  void Salta(int64_t n) {
    if (patron.empty() || n <= 0) return;
    int64_t ciclo = 0;
    for (int v : patron) ciclo += v;
    // Whole rounds of the pattern change nothing, so only the remainder is stepped through. With a
    // fresh PS_DASH pen (18 on, 6 off), n = 50 leaves 2, and resto falls from 18 to 16; n = 20
    // uses up the dash and leaves 4 pixels of the gap.
    n %= ciclo;
    while (n >= resto) {
      n -= resto;
      indice = (indice + 1) % static_cast<int>(patron.size());
      resto = patron[indice];
    }
    resto -= static_cast<int>(n);
  }

  void Pixel(int x, int y) {
    // Pixels outside the visible area are dropped but still counted in the pattern; otherwise the
    // dashes would shift whenever a line began off the edge.
    const bool dentro = visible.contains(x, y);
    if (patron.empty()) {
      if (dentro) trazos << QPoint(x, y);
      return;
    }
    if (dentro) {
      if (indice % 2 == 0)
        trazos << QPoint(x, y);
      else
        huecos << QPoint(x, y);
    }
    if (--resto == 0) {
      indice = (indice + 1) % static_cast<int>(patron.size());
      resto = patron[indice];
    }
  }

  void Segmento(QPoint a, QPoint b) {
    // A segment far longer than the visible area (a picture's coordinates gone wild) is clipped to
    // it first; ordinary lines are walked whole, so their pixels stay exact.
    const int64_t pasos = std::max(std::abs(int64_t{b.x()} - a.x()), std::abs(int64_t{b.y()} - a.y()));
    // For a visible area of 100 × 50 the limit is 4 * 150 + 64 = 664 steps. The length, pasos, is
    // the longer of the two axis distances, which is the number of pixels Camina visits.
    const int64_t limite = 4 * (int64_t{visible.width()} + visible.height()) + 64;
    if (pasos > limite) {
      // Two pixels of slack, so that the rounding of the clipped ends happens outside the visible
      // area.
      const QRect caja = visible.adjusted(-2, -2, 2, 2);
      // t0 and t1 bound the part of the segment inside the box, as fractions of the way from a to
      // b. Each axis narrows the range, and t0 > t1 means that nothing is left.
      double t0 = 0, t1 = 1;
      const double d[2] = {double(b.x()) - a.x(), double(b.y()) - a.y()};
      const double o[2] = {double(a.x()), double(a.y())};
      const double lo[2] = {double(caja.left()), double(caja.top())},
                   hi[2] = {double(caja.right()), double(caja.bottom())};
      for (int k = 0; k < 2 && t0 <= t1; ++k) {
        // The segment runs parallel to these two sides, so dividing by d[k] is impossible: it is
        // either between them all the way or misses the box, which t0 = 2 marks.
        if (d[k] == 0) {
          if (o[k] < lo[k] || o[k] > hi[k]) t0 = 2;
          continue;
        }
        double u0 = (lo[k] - o[k]) / d[k], u1 = (hi[k] - o[k]) / d[k];
        // When the segment runs towards smaller coordinates it meets the far side first, so the
        // two fractions come out in reverse.
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
      }
      if (t0 > t1) {
        // The missed segment still uses up its share of the pattern, so the next segment continues
        // where the dashes would be.
        Salta(pasos);
        return;
      }
      // From (-10000, 10) to (10000, 10) over columns 0 to 99, the box spans -2 to 101: t0 =
      // 0.4999 gives c = (-2, 10) and t1 = 0.50505 gives f = (101, 10). About 9998 steps are
      // skipped before c instead of being walked.
      const QPoint c(static_cast<int>(std::lround(o[0] + d[0] * t0)),
                     static_cast<int>(std::lround(o[1] + d[1] * t0)));
      const QPoint f(static_cast<int>(std::lround(o[0] + d[0] * t1)),
                     static_cast<int>(std::lround(o[1] + d[1] * t1)));
      Salta(static_cast<int64_t>(pasos * t0));
      Camina(c, f);
      // Camina leaves out its end point. Here f lies in the middle of the real segment, so it has
      // to be added, unless it is b itself, which belongs to the next segment.
      if (f != b) Pixel(f.x(), f.y());
      Salta(static_cast<int64_t>(pasos * (1 - t1)));
      return;
    }
    Camina(a, b);
  }

  // Bresenham's walk, with dy kept negative so that one error term serves both axes and all
  // directions. From (0, 0) to (3, 1) it visits (0, 0), (1, 0) and (2, 1). Leaving b out means
  // that joined segments visit a shared corner once and the pattern advances once for it; a
  // segment with a == b yields no pixel.
  void Camina(QPoint a, QPoint b) {
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int error = dx + dy;
    while (x != b.x() || y != b.y()) {
      Pixel(x, y);
      int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        x += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y += sy;
      }
    }
  }
};

// Sets single pixels of the figure's mask. When the painter only shifts by whole pixels into an
// image of its own, unclipped, the pixels are written straight into the image (the same pixels the
// painter's points would set, without its per-point work); otherwise the painter draws them.
void PonPuntos(QPainter &p, const QPolygon &puntos, const QColor &color) {
  if (puntos.isEmpty()) return;
  // Null when the painter draws on something other than a QImage, which then rules out the direct
  // route.
  auto *imagen = dynamic_cast<QImage *>(p.device());
  const QTransform &t = p.transform();
  // Writing raw values equals painting only under all of these conditions: the shift is whole, no
  // clip has to be applied, and the colour is opaque, so that its plain value is also its
  // premultiplied one.
  const bool directo = imagen && !p.hasClipping() && t.type() <= QTransform::TxTranslate &&
                       imagen->format() == QImage::Format_ARGB32_Premultiplied &&
                       p.compositionMode() == QPainter::CompositionMode_SourceOver && color.alpha() == 255 &&
                       t.dx() == std::trunc(t.dx()) && t.dy() == std::trunc(t.dy());
  if (!directo) {
    p.setPen(QPen(color, 1));
    p.drawPoints(puntos);
    return;
  }
  const int dx = static_cast<int>(t.dx()), dy = static_cast<int>(t.dy());
  const int ancho = imagen->width(), alto = imagen->height();
  const QRgb valor = color.rgba();
  uchar *bits = imagen->bits();
  const qsizetype linea = imagen->bytesPerLine();
  for (const QPoint &q : puntos) {
    const int x = q.x() + dx, y = q.y() + dy;
    // Raw writes have no painter to clip them, so this test is what keeps them inside the image's
    // memory.
    if (x < 0 || y < 0 || x >= ancho || y >= alto) continue;
    reinterpret_cast<QRgb *>(bits + y * linea)[x] = valor;
  }
}

// The pixels of the mask that are set are mixed into the image by the mix mode.
// With a fixed colour (0xRRGGBB) every set pixel of the mask is mixed in that colour. Each row is
// one select per pixel, without a branch, so that the compiler can mix several pixels at once.
template <bool Fijo, typename Mezcla>
void MezclaFilasCon(QImage &imagen, const QRect &zona, const QImage &mascara, QRgb fijo, Mezcla mezcla) {
  // The mask's first pixel corresponds to the zone's top left corner, so mascara must be as large
  // as zona, and zona must lie inside imagen; nothing is checked here. Both images need 32 bits
  // per pixel.
  const uchar *origen = mascara.constBits();
  const qsizetype lineaOrigen = mascara.bytesPerLine();
  uchar *destino = imagen.bits();
  const qsizetype lineaDestino = imagen.bytesPerLine();
  const int ancho = zona.width();
  for (int y = 0; y < zona.height(); ++y) {
    const QRgb *m = reinterpret_cast<const QRgb *>(origen + y * lineaOrigen);
    QRgb *d = reinterpret_cast<QRgb *>(destino + (zona.top() + y) * lineaDestino) + zona.left();
    for (int x = 0; x < ancho; ++x) {
      // The mix functions may leave anything in the alpha byte: it is forced to opaque afterwards.
      // For example, white 0xFFFFFFFF under XOR with 0x00FF0000 gives 0xFF00FFFF.
      const QRgb mezclado = mezcla(d[x], Fijo ? fijo : m[x] & 0x00FFFFFFu) | 0xFF000000u;
      // Only the alpha of the mask decides whether a pixel belongs to the figure, so a black
      // figure is told apart from the transparent black around it.
      d[x] = (m[x] & 0xFF000000u) != 0 ? mezclado : d[x];
    }
  }
}

template <typename Mezcla>
void MezclaMascaraCon(QImage &imagen, const QRect &zona, const QImage &mascara, std::optional<QRgb> fijo,
                      Mezcla mezcla) {
  // The choice between a fixed colour and the mask's own is made once here and becomes a template
  // argument, so the loop over the pixels does not repeat it.
  if (fijo)
    MezclaFilasCon<true>(imagen, zona, mascara, *fijo, mezcla);
  else
    MezclaFilasCon<false>(imagen, zona, mascara, 0, mezcla);
}

void MezclaMascara(QImage &imagen, const QRect &zona, const QImage &mascara, int mezcla,
                   std::optional<QRgb> fijo = std::nullopt) {
  // In each function d is the image's pixel and c the figure's colour without alpha. R2_NOP has no
  // case and would be painted as a copy, so the callers must filter it out first, as Pinta and the
  // repeated-figure methods do.
  switch (mezcla) {
  case R2_XORPEN: MezclaMascaraCon(imagen, zona, mascara, fijo, [](QRgb d, QRgb c) { return d ^ c; }); break;
  case R2_NOT:
    // The colour is ignored: the mask only says which pixels to invert, and inverting them a
    // second time restores them.
    MezclaMascaraCon(imagen, zona, mascara, fijo, [](QRgb d, QRgb) { return d ^ 0x00FFFFFFu; });
    break;
  case R2_BLACK: MezclaMascaraCon(imagen, zona, mascara, fijo, [](QRgb, QRgb) { return QRgb{0}; }); break;
  case R2_WHITE:
    MezclaMascaraCon(imagen, zona, mascara, fijo, [](QRgb, QRgb) { return QRgb{0x00FFFFFFu}; });
    break;
  case 15 /* R2_MERGEPEN */:
    MezclaMascaraCon(imagen, zona, mascara, fijo, [](QRgb d, QRgb c) { return d | c; });
    break;
  case 9 /* R2_MASKPEN */:
    MezclaMascaraCon(imagen, zona, mascara, fijo, [](QRgb d, QRgb c) { return d & c; });
    break;
  case 4 /* R2_NOTCOPYPEN */:
    MezclaMascaraCon(imagen, zona, mascara, fijo, [](QRgb, QRgb c) { return ~c & 0x00FFFFFFu; });
    break;
  // R2_COPYPEN and the modes not listed above replace the image's pixel with the figure's colour.
  default: MezclaMascaraCon(imagen, zona, mascara, fijo, [](QRgb, QRgb c) { return c; }); break;
  }
}

// The part of a region at least (w, h) pixels away from its outside.
QRegion ErosionaRegion(const QRegion &r, int w, int h) {
  // A pixel stays only if its neighbours up to w columns and h rows away are in the region as
  // well. Each distance is tested, not just the largest, so that a narrow hole nearer than w also
  // counts as outside. A row of columns 0 to 9 with w = 2 keeps 2 to 7.
  QRegion interior = r;
  for (int k = 1; k <= w; ++k) interior &= r.translated(k, 0) & r.translated(-k, 0);
  for (int k = 1; k <= h; ++k) interior &= r.translated(0, k) & r.translated(0, -k);
  return interior;
}
// The figure drawn alone into a transparent image of the zone, as the raster masks need it.
QImage PintaMascara(const QRect &zona, const std::function<void(QPainter &, bool)> &pintura,
                    const QRegion *recorte = nullptr) {
  QImage mascara(zona.size(), QImage::Format_ARGB32_Premultiplied);
  // The mask has to start transparent, since MezclaFilasCon takes every pixel with some alpha as
  // part of the figure.
  mascara.fill(Qt::transparent);
  QPainter p(&mascara);
  // Without smoothing, a pixel is either in the figure or out of it. Half-covered edge pixels
  // would otherwise be mixed at full strength and thicken the figure.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  // The figure goes on using device coordinates, and this shift brings them to the mask's corner.
  // It comes before the clip region, which is in device coordinates too and is shifted by the same
  // transform.
  p.translate(-zona.left(), -zona.top());
  if (recorte) p.setClipRegion(*recorte);
  // True tells the drawing function that it paints into a mask, where thin pens are set pixel by
  // pixel.
  pintura(p, true);
  // The painter must finish before the image it paints on is handed out.
  p.end();
  return mascara;
}

} // namespace

void DestinoQt::Pinta(const ContextoDispositivo &dc, const QRect &caja, int mezcla, const Pintura &pintura) {
  // Checked first, for both kinds of destination, because the mode leaves every pixel as it is.
  if (mezcla == R2_NOP) return;
  const bool hayRecorte = dc.HayRecorte();
  const QRegion &recorte = dc.ObtenRecorte().Datos().region;
  if (QImage *imagen = ImagenRaster()) {
    // The zone is cut to the image and to the clip's bounds so that the mask covers only what can
    // change; this also meets the condition of MezclaMascara that the zone lies inside the image.
    QRect zona = caja.intersected(imagen->rect());
    if (hayRecorte) zona = zona.intersected(recorte.boundingRect());
    if (zona.isEmpty()) return;
    const QImage mascara = PintaMascara(zona, pintura, hayRecorte ? &recorte : nullptr);
    MezclaMascara(*imagen, zona, mascara, mezcla);
  } else if (QPainter *p = PintorVectorial()) {
    // A vector painter has no pixels to mix with, so the mode plays no further part. Saving and
    // restoring keeps the clip, pen and brush of this figure from reaching the next one.
    p->save();
    if (hayRecorte) p->setClipRegion(recorte);
    pintura(*p, false);
    p->restore();
  }
}

void DestinoQt::TrazaContorno(QPainter &p, bool raster, const ContextoDispositivo &dc, const QPolygon &puntos,
                              bool cerrado) {
  const EstadoContexto &e = dc.Estado();
  // One point has no segment, so it leaves no mark, not even with a closed outline.
  if (e.pluma.estilo == PS_NULL || puntos.size() < 2) return;
  const int ancho = AnchoPlumaDispositivo(dc);
  const QColor color = ColorQt(e.pluma.color);
  if (ancho <= 1 && raster) {
    // The painter draws into a mask of the figure's visible box.
    const QRect zona =
        p.transform().inverted().mapRect(QRect(0, 0, p.device()->width(), p.device()->height()));
    // The zone is the mask's area taken back to device coordinates by undoing the painter's shift,
    // so TrazoFino and the points share one coordinate system.
    TrazoFino trazo(e.pluma.estilo, zona);
    for (int i = 0; i + 1 < puntos.size(); ++i) trazo.Segmento(puntos[i], puntos[i + 1]);
    // The closing segment runs back to the first point. As each segment omits its end, every
    // corner is still drawn, each by the segment that starts there.
    if (cerrado) trazo.Segmento(puntos.last(), puntos.first());
    PonPuntos(p, trazo.trazos, color);
    // With a transparent background the gaps are left out of the mask, and what lies under them in
    // the image stays.
    if (e.modoFondo == OPAQUE && !trazo.huecos.isEmpty()) PonPuntos(p, trazo.huecos, ColorQt(e.colorFondo));
    return;
  }
  QPen pluma(color);
  if (ancho <= 1) {
    // A cosmetic pen of width 0 stays one device pixel wide whatever scale the painter has.
    pluma.setWidth(0);
    pluma.setCosmetic(true);
    pluma.setStyle(EstiloQt(e.pluma.estilo));
  } else {
    // Wide pens are drawn solid: the dash style is taken into account only for pens of one pixel.
    pluma.setWidth(ancho);
    pluma.setCapStyle(Qt::RoundCap);
    pluma.setJoinStyle(Qt::RoundJoin);
  }
  p.setPen(pluma);
  p.setBrush(Qt::NoBrush);
  if (cerrado)
    p.drawPolygon(puntos);
  else
    p.drawPolyline(puntos);
}

// Answers true when the outline is finished, and false, with nothing written, when the caller must
// use Pinta. Only copy mode and thin pens qualify, because the pixels are overwritten without
// looking at what they hold.
bool DestinoQt::TrazaDirecto(const ContextoDispositivo &dc, const QPolygon &puntos) {
  const EstadoContexto &e = dc.Estado();
  QImage *imagen = ImagenRaster();
  if (!imagen || imagen->depth() != 32 || e.modoMezcla != R2_COPYPEN || AnchoPlumaDispositivo(dc) > 1)
    return false;
  const QRect caja = CajaDePuntos(puntos, MargenPluma(dc));
  // Nothing below applies the clip region, so the whole box, pen margin included, has to be free
  // of it.
  if (!CajaSinRecortar(dc, caja)) return false;
  if (e.pluma.estilo == PS_NULL || puntos.size() < 2) return true; // nothing to draw, as through the mask
  const QRect zona = caja.intersected(imagen->rect());
  if (zona.isEmpty()) return true;
  // One TrazoFino serves all the segments, so the dashes run on round the corners. It keeps only
  // pixels inside the zone, which is why pon can write them without testing bounds.
  TrazoFino trazo(e.pluma.estilo, zona);
  uchar *bits = imagen->bits();
  const qsizetype linea = imagen->bytesPerLine();
  // A solid pen's level or plumb segment (the grid) is a run of pixels: set as one, clipped to
  // the zone, without walking it pixel by pixel. The pixels are those of the walk: from the first
  // point up to the last, left out.
  const bool solida = trazo.patron.empty();
  const QRgb valorPluma = PixelDe(e.pluma.color) | 0xFF000000u;
  for (int i = 0; i + 1 < puntos.size(); ++i) {
    const QPoint a = puntos[i], b = puntos[i + 1];
    if (solida && a.y() == b.y()) {
      // A row outside the zone must be dropped before its address is computed. A segment of no
      // length is dropped as well, since its only point is the one left out.
      if (a.y() < zona.top() || a.y() > zona.bottom() || a.x() == b.x()) continue;
      // The first point is included and the last is not, in either direction: from 10 to 20 the
      // run is 10 to 19, and from 20 to 10 it is 11 to 20.
      const int desde = std::max(a.x() < b.x() ? a.x() : b.x() + 1, zona.left());
      const int hasta = std::min(a.x() < b.x() ? b.x() - 1 : a.x(), zona.right());
      if (desde <= hasta)
        std::fill_n(reinterpret_cast<QRgb *>(bits + a.y() * linea) + desde, hasta - desde + 1, valorPluma);
    } else if (solida && a.x() == b.x()) {
      // The same rule as for the level segment, with the axes exchanged; the pixels are a row
      // apart, so they are set one at a time.
      if (a.x() < zona.left() || a.x() > zona.right()) continue;
      const int desde = std::max(a.y() < b.y() ? a.y() : b.y() + 1, zona.top());
      const int hasta = std::min(a.y() < b.y() ? b.y() - 1 : a.y(), zona.bottom());
      for (int y = desde; y <= hasta; ++y) reinterpret_cast<QRgb *>(bits + y * linea)[a.x()] = valorPluma;
    } else {
      // Slanted segments and all those of dashed pens are walked; their pixels are written after
      // the loop.
      trazo.Segmento(a, b);
    }
  }
  auto pon = [&](const QPolygon &pixeles, COLORREF color) {
    const QRgb valor = PixelDe(color) | 0xFF000000u;
    for (const QPoint &q : pixeles) reinterpret_cast<QRgb *>(bits + q.y() * linea)[q.x()] = valor;
  };
  // The gaps after the dashes, as the mask has them painted over the dashes.
  pon(trazo.trazos, e.pluma.color);
  if (e.modoFondo == OPAQUE) pon(trazo.huecos, e.colorFondo);
  return true;
}

void DestinoQt::DibujaLinea(const ContextoDispositivo &dc, POINT desde, POINT hasta) {
  QPolygon puntos;
  puntos << PuntoDispositivo(dc, desde) << PuntoDispositivo(dc, hasta);
  if (TrazaDirecto(dc, puntos)) return;
  Pinta(dc, CajaDePuntos(puntos, MargenPluma(dc)), dc.Estado().modoMezcla,
        [&](QPainter &p, bool raster) { TrazaContorno(p, raster, dc, puntos, false); });
}

void DestinoQt::DibujaPolilinea(const ContextoDispositivo &dc, const POINT *lista, int n) {
  QPolygon puntos;
  // With n of 0 or 1 no segment arises, and both routes draw nothing.
  for (int i = 0; i < n; ++i) puntos << PuntoDispositivo(dc, lista[i]);
  if (TrazaDirecto(dc, puntos)) return;
  Pinta(dc, CajaDePuntos(puntos, MargenPluma(dc)), dc.Estado().modoMezcla,
        [&](QPainter &p, bool raster) { TrazaContorno(p, raster, dc, puntos, false); });
}

void DestinoQt::DibujaPoliPoligono(const ContextoDispositivo &dc, const POINT *lista, const int *cuentas,
                                   int numPoligonos) {
  QPolygon todos;
  int total = 0;
  // The points of all polygons lie one after another in lista, and cuentas gives the length of
  // each stretch, so the sum is the number of points to read.
  for (int i = 0; i < numPoligonos; ++i) total += cuentas[i];
  todos.reserve(total);
  for (int k = 0; k < total; ++k) todos << PuntoDispositivo(dc, lista[k]);
  const QRect caja = CajaDePuntos(todos, MargenPluma(dc));
  // The path and the outlines are only made when the figure is drawn by the painter.
  const Pintura pintura = [&](QPainter &p, bool raster) {
    std::vector<QPolygon> poligonos;
    QPainterPath camino;
    // All polygons go into one path, so the fill rule decides about overlaps and holes: with the
    // odd-even rule, a polygon inside another cuts a hole in it.
    camino.setFillRule(dc.Estado().modoRellenoPoligono == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    int k = 0;
    for (int i = 0; i < numPoligonos; ++i) {
      QPolygon poligono = todos.mid(k, cuentas[i]);
      k += cuentas[i];
      camino.addPolygon(QPolygonF(poligono));
      camino.closeSubpath();
      poligonos.push_back(std::move(poligono));
    }
    // The filling comes first and the outlines after it, so that the pen's pixels lie over the
    // fill.
    RellenaCamino(p, dc, camino, dc.Estado().brocha);
    for (const QPolygon &poligono : poligonos) TrazaContorno(p, raster, dc, poligono, true);
  };
  // The shortcut gets the same drawing function, so a kept mask is made exactly as Pinta would
  // make it.
  if (PintaPoligonoRepetido(dc, caja, todos, cuentas, numPoligonos, pintura)) return;
  Pinta(dc, caja, dc.Estado().modoMezcla, pintura);
}

// Folds the fields into one number, a word at a time. It need not cover the whole key: two keys
// that differ only in colorFondo share a hash, and telling them apart falls to the key's equality.
// A field that equality ignores must not be added here, or equal keys would hash apart.
size_t DestinoQt::HashClavePoligono::operator()(const ClavePoligono &c) const noexcept {
  uint64_t h = 1469598103934665603ull;
  auto mezcla = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (int v : {c.ancho, c.alto, c.anchoPluma, c.pluma.estilo, c.brocha.estilo, c.modoFondo, c.modoRelleno})
    mezcla(static_cast<uint32_t>(v));
  mezcla(c.pluma.color);
  mezcla(c.brocha.color);
  for (int v : c.cuentas) mezcla(static_cast<uint32_t>(v));
  for (int v : c.coordenadas) mezcla(static_cast<uint32_t>(v));
  return static_cast<size_t>(h);
}

bool DestinoQt::PintaPoligonoRepetido(const ContextoDispositivo &dc, const QRect &caja, const QPolygon &todos,
                                      const int *cuentas, int numPoligonos, const Pintura &pintura) {
  // Small figures only (a product's faces, a symbol): the masks stay few pixels each.
  constexpr int kLadoMaximo = 96;
  constexpr int64_t kPixelesMaximos = int64_t{2} << 20; // 8 MB of masks per bitmap
  const EstadoContexto &e = dc.Estado();
  QImage *imagen = ImagenRaster();
  if (!imagen || imagen->depth() != 32 || e.modoMezcla == R2_NOP || e.brocha.estilo == BS_HATCHED ||
      !CajaSinRecortar(dc, caja))
    return false;
  // The zone is the box cut by the image's edge. Its size and the points' places in it are part of
  // the key, so a figure cut by the edge does not share a mask with the whole one.
  const QRect zona = caja.intersected(imagen->rect());
  if (zona.isEmpty()) return true;
  if (zona.width() > kLadoMaximo || zona.height() > kLadoMaximo) return false;
  // The key is made in the back end's own search key, whose lists keep their room from one figure to
  // the next; only a new figure's key is copied into the cache.
  ClavePoligono &clave = clavePoligonoBuscada_;
  // Everything that changes the mask's pixels must go into the key; a drawing property left out
  // would bring back the mask of another figure. The mix mode stays out because it is applied
  // afterwards, so one mask serves every mode.
  clave.ancho = zona.width();
  clave.alto = zona.height();
  clave.anchoPluma = AnchoPlumaDispositivo(dc);
  clave.pluma = e.pluma;
  clave.brocha = e.brocha;
  clave.modoFondo = e.modoFondo;
  clave.modoRelleno = e.modoRellenoPoligono;
  clave.colorFondo = e.colorFondo;
  clave.cuentas.assign(cuentas, cuentas + numPoligonos);
  clave.coordenadas.clear();
  // Coordinates relative to the zone make the key independent of the place. A triangle (100, 100),
  // (110, 100), (105, 108) with a one-pixel pen has its box corner at (98, 98) and the key 2, 2,
  // 12, 2, 7, 10, the same as when it is drawn 200 pixels further on.
  for (const QPoint &q : todos) {
    clave.coordenadas.push_back(q.x() - zona.left());
    clave.coordenadas.push_back(q.y() - zona.top());
  }
  auto encontrada = mascarasPoligono_.find(clave);
  if (encontrada == mascarasPoligono_.end()) {
    // No clip is passed, since only boxes untouched by the clip get this far; a clipped mask would
    // be wrong for later uses.
    QImage mascara = PintaMascara(zona, pintura);
    const int64_t pixeles = int64_t{zona.width()} * zona.height();
    // When the new mask would exceed the budget, the whole cache is emptied and counting starts
    // again. The sum has to be reset along with the map, or each later figure would empty it
    // again.
    if (pixelesMascarasPoligono_ + pixeles > kPixelesMaximos) {
      mascarasPoligono_.clear();
      pixelesMascarasPoligono_ = 0;
    }
    pixelesMascarasPoligono_ += pixeles;
    encontrada = mascarasPoligono_.emplace(clave, std::move(mascara)).first;
  }
  MezclaMascara(*imagen, zona, encontrada->second, e.modoMezcla);
  return true;
}

void DestinoQt::DibujaRectangulo(const ContextoDispositivo &dc, const RECT &rect) {
  const RectDispositivo r = RectanguloDispositivo(dc, rect);
  if (r.Ancho() <= 0 || r.Alto() <= 0) return;
  const bool conPluma = dc.Estado().pluma.estilo != PS_NULL;
  // Pixel example: a device rectangle from (10, 10) to (20, 15) has its outline on columns 10 and
  // 19 and rows 10 and 14, and its fill covers columns 11 to 18 and rows 11 to 13.
  const Pintura pintura = [&](QPainter &p, bool raster) {
    if (!conPluma) {
      // Without a pen the filled rectangle is one pixel smaller on the right and at the bottom.
      RellenaRect(p, dc, QRect(r.l, r.t, r.Ancho() - 1, r.Alto() - 1), dc.Estado().brocha);
      return;
    }
    RellenaRect(p, dc, QRect(r.l + 1, r.t + 1, r.Ancho() - 2, r.Alto() - 2), dc.Estado().brocha);
    QPolygon contorno;
    contorno << QPoint(r.l, r.t) << QPoint(r.r - 1, r.t) << QPoint(r.r - 1, r.b - 1) << QPoint(r.l, r.b - 1);
    // A rectangle one pixel thick is all outline. Its contour would run there and back over the
    // same pixels, so it is filled solid in the pen's colour instead.
    if (r.Ancho() == 1 || r.Alto() == 1) {
      p.fillRect(QRect(r.l, r.t, r.Ancho(), r.Alto()), ColorQt(dc.Estado().pluma.color));
      return;
    }
    TrazaContorno(p, raster, dc, contorno, true);
  };
  const QRect caja = r.Caja(MargenPluma(dc));
  // The box includes the pen's margin, so a rectangle near the edge of the bitmap fails the
  // shortcut's test and is drawn through Pinta.
  if (PintaRectanguloRepetido(dc, caja, pintura)) return;
  Pinta(dc, caja, dc.Estado().modoMezcla, pintura);
}

bool DestinoQt::PintaRectanguloRepetido(const ContextoDispositivo &dc, const QRect &caja,
                                        const Pintura &pintura) {
  const EstadoContexto &e = dc.Estado();
  QImage *imagen = ImagenRaster();
  // A hatch is laid from the mask's corner, so it depends on where the rectangle is.
  if (!imagen || imagen->depth() != 32 || e.modoMezcla == R2_NOP || e.brocha.estilo == BS_HATCHED ||
      !imagen->rect().contains(caja) || !CajaSinRecortar(dc, caja))
    return false;
  // A solid outline and fill of one colour (the shading's cells) leave a mask of one colour: its
  // shape serves every colour.
  const bool relleno = e.brocha.estilo == BS_SOLID, conPluma = e.pluma.estilo != PS_NULL;
  // Set when all the figure's pixels share one colour: a solid brush without a pen, or a solid pen
  // whose brush paints nothing or the same colour. Dashed pens are excluded, as their gaps may
  // show the background.
  std::optional<COLORREF> unColor;
  if (!conPluma && relleno)
    unColor = e.brocha.color;
  else if (e.pluma.estilo == PS_SOLID &&
           (!TieneRelleno(e.brocha) || PixelDe(e.brocha.color) == PixelDe(e.pluma.color)))
    unColor = e.pluma.color;
  MascaraRectangulo::Clave clave{caja.width(), caja.height(), AnchoPlumaDispositivo(dc), e.pluma, e.brocha,
                                 e.modoFondo,  e.colorFondo,  unColor.has_value()};
  // The colours are blanked in the key so that cells of any colour find the same mask; the real
  // colour is given to MezclaMascara below. The background goes too, for without dashes or
  // hatching it is not visible.
  if (unColor) clave.pluma.color = clave.brocha.color = clave.colorFondo = 0, clave.modoFondo = 0;
  constexpr size_t kMascarasRectangulo = 8;
  MascaraRectangulo *elegida = nullptr;
  // A plain search is enough for the eight entries at most. An entry counts only if valida is set.
  for (MascaraRectangulo &m : mascarasRectangulo_)
    if (m.valida && m.clave == clave) elegida = &m;
  if (!elegida) {
    if (mascarasRectangulo_.size() < kMascarasRectangulo) {
      elegida = &mascarasRectangulo_.emplace_back();
    } else {
      // Once all places are taken they are overwritten in turn, starting with the first.
      elegida = &mascarasRectangulo_[siguienteMascaraRectangulo_];
      siguienteMascaraRectangulo_ = (siguienteMascaraRectangulo_ + 1) % kMascarasRectangulo;
    }
    QImage mascara = PintaMascara(caja, pintura);
    *elegida = MascaraRectangulo{clave, std::move(mascara), true};
  }
  std::optional<QRgb> fijo;
  // The alpha is removed because the mix functions expect a colour in the form 0x00RRGGBB, as they
  // get it from the mask.
  if (unColor) fijo = PixelDe(*unColor) & 0x00FFFFFFu;
  MezclaMascara(*imagen, caja, elegida->mascara, e.modoMezcla, fijo);
  return true;
}

void DestinoQt::DibujaElipse(const ContextoDispositivo &dc, const RECT &rect) {
  const RectDispositivo r = RectanguloDispositivo(dc, rect);
  // Later the radii are half of the size less one; a box one pixel thick would make one of them
  // zero.
  if (r.Ancho() <= 1 || r.Alto() <= 1) return;
  Pinta(dc, r.Caja(MargenPluma(dc)), dc.Estado().modoMezcla, [&](QPainter &p, bool raster) {
    const EstadoContexto &e = dc.Estado();
    QPainterPath camino;
    // Half a pixel in and one pixel less in size: the curve passes through the centres of the
    // box's edge pixels, so the last row and column are r - 1 and b - 1.
    camino.addEllipse(QRectF(r.l + 0.5, r.t + 0.5, r.Ancho() - 1, r.Alto() - 1));
    RellenaCamino(p, dc, camino, e.brocha);
    if (e.pluma.estilo == PS_NULL) return;
    const int ancho = AnchoPlumaDispositivo(dc);
    if (ancho <= 1 && raster) {
      // The outline through the centres of the box's edge pixels, as a closed one-pixel polygon.
      const double cx = r.l + (r.Ancho() - 1) / 2.0, cy = r.t + (r.Alto() - 1) / 2.0;
      const double rx = (r.Ancho() - 1) / 2.0, ry = (r.Alto() - 1) / 2.0;
      // The steps follow the size of the curve: a box of 21 × 11 has radii 10 and 5 and takes 30
      // steps. Neighbouring points may be more than a pixel apart; TrazaContorno joins them. The
      // limits keep tiny ellipses round and huge ones affordable.
      const int pasos = std::clamp(static_cast<int>(2 * (rx + ry)), 8, 4000);
      QPolygon contorno;
      for (int i = 0; i < pasos; ++i) {
        double a = 2 * std::numbers::pi * i / pasos;
        QPoint q(static_cast<int>(std::lround(cx + rx * std::cos(a))),
                 static_cast<int>(std::lround(cy + ry * std::sin(a))));
        // Several steps can round to the same pixel; repeats are dropped so that the polygon holds
        // no empty segments.
        if (contorno.isEmpty() || contorno.last() != q) contorno << q;
      }
      TrazaContorno(p, raster, dc, contorno, true);
    } else {
      QPen pluma(ColorQt(e.pluma.color));
      if (ancho <= 1)
        pluma.setCosmetic(true), pluma.setWidth(0);
      else
        pluma.setWidth(ancho);
      p.setPen(pluma);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(r.l + 0.5, r.t + 0.5, r.Ancho() - 1, r.Alto() - 1));
    }
  });
}

void DestinoQt::DibujaArco(const ContextoDispositivo &dc, const RECT &caja, POINT inicio, POINT fin,
                           TipoArco tipo) {
  const RectDispositivo r = RectanguloDispositivo(dc, caja);
  if (r.Ancho() <= 1 || r.Alto() <= 1) return;
  const QPoint a = PuntoDispositivo(dc, inicio), b = PuntoDispositivo(dc, fin);
  const double cx = r.l + (r.Ancho() - 1) / 2.0, cy = r.t + (r.Alto() - 1) / 2.0;
  const double rx = (r.Ancho() - 1) / 2.0, ry = (r.Alto() - 1) / 2.0;
  // Angles counter-clockwise as seen on the device.
  auto angulo = [&](QPoint q) { return std::atan2(-(q.y() - cy) / ry, (q.x() - cx) / rx); };
  const double a0 = angulo(a);
  double barrido = angulo(b) - a0;
  // From 170° to -170° the difference is -340°, and a full turn makes it the 20° meant. Equal
  // directions give 0 and thus become the whole ellipse.
  if (barrido <= 0) barrido += 2 * std::numbers::pi;
  // The sum of the radii times the sweep is at least the arc's length in pixels, so the steps are
  // about a pixel or less until the upper limit applies: radii of 10 and a quarter turn give 31
  // steps for an arc of about 16 pixels.
  const int pasos = std::clamp(static_cast<int>((rx + ry) * barrido), 4, 4000);
  QPolygon arco;
  for (int i = 0; i <= pasos; ++i) {
    double t = a0 + barrido * i / pasos;
    QPoint q(static_cast<int>(std::lround(cx + rx * std::cos(t))),
             static_cast<int>(std::lround(cy - ry * std::sin(t))));
    if (arco.isEmpty() || arco.last() != q) arco << q;
  }
  // Closing the arc's points as they are joins the two ends with a straight chord; a Tarta adds
  // the centre, so its closing lines are the two radii.
  QPolygon figura = arco;
  if (tipo == TipoArco::Tarta)
    figura << QPoint(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
  Pinta(dc, r.Caja(MargenPluma(dc)), dc.Estado().modoMezcla, [&](QPainter &p, bool raster) {
    if (tipo == TipoArco::Arco) {
      // The last pixel of an arc is drawn (the arc is a curve, not a line segment).
      TrazaContorno(p, raster, dc, arco, false);
      if (raster && dc.Estado().pluma.estilo != PS_NULL && AnchoPlumaDispositivo(dc) <= 1) {
        p.setPen(QPen(ColorQt(dc.Estado().pluma.color), 1));
        p.drawPoint(arco.last());
      }
      return;
    }
    QPainterPath camino;
    camino.addPolygon(QPolygonF(figura));
    camino.closeSubpath();
    RellenaCamino(p, dc, camino, dc.Estado().brocha);
    TrazaContorno(p, raster, dc, figura, true);
  });
}

// Answers false with nothing written if the fill cannot be done here, and true once it is done or
// lies outside the image. The mix mode is not looked at: the caller must want a plain copy.
bool DestinoQt::RellenaDirecto(const ContextoDispositivo &dc, const QRect &rect, COLORREF color) {
  QImage *imagen = ImagenRaster();
  if (!imagen || imagen->depth() != 32 || !CajaSinRecortar(dc, rect)) return false;
  // The cut to the image is what makes the unchecked row writes below stay inside its memory.
  const QRect zona = rect.intersected(imagen->rect());
  if (zona.isEmpty()) return true;
  const QRgb valor = PixelDe(color) | 0xFF000000u;
  uchar *bits = imagen->bits();
  const qsizetype linea = imagen->bytesPerLine();
  for (int y = zona.top(); y <= zona.bottom(); ++y)
    std::fill_n(reinterpret_cast<QRgb *>(bits + y * linea) + zona.left(), zona.width(), valor);
  return true;
}

void DestinoQt::RellenaRectangulo(const ContextoDispositivo &dc, const RECT &rect, const Brocha &brocha) {
  const RectDispositivo r = RectanguloDispositivo(dc, rect);
  if (r.Ancho() <= 0 || r.Alto() <= 0 || !TieneRelleno(brocha)) return;
  if (brocha.estilo == BS_SOLID && RellenaDirecto(dc, QRect(r.l, r.t, r.Ancho(), r.Alto()), brocha.color))
    return;
  // Hatched brushes, clipped rectangles and destinations without a 32-bit image come through here.
  // The mode is a plain copy, whatever the context's own mode is.
  Pinta(dc, r.Caja(), R2_COPYPEN,
        [&](QPainter &p, bool) { RellenaRect(p, dc, QRect(r.l, r.t, r.Ancho(), r.Alto()), brocha); });
}

void DestinoQt::RellenaPatron(const ContextoDispositivo &dc, const RECT &rect, uint32_t rop) {
  const RectDispositivo r = RectanguloDispositivo(dc, rect);
  if (r.Ancho() <= 0 || r.Alto() <= 0) return;
  // PATCOPY and the codes not listed below copy the context's brush.
  int mezcla = R2_COPYPEN;
  Brocha brocha = dc.Estado().brocha;
  switch (rop) {
  case PATINVERT: mezcla = R2_XORPEN; break;
  // The result does not depend on the brush, but the mask needs set pixels, so a solid brush takes
  // the place of the context's, which might paint nothing.
  case DSTINVERT: mezcla = R2_NOT, brocha = CreaBrochaSolida(0); break;
  case BLACKNESS: mezcla = R2_BLACK, brocha = CreaBrochaSolida(0); break;
  case WHITENESS: mezcla = R2_WHITE, brocha = CreaBrochaSolida(0xFFFFFF); break;
  default: break;
  }
  // Tested after the switch, so that the three operations with a brush of their own work even when
  // the context holds an empty brush.
  if (!TieneRelleno(brocha)) return;
  Pinta(dc, r.Caja(), mezcla,
        [&](QPainter &p, bool) { RellenaRect(p, dc, QRect(r.l, r.t, r.Ancho(), r.Alto()), brocha); });
}

COLORREF DestinoQt::PonPixel(const ContextoDispositivo &dc, POINT punto, COLORREF color) {
  const QPoint d = PuntoDispositivo(dc, punto);
  // The value 0xFFFFFFFF reports that no pixel was set. It cannot be confused with white, which as
  // a COLORREF is 0x00FFFFFF.
  if (dc.HayRecorte() && !dc.ObtenRecorte().ContienePunto(d.x(), d.y())) return 0xFFFFFFFFu;
  if (QImage *imagen = ImagenRaster()) {
    if (!imagen->rect().contains(d)) return 0xFFFFFFFFu;
    // The pixel is replaced directly, without the context's mix mode; PixelDe gives it a full
    // alpha.
    reinterpret_cast<QRgb *>(imagen->scanLine(d.y()))[d.x()] = PixelDe(color);
    return ColorRGB(color);
  }
  if (QPainter *p = PintorVectorial()) {
    p->fillRect(QRect(d, QSize(1, 1)), ColorQt(color));
    return ColorRGB(color);
  }
  return 0xFFFFFFFFu;
}

COLORREF DestinoQt::ObtenPixel(const ContextoDispositivo &dc, POINT punto) const {
  const QImage *imagen = ImagenRaster();
  const QPoint d = PuntoDispositivo(dc, punto);
  // Reading ignores the clip region. A destination without an image, or a point outside it, has no
  // colour to give.
  if (!imagen || !imagen->rect().contains(d)) return 0xFFFFFFFFu;
  return ColorDePixel(reinterpret_cast<const QRgb *>(imagen->constScanLine(d.y()))[d.x()]);
}

size_t DestinoQt::HashClaveTexto::operator()(const ClaveTexto &c) const noexcept {
  uint64_t h = 1469598103934665603ull;
  auto mezcla = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  const Fuente &f = c.fuente;
  for (int32_t v :
       {f.alto, f.ancho, f.escapamiento, f.orientacion, f.peso, c.pppY, c.extra, c.cortes, c.modoFondo})
    mezcla(static_cast<uint32_t>(v));
  // The flags take bits 0 to 2 and the character set starts at bit 8, so they do not overlap in
  // the packed word.
  mezcla(static_cast<uint64_t>(f.cursiva) | static_cast<uint64_t>(f.subrayado) << 1 |
         static_cast<uint64_t>(f.tachado) << 2 | static_cast<uint64_t>(f.juego) << 8);
  mezcla(c.alineacion);
  mezcla(c.colorFondo);
  mezcla(c.colorTexto);
  uint64_t escala = 0;
  static_assert(sizeof escala == sizeof c.escalaY);
  // The scale's bits are copied as they are, so that scales that differ only slightly still hash
  // apart.
  std::memcpy(&escala, &c.escalaY, sizeof escala);
  mezcla(escala);
  mezcla(std::hash<std::string>{}(f.cara));
  mezcla(std::hash<std::string>{}(c.texto));
  return static_cast<size_t>(h);
}

// Null means that this text cannot be kept, and the caller measures and draws it anew. The pointer
// must not be held beyond the current drawing, because a later call may empty the cache.
DestinoQt::TextoRepetido *DestinoQt::BuscaTextoRepetido(const ContextoDispositivo &dc,
                                                        const std::string &texto) {
  // Only on a 32-bit bitmap without a clip region, and for a scale that compares equal to itself.
  constexpr size_t kTextosMaximos = 4096;
  constexpr int64_t kPixelesMaximos = int64_t{2} << 20; // 8 MB of masks per bitmap
  const QImage *imagen = ImagenRaster();
  const EstadoContexto &e = dc.Estado();
  if (!imagen || imagen->depth() != 32 || dc.HayRecorte() || !std::isfinite(dc.EscalaY())) return nullptr;
  // The cache is emptied before the entry is looked up, not after, so the entry returned below
  // survives. The sum of pixels is reset with it.
  if (textos_.size() >= kTextosMaximos || pixelesMascarasTexto_ >= kPixelesMaximos) {
    textos_.clear();
    pixelesMascarasTexto_ = 0;
  }
  // The key holds what affects the text's size or its painted pixels. The colours belong to it
  // because the masks keep the painted colours, not just the shape.
  ClaveTexto clave{e.fuente,
                   texto,
                   dc.EscalaY(),
                   Caracteristicas().pppY,
                   e.extraJustificacion,
                   e.cortesJustificacion,
                   e.alineacionTexto,
                   e.modoFondo,
                   e.colorFondo,
                   e.colorTexto};
  // An entry that already exists is left untouched, with its measure and its masks; only a new one
  // is measured.
  auto [elemento, nuevo] = textos_.try_emplace(std::move(clave));
  if (nuevo) elemento->second.medida = MideTexto(dc, texto);
  return &elemento->second;
}

DestinoQt::MedidaTexto DestinoQt::MideTexto(const ContextoDispositivo &dc, const std::string &texto) {
  MedidaTexto m;
  m.em = dc.CalculaAltoCaracter(dc.Estado().fuente);
  QFontMetricsF metrica(CreaFuenteQt(dc.Estado().fuente, m.em, true));
  // The heights are rounded to whole logical units, so the baseline and the background cell are
  // computed from whole numbers.
  m.ascendente = std::lround(metrica.ascent());
  m.descendente = std::lround(metrica.descent());
  m.ancho = dc.ObtenExtensionTexto(texto).cx;
  return m;
}

void DestinoQt::DibujaTexto(const ContextoDispositivo &dc, POINT punto, const std::string &texto) {
  if (texto.empty()) return;
  const EstadoContexto &e = dc.Estado();
  const Fuente &fuente = e.fuente;
  TextoRepetido *repetido = BuscaTextoRepetido(dc, texto);
  const MedidaTexto medida = repetido ? repetido->medida : MideTexto(dc, texto);
  const int32_t em = medida.em;
  const double ascendente = medida.ascendente, descendente = medida.descendente, ancho = medida.ancho;

  // Text space: logical units from the reference point, x along the baseline, y down, upright.
  double x0 = 0;
  // The horizontal alignment is compared under the mask TA_CENTER, which contains the bit of
  // TA_RIGHT; testing that bit alone would take centred text for right-aligned. A text 40 units
  // wide starts at -40 for TA_RIGHT and at -20 for TA_CENTER.
  switch (e.alineacionTexto & TA_CENTER) {
  case TA_RIGHT: x0 = -ancho; break;
  case TA_CENTER: x0 = -ancho / 2; break;
  default: break;
  }
  double base = 0;
  // TA_BASELINE includes the bit of TA_BOTTOM, so it is compared whole and first. base is the
  // baseline's distance below the reference point: text hanging from the point has it one ascent
  // lower, text standing on it one descent higher.
  if ((e.alineacionTexto & TA_BASELINE) == TA_BASELINE)
    base = 0;
  else if (e.alineacionTexto & TA_BOTTOM)
    base = -descendente;
  else
    base = ascendente;

  const QPoint origen = PuntoDispositivo(dc, punto);
  // The sign of the scale is dropped, so text stays upright when the logical y axis points up.
  const double escala = std::abs(dc.EscalaY());
  QTransform transformacion;
  transformacion.translate(origen.x(), origen.y());
  // The escapement is in tenths of a degree, counter-clockwise, while Qt turns clockwise on a
  // device whose y grows downwards: 900 becomes a turn of -90°, and the text runs upwards.
  if (fuente.escapamiento != 0) transformacion.rotate(-fuente.escapamiento / 10.0);
  // Qt applies the last call first: the text is scaled, then turned about the reference point and
  // finally moved to it. Another order would scale or turn the point's position too.
  transformacion.scale(escala, escala);

  const QRectF celda(x0, base - ascendente, ancho, ascendente + descendente);
  // Slanted or overhanging glyphs can leave their cell, so the box is one em larger on each side.
  // After a rotation, mapRect gives the upright box around the turned one.
  const QRectF margen = celda.adjusted(-em, -em, em, em);
  const QRect caja = transformacion.mapRect(margen).toAlignedRect();
  // The extra width is shared evenly among the breaks; without breaks there is nothing to divide
  // by.
  const double espacioExtra =
      e.cortesJustificacion > 0 ? static_cast<double>(e.extraJustificacion) / e.cortesJustificacion : 0.0;

  const Pintura pintura = [&](QPainter &p, bool raster) {
    p.save();
    // The transform is combined with the painter's own; replacing it would lose the shift that
    // PintaMascara has set.
    p.setTransform(transformacion, true);
    if (e.modoFondo == OPAQUE) p.fillRect(celda, ColorQt(e.colorFondo));
    QFont qf = CreaFuenteQt(fuente, em, !raster);
    if (espacioExtra != 0) qf.setWordSpacing(espacioExtra);
    p.setFont(qf);
    p.setPen(ColorQt(e.colorTexto));
    p.drawText(QPointF(x0, base), TextoDibujado(fuente, texto));
    p.restore();
  };
  // Text is painted in copy mode on both routes, whatever mix mode the context has.
  if (repetido && PintaTextoRepetido(*repetido, origen, caja, pintura)) return;
  Pinta(dc, caja, R2_COPYPEN, pintura);
}

bool DestinoQt::PintaTextoRepetido(TextoRepetido &repetido, QPoint origen, const QRect &caja,
                                   const Pintura &pintura) {
  // The mask is the painter's drawing moved by the box's corner: it is the same wherever the
  // reference point lies alike in a box of the same size. Boxes wholly inside the bitmap only.
  constexpr int kLadoMaximo = 512;
  constexpr size_t kLugaresMaximos = 8;
  QImage *imagen = ImagenRaster();
  if (!imagen || caja.width() > kLadoMaximo || caja.height() > kLadoMaximo || !imagen->rect().contains(caja))
    return false;
  // The scale, rotation and font are fixed by the entry's key, so this offset and the box's size
  // are enough to recognise an equal drawing.
  const QPoint desplazamiento = origen - caja.topLeft();
  const QImage *mascara = nullptr;
  for (const MascaraTexto &m : repetido.mascaras)
    if (m.desplazamiento == desplazamiento && m.tamanno == caja.size()) mascara = &m.mascara;
  if (!mascara) {
    // Before the list is emptied its pixels are taken off the common sum, which would otherwise
    // grow without masks to show for it and make BuscaTextoRepetido empty the cache too soon.
    if (repetido.mascaras.size() >= kLugaresMaximos) {
      for (const MascaraTexto &m : repetido.mascaras)
        pixelesMascarasTexto_ -= int64_t{m.tamanno.width()} * m.tamanno.height();
      repetido.mascaras.clear();
    }
    repetido.mascaras.push_back(MascaraTexto{desplazamiento, caja.size(), PintaMascara(caja, pintura)});
    pixelesMascarasTexto_ += int64_t{caja.width()} * caja.height();
    // The pointer is taken after the insertion, since growing the list may move its elements.
    mascara = &repetido.mascaras.back().mascara;
  }
  MezclaMascara(*imagen, caja, *mascara, R2_COPYPEN);
  return true;
}

void DestinoQt::RellenaRegion(const ContextoDispositivo &dc, const Region &region, const Brocha &brocha) {
  // The region's rectangles are used as they stand, as device pixels, without the conversion the
  // other figures go through.
  const QRegion &r = region.Datos().region;
  if (r.isEmpty() || !TieneRelleno(brocha)) return;
  // A solid fill in copy mode, uncut by a clip (the areas of a plan), rectangle by rectangle
  // straight into the image.
  if (brocha.estilo == BS_SOLID && dc.Estado().modoMezcla == R2_COPYPEN &&
      CajaSinRecortar(dc, r.boundingRect())) {
    bool directo = true;
    // After the first refusal no more rectangles are tried, and the region is painted whole below.
    // Rectangles already filled do no harm, because a solid copy gives the same pixels twice.
    for (const QRect &rect : r) directo = directo && RellenaDirecto(dc, rect, brocha.color);
    if (directo) return;
  }
  Pinta(dc, r.boundingRect(), dc.Estado().modoMezcla, [&](QPainter &p, bool) {
    for (const QRect &rect : r) RellenaRect(p, dc, rect, brocha);
  });
}

void DestinoQt::EnmarcaRegion(const ContextoDispositivo &dc, const Region &region, const Brocha &brocha,
                              int32_t anchoDispositivo, int32_t altoDispositivo) {
  const QRegion &r = region.Datos().region;
  if (r.isEmpty() || !TieneRelleno(brocha)) return;
  // The frame lies wholly inside the region: what the erosion removes is what gets painted. A
  // square of 10 × 10 with a frame of one pixel keeps an inside of 8 × 8 and paints the other 36
  // pixels.
  const QRegion marco = r.subtracted(ErosionaRegion(r, anchoDispositivo, altoDispositivo));
  Pinta(dc, r.boundingRect(), dc.Estado().modoMezcla, [&](QPainter &p, bool) {
    for (const QRect &rect : marco) RellenaRect(p, dc, rect, brocha);
  });
}

void DestinoQt::InvierteRegion(const ContextoDispositivo &dc, const Region &region) {
  const QRegion &r = region.Datos().region;
  if (r.isEmpty()) return;
  Pinta(dc, r.boundingRect(), R2_NOT, [&](QPainter &p, bool) {
    // Black serves only to mark the pixels in the mask; R2_NOT ignores the colour.
    for (const QRect &rect : r) p.fillRect(rect, Qt::black);
  });
}

bool DestinoQt::TransfiereBloque(const ContextoDispositivo &dc, const RECT &destino,
                                 const ContextoDispositivo &fuente, const RECT &rectFuente, uint32_t rop) {
  const MapaBits *mapa = fuente.ObtenMapaBits();
  // Only a context that holds a bitmap can be a source; false tells the caller that nothing was
  // transferred.
  if (!mapa) return false;
  const QImage &origen = mapa->Datos().imagen;
  const QPoint fa = PuntoDispositivo(fuente, POINT{rectFuente.left, rectFuente.top});
  const QPoint fb = PuntoDispositivo(fuente, POINT{rectFuente.right, rectFuente.bottom});
  const QPoint da = PuntoDispositivo(dc, POINT{destino.left, destino.top});
  const QPoint db = PuntoDispositivo(dc, POINT{destino.right, destino.bottom});
  const int anchoF = fb.x() - fa.x(), altoF = fb.y() - fa.y();
  const int anchoD = db.x() - da.x(), altoD = db.y() - da.y();
  // An empty source or destination counts as done, and leaving here keeps the scaling below from
  // getting a size of zero.
  if (anchoF == 0 || altoF == 0 || anchoD == 0 || altoD == 0) return true;

  // The source is copied before anything is written, so a transfer within one bitmap does not read
  // its own output where the two rectangles overlap.
  QImage pieza = origen
                     .copy(QRect(QPoint(std::min(fa.x(), fb.x()), std::min(fa.y(), fb.y())),
                                 QSize(std::abs(anchoF), std::abs(altoF))))
                     .convertToFormat(QImage::Format_RGB32);
  // The picture is mirrored only if source and destination run in opposite directions: widths of
  // -10 and 20 mirror it, -10 and -20 cancel out.
  const bool espejoX = (anchoF < 0) != (anchoD < 0), espejoY = (altoF < 0) != (altoD < 0);
  if (espejoX || espejoY) pieza = pieza.mirrored(espejoX, espejoY);
  // The fast scaling picks existing pixels and does not blend them, so no new colours appear.
  if (pieza.width() != std::abs(anchoD) || pieza.height() != std::abs(altoD))
    pieza = pieza.scaled(std::abs(anchoD), std::abs(altoD), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const QRect zonaDestino(QPoint(std::min(da.x(), db.x()), std::min(da.y(), db.y())), pieza.size());

  const bool hayRecorte = dc.HayRecorte();
  const QRegion &recorte = dc.ObtenRecorte().Datos().region;
  if (QImage *imagen = ImagenRaster()) {
    const QRect zona = zonaDestino.intersected(imagen->rect());
    if (zona.isEmpty()) return true;
    // The work starts from a copy of the present pixels, because the raster operations combine
    // with them. The result is drawn back by a painter, which applies the clip region.
    QImage resultado = imagen->copy(zona);
    for (int y = 0; y < zona.height(); ++y) {
      QRgb *d = reinterpret_cast<QRgb *>(resultado.scanLine(y));
      // If the image's edge cuts the destination on the left or at the top, the same number of
      // columns or rows is skipped in the source picture.
      const QRgb *s =
          reinterpret_cast<const QRgb *>(pieza.constScanLine(zona.top() - zonaDestino.top() + y)) +
          (zona.left() - zonaDestino.left());
      for (int x = 0; x < zona.width(); ++x) {
        const QRgb v = s[x] & 0x00FFFFFFu;
        switch (rop) {
        case SRCPAINT: d[x] |= v; break;
        // The alpha bits are set in v so that the AND works on the colour alone.
        case SRCAND: d[x] &= v | 0xFF000000u; break;
        case SRCINVERT: d[x] ^= v; break;
        case NOTSRCCOPY: d[x] = (~v & 0x00FFFFFFu); break;
        case DSTINVERT: d[x] ^= 0x00FFFFFFu; break;
        case BLACKNESS: d[x] = 0; break;
        case WHITENESS: d[x] = 0x00FFFFFFu; break;
        // SRCCOPY and the codes not listed take the source's pixel as it is.
        default: d[x] = v; break;
        }
        d[x] |= 0xFF000000u;
      }
    }
    QPainter p(imagen);
    // The result is already combined, so it replaces the image's pixels instead of being blended
    // with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (hayRecorte) p.setClipRegion(recorte);
    p.drawImage(zona.topLeft(), resultado);
    return true;
  }
  if (QPainter *p = PintorVectorial()) {
    p->save();
    if (hayRecorte) p->setClipRegion(recorte);
    // On a vector painter the picture is laid over what is there, whatever the operation code, and
    // the painter fits it to the rectangle.
    p->drawImage(zonaDestino, pieza);
    p->restore();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- bitmap back end

CaracteristicasDispositivo DestinoMapaBits::Caracteristicas() const {
  CaracteristicasDispositivo c;
  // The physical size is given as the same numbers as the size in pixels, with a fixed 96 pixels
  // per inch, so a bitmap does not take on the resolution of a screen.
  c.ancho = c.anchoFisico = mapa_.Ancho();
  c.alto = c.altoFisico = mapa_.Alto();
  c.pppX = c.pppY = 96;
  c.bitsPorPixel = mapa_.BitsPorPixel();
  return c;
}

// The address of an existing image is not null, so drawing on this back end takes the image route
// in Pinta and does not reach the vector one. The image can be changed through the pointer
// although the method is const.
QImage *DestinoMapaBits::ImagenRaster() const { return &mapa_.Datos().imagen; }
