/*
 * Draws a function's graph from settings stored beforehand: the setters record values, and nothing
 * appears until Dibuja runs. Dibuja fixes the plot rectangle in a variable shared between graphs,
 * then draws the clipped curve, the axes and, when set, the average label. XADispositivo and
 * YADispositivo convert through that rectangle, so drawing a second graph changes what the first
 * one converts to. DibujaEjes also relies on the margin and vertical direction that Dibuja has
 * just set.
 */
#include "core/graf_xy.h"

#include "core/comprobar_valores.h"
#include "core/primitivas_rop.h"
#include "core/redondeo.h"
#include "platform/contexto_dispositivo.h"
#include "platform/formato.h"

#include <algorithm>
#include <cmath>

namespace {

// The plot rectangle of the last drawing of any graph.
RECT gGrafico{0, 0, 0, 0};

// Label colour for a measured average below its reference.
constexpr COLORREF kColorBajoMedia = 0x020000FF;

// The clamp keeps the cast inside int32_t, since converting a larger double is undefined: 5e12
// becomes 1000000000, -3.7 becomes -3, and infinity or NaN becomes 0.
int32_t Trunca(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), -1e9, 1e9));
}

// A tick step that would not advance the walk (zero, negative or not a number) draws the first tick
// only, rather than loop for ever.
bool PasoAvanza(double paso) { return std::isfinite(paso) && paso > 0.0; }

} // namespace

GrafXY::GrafXY(double xMin, double yMin, double xMax, double yMax, Funcion funcion, bool impresion)
    : xMin_(xMin), yMin_(yMin), xMax_(xMax), yMax_(yMax), funcion_(funcion), margen_(impresion ? 40 : 30),
      impresion_(impresion) {}

void GrafXY::PonRangos(double xMin, double xMax, double yMin, double yMax) {
  xMin_ = xMin;
  xMax_ = xMax;
  yMin_ = yMin;
  yMax_ = yMax;
}

void GrafXY::PonPasoX(double paso) { pasoX_ = paso; }

// The flag, not the value, switches on the line and the second pen, so a level of 0 is usable.
void GrafXY::PonNivelMinimo(double nivel) {
  nivelMinimo_ = nivel;
  hayNivelMinimo_ = true;
}

void GrafXY::PonLineaMedia(double mediaReferencia, double mediaMedida, const std::string &etiqueta) {
  mediaReferencia_ = mediaReferencia;
  mediaMedida_ = mediaMedida;
  etiquetaMedia_ = etiqueta;
  hayLineaMedia_ = true;
}

void GrafXY::PonTitulos(const std::string &titulo, const std::string &tituloX, const std::string &tituloY) {
  titulo_ = titulo;
  tituloX_ = tituloX;
  tituloY_ = tituloY;
}

void GrafXY::PonFuncion(Funcion funcion) { funcion_ = funcion; }

// The limit itself still counts as a value; only results strictly below it break the curve.
void GrafXY::PonSinValorBajo(double limite) {
  limiteSinValor_ = limite;
}

void GrafXY::ObtenRangos(double *xMin, double *yMin, double *xMax, double *yMax, double *pasoX,
                         double *nivelMinimo) const {
  // A null pointer skips that value, so a caller may ask for just some of them.
  if (xMin) *xMin = xMin_;
  if (yMin) *yMin = yMin_;
  if (xMax) *xMax = xMax_;
  if (yMax) *yMax = yMax_;
  if (pasoX) *pasoX = pasoX_;
  if (nivelMinimo) *nivelMinimo = nivelMinimo_;
}

RECT GrafXY::ObtenRectanguloGrafico() { return gGrafico; }

// Linear map from the range to the plot rectangle: with left 30, right 230 and a range of 0 to 10,
// x = 2.5 gives 30 + 200 * 2.5 / 10 = 80. Values outside the range land outside the rectangle.
int32_t GrafXY::XADispositivo(double x) const {
  if (xMax_ == xMin_) return gGrafico.left;
  return Trunca(gGrafico.left +
                static_cast<double>(gGrafico.right - gGrafico.left) * (x - xMin_) / (xMax_ - xMin_));
}

