// JPEG pictures for documents: a JPEG file read as it is, a bitmap file or a bitmap in memory
// encoded as JPEG (default quality). The RTF writer embeds the encoded bytes with the size in
// pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class MapaBits;

struct ImagenJPEG {
  int32_t ancho = 0; // pixels
  int32_t alto = 0;
  std::string datos; // the encoded JPEG bytes
};

// Reads a JPEG file; false when it cannot be read or does not decode as a JPEG picture.
bool CargaImagenJPEGFichero(const std::filesystem::path &fichero, ImagenJPEG &imagen);
// Reads a bitmap file (BMP) and encodes it as JPEG; false when it cannot be read or encoded.
bool ConvierteFicheroBMPEnJPEG(const std::filesystem::path &fichero, ImagenJPEG &imagen);
// Encodes a bitmap in memory: `ancho` × `alto` pixels, rows from the top, each pixel 0xAARRGGBB
// (alpha ignored). False for an empty size or when encoding fails.
bool CodificaPixelesEnJPEG(const uint32_t *pixeles, int32_t ancho, int32_t alto, ImagenJPEG &imagen);
// Encodes the bitmap's own pixels (a 5-5-5 bitmap with the top five bits of each channel), without
// a copy of a 32-bit one. False for an empty bitmap or when encoding fails.
bool CodificaMapaBitsEnJPEG(const MapaBits &mapa, ImagenJPEG &imagen);
