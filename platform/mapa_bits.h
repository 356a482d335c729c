// An off-screen bitmap with its own device context: the screen back buffers of the plan windows,
// the canvases of the signage tracer, pictures loaded from files. Pixels are 32 bits (blue, green,
// red, then an always-opaque byte, rows top-down) or, for a 15/16-bit bitmap, 5-5-5 with each
// channel keeping its top five bits. A new bitmap is black. Reading pixels goes straight to memory.
#pragma once

#include "platform/colores.h"

#include <cstdint>
#include <filesystem>
#include <memory>

class ContextoDispositivo;
struct DatosMapaBits;

class MapaBits {
public:
  // Sizes below 1 become 1. Any bit count other than 15 or 16 gives a 32-bit bitmap.
  MapaBits(int32_t ancho, int32_t alto, int bitsPorPixel = 32);
  ~MapaBits();
  MapaBits(const MapaBits &) = delete;
  MapaBits &operator=(const MapaBits &) = delete;

  // A bitmap of a picture file (BMP, PNG, JPEG …); null when the file cannot be read.
  static std::unique_ptr<MapaBits> CargaFichero(const std::filesystem::path &ruta);
  bool GuardaFichero(const std::filesystem::path &ruta) const; // format by the extension

  int32_t Ancho() const;
  int32_t Alto() const;
  int BitsPorPixel() const; // 32 or 16
  // 0x00BBGGRR of the pixel; 0xFFFFFFFF outside 0 <= x < width, 0 <= y < height.
  COLORREF LeePixel(int32_t x, int32_t y) const;
  void EscribePixel(int32_t x, int32_t y, COLORREF color); // ignored outside
  void Rellena(COLORREF color);
  // Row y of the picture (0 = top) and the bytes per row.
  const uint8_t *Fila(int32_t y) const;
  int32_t BytesPorFila() const;

  // The bitmap's own context (MM_TEXT, one unit per pixel).
  ContextoDispositivo &Contexto();
  const ContextoDispositivo &Contexto() const;

  DatosMapaBits &Datos() { return *datos_; }
  const DatosMapaBits &Datos() const { return *datos_; }

private:
  std::unique_ptr<DatosMapaBits> datos_;
  std::unique_ptr<ContextoDispositivo> contexto_;
};