// Measured from the bottom edge so that larger values rise. The signed height makes the same
// formula work when the context's y grows upwards and bottom is less than top.
int32_t GrafXY::YADispositivo(double y) const {
  if (yMax_ == yMin_) return gGrafico.bottom;
  return Trunca(gGrafico.bottom -
                static_cast<double>(gGrafico.bottom - gGrafico.top) * (y - yMin_) / (yMax_ - yMin_));
}

void GrafXY::Dibuja(ContextoDispositivo &dc, int32_t izquierda, int32_t arriba, int32_t derecha,
                    int32_t abajo, bool soloMarco) {
  // -1 when y grows upwards in the context. Vertical offsets are multiplied by it, so a positive
  // offset means down the page in both cases.
  direccionY_ = abajo - arriba < 0 ? -1 : 1;
  const Pluma plumaCurva = CreaPluma(PS_SOLID, 1, colorCurva);
  const Pluma plumaBajo = CreaPluma(PS_SOLID, 1, colorBajoMinimo);
  const Pluma anterior = dc.SeleccionaPluma(plumaCurva);

  if (soloMarco)
    dc.Rectangulo(izquierda, arriba, derecha, abajo);
  else
    DibujaRectanguloRelleno3D(dc, izquierda, arriba, derecha, abajo, colorFondo, true);

  // Without a set step, the range is split over the full frame width: 0 to 40 across 400 pixels
  // samples every 0.1.
  const double paso = pasoX_ >= 1e-6 ? pasoX_ : (xMax_ - xMin_) / (derecha - izquierda);

  margen_ = impresion_ ? 40 : 30;
  // Must be set before the first conversion below. With top 0, bottom 200 and margin 30 the plot
  // runs from 30 to 170; with the ends swapped, from 170 to 30.
  gGrafico = RECT{izquierda + margen_, arriba + direccionY_ * margen_, derecha - margen_,
                  abajo - direccionY_ * margen_};
  dc.Rectangulo(gGrafico.left, gGrafico.top, gGrafico.right, gGrafico.bottom);

  // A range of zero width has no scale: frame, axes and titles only.
  const bool escalable = xMax_ != xMin_ && yMax_ != yMin_;
  if (funcion_ && escalable) {
    // The caller's clip is kept, together with whether there was one, so that it can be put back
    // after the curve.
    const Region recorteAnterior = dc.ObtenRecorte();
    const bool habiaRecorte = dc.HayRecorte();
    // The clip region is built in device units while the drawing uses logical ones, hence the
    // conversion; min and max below put the corners in order when the mapping flips an axis.
    const POINT a = dc.LogicoADispositivo(POINT{gGrafico.left, gGrafico.top});
    const POINT b = dc.LogicoADispositivo(POINT{gGrafico.right, gGrafico.bottom});
    const Region recorte =
        Region::Rectangulo(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    dc.SeleccionaRecorte(&recorte);

    // A level exactly at the minimum counts as low.
    auto pluma = [&](double y) { return hayNivelMinimo_ && y <= nivelMinimo_ ? plumaBajo : plumaCurva; };
    auto tieneValor = [&](double y) { return !limiteSinValor_ || !(y < *limiteSinValor_); };
    // A point without value lifts the pen: the next point with one starts a new stretch.
    bool trazando = false;
    POINT previo{0, 0};
    // Extends the curve to one sample. The segment takes its colour from its end point, and previo
    // keeps its start for the direction of the arrow head.
    auto hasta = [&](double x, double y) {
      if (!tieneValor(y)) {
        trazando = false;
        return;
      }
      const POINT p{XADispositivo(x), YADispositivo(y)};
      if (trazando) {
        dc.SeleccionaPluma(pluma(y));
        previo = dc.ObtenPosicion();
        dc.LineaA(p.x, p.y);
      } else {
        dc.MueveA(p.x, p.y);
        previo = p;
      }
      trazando = true;
    };
    // Puts the pen on the first sample; the walk below starts at the same x, so its first segment
    // has no length.
    hasta(xMin_, funcion_(xMin_));
    if (PasoAvanza(paso)) {
      for (double x = xMin_; x < xMax_ - 0.5; x += paso) hasta(x, funcion_(x));
    }
    // The walk rarely lands on the end, so the last sample is added by itself: 0 to 10 in steps of
    // 0.4 stops at 9.2, and this adds 9.5.
    const double xFin = xMax_ - 0.5;
    const double yFin = funcion_(xFin);
    hasta(xFin, yFin);

    // The arrow head where the curve ends, when it ends on a value.
    if (tieneValor(yFin)) {
      dc.SeleccionaPluma(pluma(yFin));
      const POINT p = dc.ObtenPosicion();
      const double dx = p.x - previo.x, dy = p.y - previo.y;
      // A last stretch of a single point has no direction; the arrow then points right.
      const double angulo = dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx);
      // Two strokes of 12 units run back from the tip, 30 degrees to either side of the last
      // segment.
      for (double giro : {PI / 6.0, -PI / 6.0}) {
        dc.MueveA(p.x, p.y);
        dc.LineaA(p.x + Trunca(-12.0 * std::cos(angulo + giro)), p.y + Trunca(-12.0 * std::sin(angulo + giro)));
      }
    }

    if (hayNivelMinimo_) {
      dc.SeleccionaPluma(plumaBajo);
      // A level on or beyond the edges of the range gets no line, though the curve is still
      // coloured by it.
      if (yMin_ < nivelMinimo_ && nivelMinimo_ < yMax_) {
        dc.MueveA(XADispositivo(xMin_), YADispositivo(nivelMinimo_));
        dc.LineaA(XADispositivo(xMax_), YADispositivo(nivelMinimo_));
      }
    }
    // Passing null removes the clip when the context had none before.
    dc.SeleccionaRecorte(habiaRecorte ? &recorteAnterior : nullptr);
  }

  // Drawn after the plot clip is lifted, because the labels and titles lie in the margin outside
  // it.
  DibujaEjes(dc);
  if (hayLineaMedia_) DibujaEtiquetas(dc, gGrafico);
  dc.SeleccionaPluma(anterior);
}

