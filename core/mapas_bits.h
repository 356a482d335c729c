// Memory contexts and bitmaps of the drawing code: `CompatibleDC` (a memory context compatible
// with another context, with its map mode), `Bitmap` (a bitmap owned elsewhere that draws itself)
// and `DIB` (an off-screen canvas of the signage tracer whose pixels are read back directly).
#pragma once

#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"

#include <memory>

class CompatibleDC {
public:
  explicit CompatibleDC(ContextoDispositivo &dc) : memoria_(dc.CreaContextoCompatible()) {}
  ContextoDispositivo &GetHDC() { return *memoria_; }

private:
  std::unique_ptr<ContextoDispositivo> memoria_;
};

class Bitmap {
public:
  explicit Bitmap(MapaBits *mapa) : mapa_(mapa) {}
  // The bitmap's size in the context's logical units (as a point: x width, y height).
  POINT Size(ContextoDispositivo &dc) const;
  // Draws it with its own size at (x, y), or stretched into the rectangle.
  void Display(ContextoDispositivo &dc, int16_t x, int16_t y) const;
  void Display(ContextoDispositivo &dc, int16_t x, int16_t y, int16_t ancho, int16_t alto) const;

private:
  MapaBits *mapa_;
};

class DIB {
public:
  // A bit count other than 32, 24, 16, 15, 8, 4 or 1 becomes 32. A new DIB is black.
  DIB(int32_t ancho, int32_t alto, int bitsPorPixel);
  int32_t Ancho() const { return ancho_; }
  int32_t Alto() const { return alto_; }
  int BitsPorPixel() const { return bits_; }
  ContextoDispositivo &GetHDC() { return mapa_.Contexto(); }
  MapaBits &ObtenMapaBits() { return mapa_; }
  // The pixel as 0x00BBGGRR; 0xFFFFFFFF outside the bitmap; 0 for depths of 8 bits or fewer.
  COLORREF GetPixel(int32_t x, int32_t y) const;
  // The colour as a pixel of this DIB reads back: AND 0xF8F8F8 at 15/16 bits, else AND 0xFFFFFF.
  COLORREF MatchColor(COLORREF color) const;

private:
  int32_t ancho_;
  int32_t alto_;
  int bits_;
  MapaBits mapa_;
};
