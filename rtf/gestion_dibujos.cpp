// Plan picture size, turn, proportional placing and JPEG encoding of report bitmaps.
#include "rtf/gestion_dibujos.h"

#include "core/plano.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Height over width of a box, with its sign; a box without width counts as tall (+infinity),
// one without any extent as square.
double Proporcion(double alto, double ancho) {
  if (ancho != 0.0) return alto / ancho;
  if (alto == 0.0) return 1.0;
  return alto > 0.0 ? HUGE_VAL : -HUGE_VAL;
}

int32_t Trunca(double v) {
  if (!(v == v)) return 0; // NaN
  v = std::clamp(v, -2147483647.0, 2147483647.0);
  return static_cast<int32_t>(std::trunc(v));
}

// The fitted rectangle of a picture of ratio alto/ancho = p in {l, t, r, b}: it keeps the
// frame's width when the frame is relatively taller, else its height; anchored at (l, t).
RECT AjustaProporcional(int32_t l, int32_t t, int32_t r, int32_t b, double p) {
  const double anchoMarco = std::abs(static_cast<double>(r) - l);
  const double altoMarco = std::abs(static_cast<double>(t) - b);
  const double f = anchoMarco > 0 ? altoMarco / anchoMarco : 0.0;
  const double haciaAbajo = b < t ? -1.0 : 1.0; // y grows upwards on a page
  const double haciaDerecha = r < l ? -1.0 : 1.0;
  if (f > p)
    b = Trunca(t + haciaAbajo * anchoMarco * p);
  else
    r = Trunca(l + haciaDerecha * altoMarco / p);
  return RECT{l, t, r, b};
}

} // namespace

void CalculaTamannoImagenPlano(const double marco[4], const Plano *plano, SIZE *tamanno, double *angulo,
                               int32_t lado) {
  const double a =
      plano ? Proporcion(plano->vistaArriba - plano->vistaAbajo, plano->vistaDerecha - plano->vistaIzquierda)
            : 1.0;
  const double f = std::abs(Proporcion(marco[1] - marco[3], marco[2] - marco[0]));
  double giro = 0.0, r = 0.0;
  if (f > 1 && a > 1) {
    r = f;
  } else if (f > 1) {
    giro = kCuartoVuelta;
    r = 1 / f;
  } else if (a > 1) {
    giro = kCuartoVuelta;
    r = f > 0 ? 1 / f : HUGE_VAL;
  } else {
    r = f;
  }
  SIZE t{};
  if (r > 1) {
    t.cy = lado;
    t.cx = Trunca(lado / r);
  } else {
    t.cx = lado;
    t.cy = Trunca(lado * r);
  }
  t.cx = std::max<int32_t>(t.cx, 1);
  t.cy = std::max<int32_t>(t.cy, 1);
  if (tamanno) *tamanno = t;
  if (angulo) *angulo = giro;
}

std::unique_ptr<MapaBits> GiraBitmap(const MapaBits *fuente, double angulo, const char *fichero) {
  if (!fuente) return nullptr;
  const int32_t w = fuente->Ancho(), h = fuente->Alto();
  const float c = std::cos(static_cast<float>(angulo));
  const float s = std::sin(static_cast<float>(angulo));
  // The turned corners, each product truncated toward zero.
  const int32_t x1 = Trunca(h * s), y1 = Trunca(h * c);
  const int32_t x2 = Trunca(w * c + h * s), y2 = Trunca(h * c - w * s);
  const int32_t x3 = Trunca(w * c), y3 = Trunca(-w * s);
  const int32_t minx = std::min({0, x1, x2, x3}), maxx = std::max({0, x1, x2, x3});
  const int32_t miny = std::min({0, y1, y2, y3}), maxy = std::max({0, y1, y2, y3});
  auto resultado = std::make_unique<MapaBits>(maxx - minx, maxy - miny, fuente->BitsPorPixel());
  resultado->Rellena(RGB(255, 0, 0));
  // Each pixel of the result takes the source pixel under its centre, by the inverse of
  // x' = c x + s y - minx, y' = -s x + c y - miny.
  for (int32_t y = 0; y < resultado->Alto(); ++y) {
    const double yy = y + 0.5 + miny;
    for (int32_t x = 0; x < resultado->Ancho(); ++x) {
      const double xx = x + 0.5 + minx;
      const double xs = std::floor(c * xx - s * yy), ys = std::floor(s * xx + c * yy);
      if (xs < 0 || ys < 0 || xs >= w || ys >= h) continue;
      resultado->EscribePixel(x, y, fuente->LeePixel(static_cast<int32_t>(xs), static_cast<int32_t>(ys)));
    }
  }
  if (fichero && *fichero) {
    std::error_code e;
    std::filesystem::remove(fichero, e);
    (void)resultado->GuardaFichero(fichero); // the file copy is optional: its failure is not reported
  }
  return resultado;
}

RECT DibujaBitmapProporcional(ContextoDispositivo &dc, const MapaBits *mapa, int32_t izquierda,
                              int32_t arriba, int32_t derecha, int32_t abajo) {
  if (!mapa || mapa->Ancho() <= 0 || mapa->Alto() <= 0 || izquierda == derecha || arriba == abajo)
    return RECT{};
  const double p = std::abs(static_cast<double>(mapa->Alto()) / mapa->Ancho());
  const RECT r = AjustaProporcional(izquierda, arriba, derecha, abajo, p);
  if (r.left == r.right || r.top == r.bottom) return RECT{};
  (void)dc.EstiraBloque(r.left, r.top, r.right - r.left, r.bottom - r.top, mapa->Contexto(), 0, 0,
                        mapa->Ancho(), mapa->Alto(),
                        SRCCOPY); // a page takes every blit; a bitmap's failure leaves it blank
  return r;
}

RECT DibujaGraficoProporcional(ContextoDispositivo &dc, const MapaBits *grafico, const RECT &rect,
                               bool centra) {
  if (!grafico || grafico->Ancho() <= 0 || grafico->Alto() <= 0) return RECT{};
  if (!centra) return DibujaBitmapProporcional(dc, grafico, rect.left, rect.top, rect.right, rect.bottom);
  const double p = std::abs(static_cast<double>(grafico->Alto()) / grafico->Ancho());
  const RECT a = AjustaProporcional(rect.left, rect.top, rect.right, rect.bottom, p);
  const int32_t w = a.right - a.left, h = a.bottom - a.top; // signed: h < 0 on a page
  const int32_t dx = ((rect.right - rect.left) - w) / 2;
  const int32_t dy = ((rect.bottom - rect.top) - h) / 2;
  return DibujaBitmapProporcional(dc, grafico, rect.left + dx, rect.top + dy, rect.left + dx + w,
                                  rect.top + dy + h);
}

std::unique_ptr<ImagenJPEG> ConvierteBitmapEnJpeg(std::unique_ptr<MapaBits> mapa) {
  if (!mapa) return nullptr;
  auto imagen = std::make_unique<ImagenJPEG>();
  if (!CodificaMapaBitsEnJPEG(*mapa, *imagen)) return nullptr;
  return imagen;
}