void GrafXY::DibujaEjes(ContextoDispositivo &dc) {
  const int32_t altoEjes = impresion_ ? 20 : 12;
  const int32_t altoTitulo = impresion_ ? 20 : 18;
  const Fuente fuenteEjes{.alto = altoEjes, .cara = "Verdana"};
  const Fuente fuenteTitulo{.alto = altoTitulo, .cara = "Verdana"};
  // Saves the context before pens, fonts, colours and alignment change; the matching restore at
  // the end undoes them together.
  dc.GuardaEstado();
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 1, colorEjes));
  dc.SeleccionaFuente(fuenteEjes);
  dc.PonColorTexto(colorTexto);
  dc.PonColorFondo(colorFondo);
  dc.PonModoFondo(TRANSPARENT);
  dc.PonAlineacionTexto(TA_TOP | TA_CENTER);

  // Rounds the range inwards to whole units: 0.3 to 12.7 gives ticks between 1 and 12.
  double xa = std::ceil(xMin_), xb = std::floor(xMax_), ya = std::ceil(yMin_), yb = std::floor(yMax_);
  // A typical label sets the tick spacing. With 40 units across 400 pixels and a label 35 wide, 40
  // * 35 / 400 = 3.5 rounds up to a tick every 4 units.
  const SIZE medida = dc.ObtenExtensionTexto(FormateaC("%.1lf", 99.9));
  double pasoX;
  if (xa == 0 && xb == 0) {
    // No whole number inside the x range: quarters of the exact ranges.
    xa = xMin_;
    xb = xMax_;
    ya = yMin_;
    yb = yMax_;
    // A range of 0 to 0.8 is ticked every 0.2.
    pasoX = (xMax_ - xMin_) * 0.25;
  } else {
    // Whole units, at least one label width apart.
    pasoX = std::ceil((xb - xa) * medida.cx / static_cast<double>(XADispositivo(xb) - XADispositivo(xa)));
  }

  const int32_t yBase = YADispositivo(yMin_);
  for (double x = xa; x <= xb; x += pasoX) {
    const int32_t px = XADispositivo(x);
    dc.MueveA(px, yBase - direccionY_ * 8);
    dc.LineaA(px, yBase);
    dc.DibujaTexto(px, yBase + direccionY_ * 8, FormateaC("%2.1lf", x));
    // A range of 0.5 to 1.5 holds the single whole number 1, which makes the step 0 / 0; the tick
    // at 1 is drawn and the walk ends here.
    if (!PasoAvanza(pasoX)) break;
  }

  double pasoY;
  if (!EsIgual(yb, ya)) {
    // Whole units at least two label heights apart: 100 units over 200 pixels with labels 14 high
    // give a step of 14.
    pasoY = std::ceil((yb - ya) * 2.0 * medida.cy /
                      std::abs(static_cast<double>(YADispositivo(yb) - YADispositivo(ya))));
  } else {
    // With a single whole value the top of the range serves as both end and step: 0 to 0.8 gets
    // ticks at 0 and 0.8.
    yb = yMax_;
    pasoY = yMax_;
  }
  const int32_t xBase = XADispositivo(xMin_);
  dc.PonAlineacionTexto(TA_RIGHT | TA_BOTTOM);
  for (double y = ya; y <= yb; y += pasoY) {
    const int32_t py = YADispositivo(y);
    dc.MueveA(xBase, py);
    dc.LineaA(xBase + 8, py);
    dc.DibujaTexto(xBase - 8, py + direccionY_ * altoEjes / 2, FormateaC("%2.1lf", y));
    if (!PasoAvanza(pasoY)) break;
  }

  // Ticks start at a negative end and may step over zero, as -5, -2, 1 do, so zero gets its own
  // label.
  if (xa < 0 && 0 < xb) {
    dc.PonAlineacionTexto(TA_TOP | TA_CENTER);
    dc.DibujaTexto(XADispositivo(0), yBase + direccionY_ * 8, "0.0");
  }
  if (ya < 0 && 0 < yb) {
    dc.PonAlineacionTexto(TA_RIGHT | TA_BOTTOM);
    dc.DibujaTexto(xBase - 8, YADispositivo(0) + direccionY_ * altoEjes / 2, "0.0");
  }

  if (!titulo_.empty() || !tituloX_.empty() || !tituloY_.empty()) {
    dc.SeleccionaFuente(fuenteTitulo);
    // Halfway into the margin, allowing for the text height: (18 - 30) / 2 puts the titles 6 units
    // above the plot on screen, and (20 - 40) / 2 puts them 10 above in print.
    const int32_t yTitulos = YADispositivo(yMax_) + (altoTitulo - margen_) * direccionY_ / 2;
    if (!titulo_.empty()) {
      dc.PonAlineacionTexto(TA_BOTTOM | TA_CENTER);
      // Centred over the plot whatever the left end of the range.
      dc.DibujaTexto(XADispositivo((xMin_ + xMax_) * 0.5), yTitulos, FormateaC("- %s -", titulo_.c_str()));
    }
    if (!tituloX_.empty()) {
      dc.PonAlineacionTexto(TA_BASELINE | TA_CENTER);
      dc.DibujaTexto(XADispositivo(xMax_) + margen_ / 2, yBase, tituloX_);
    }
    if (!tituloY_.empty()) {
      dc.PonAlineacionTexto(TA_BOTTOM | TA_CENTER);
      dc.DibujaTexto(xBase, yTitulos, tituloY_);
    }
  }
  // -1 returns to the most recently saved state.
  dc.RestauraEstado(-1);
}

