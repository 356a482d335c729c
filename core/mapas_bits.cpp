/*
 * Draws bitmaps through a temporary memory context and reads canvas pixels back as colours. Both
 * Display overloads select the bitmap into that context, measure it with Size and copy it across.
 * On a DIB, GetPixel and MatchColor apply the same mask at 15 and 16 bits, so a drawn colour can
 * be compared with a pixel read back.
 */
#include "core/mapas_bits.h"

namespace {
int BitsValidos(int bits) {
  switch (bits) {
  case 32:
  case 24:
  case 16:
  case 15:
  case 8:
  case 4:
  case 1: return bits;
  default: return 32;
  }
}
} // namespace

// Subtracting two converted corners cancels the context's origin; std::abs is needed where the y
// axis points up. At two pixels per unit with y up, 100 by 50 pixels differ by (50, -25), giving
// 50 by 25.
POINT Bitmap::Size(ContextoDispositivo &dc) const {
  if (!mapa_) return {};
  POINT p[2] = {{0, 0}, {mapa_->Ancho(), mapa_->Alto()}};
  dc.PasaDispositivoALogico(p, 2);
  return POINT{std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y)};
}

void Bitmap::Display(ContextoDispositivo &dc, int16_t x, int16_t y) const {
  if (!mapa_) return;
  CompatibleDC memoria(dc);
  memoria.GetHDC().SeleccionaMapaBits(mapa_);
  const POINT tam = Size(dc);
  const POINT origen = memoria.GetHDC().DispositivoALogico(POINT{0, 0});
  dc.TransfiereBloque(x, y, tam.x, tam.y, memoria.GetHDC(), origen.x, origen.y, SRCCOPY);
}

void Bitmap::Display(ContextoDispositivo &dc, int16_t x, int16_t y, int16_t ancho, int16_t alto) const {
  if (!mapa_) return;
  CompatibleDC memoria(dc);
  memoria.GetHDC().SeleccionaMapaBits(mapa_);
  const POINT tam = Size(dc);
  const POINT origen = memoria.GetHDC().DispositivoALogico(POINT{0, 0});
  const int modo = dc.PonModoEstirado(WHITEONBLACK);
  dc.EstiraBloque(x, y, ancho, alto, memoria.GetHDC(), origen.x, origen.y, tam.x, tam.y, SRCCOPY);
  dc.PonModoEstirado(modo);
}

// mapa_ is built from bits_, so bits_ must stay declared before it in the class.
DIB::DIB(int32_t ancho, int32_t alto, int bitsPorPixel)
    : ancho_(ancho), alto_(alto), bits_(BitsValidos(bitsPorPixel)), mapa_(ancho, alto, bits_) {}

COLORREF DIB::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= ancho_ || y >= alto_) return 0xFFFFFFFFu;
  if (bits_ <= 8) return 0;
  const uint8_t *p = mapa_.Fila(y);
  if (!p) return 0;
  p += 4 * x; // blue, green, red
  const COLORREF c = RGB(p[2], p[1], p[0]);
  // The mask drops the low three bits of each channel: 100 (0x64) reads back as 96 (0x60).
  return (bits_ == 16 || bits_ == 15) ? (c & 0x00F8F8F8u) : c;
}

COLORREF DIB::MatchColor(COLORREF color) const {
  return (bits_ == 16 || bits_ == 15) ? (color & 0x00F8F8F8u) : (color & 0x00FFFFFFu);
}