void GrafXY::DibujaEtiquetas(ContextoDispositivo &dc, const RECT &grafico) {
  if (impresion_) return;
  std::string texto;
  // An unset average leaves just the space added below, so nothing visible is written.
  if (mediaMedida_ != -1.0) {
    texto = FormateaC("%.2lf ", mediaMedida_);
    texto += etiquetaMedia_;
  }
  texto += ' ';
  // Compared as the label shows them, to the hundredth.
  const bool cumple = mediaReferencia_ == -1.0 ||
                      RedondeaMultiplo(mediaMedida_, 0.01) >= RedondeaMultiplo(mediaReferencia_, 0.01);
  // Unlike DibujaEjes, this keeps the old settings one by one and puts them back in reverse order.
  const Fuente anteriorFuente = dc.SeleccionaFuente(Fuente{.alto = 16, .cara = "Verdana"});
  const COLORREF anteriorColor = dc.PonColorTexto(cumple ? colorCurva : kColorBajoMedia);
  const uint32_t anteriorAlineacion = dc.PonAlineacionTexto(TA_RIGHT | TA_TOP);
  const int anteriorModo = dc.PonModoFondo(TRANSPARENT);
  dc.DibujaTexto(grafico.right, grafico.top, texto);
  dc.PonModoFondo(anteriorModo);
  dc.PonAlineacionTexto(anteriorAlineacion);
  dc.PonColorTexto(anteriorColor);
  dc.SeleccionaFuente(anteriorFuente);
}
