// Stored images of the data model's records (the record rule of every chunk file).
//
// A record is stored as its fixed part, the 32-bit packed field image (little-endian, no padding,
// every reference a 4-byte slot written 0), followed by its texts, each ended by one zero byte.
// A reader copies min(stored size, current size, chunk length) bytes of the fixed part into a
// zeroed image of the current size, so fields an older layout lacks read as 0, and reads the
// texts from the stored size on, never beyond the chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of one record chunk being built: a zeroed fixed part, then texts.
class ImagenEscritura {
public:
  explicit ImagenEscritura(size_t tamFijo) : bytes_(tamFijo, 0) {}
  // The image of a record whose fixed part starts with its own size (u16 at offset 0), as most
  // records of the plan and project files do.
  static ImagenEscritura ConTamano(uint16_t tamFijo);
  void PonU8(size_t off, uint8_t v) { bytes_.at(off) = v; }
  void PonU16(size_t off, uint16_t v);
  void PonI16(size_t off, int16_t v) { PonU16(off, static_cast<uint16_t>(v)); }
  void PonU32(size_t off, uint32_t v);
  void PonI32(size_t off, int32_t v) { PonU32(off, static_cast<uint32_t>(v)); }
  void PonF64(size_t off, double v);
  // Copies at most n bytes of `texto` into a fixed field of n bytes (the rest stays 0).
  void PonCampoFijo(size_t off, const char *texto, size_t n);
  // Appends a text and its zero byte after what is already there.
  void AnnadeTexto(std::string_view texto);
  // Appends the record's texts in their stored order, as above.
  void AnnadeTextos(std::initializer_list<std::string_view> textos);
  const std::vector<uint8_t> &Bytes() const { return bytes_; }

private:
  std::vector<uint8_t> bytes_;
};

// The fixed part of a record read from a chunk: a zeroed image of the current size with the
// stored bytes copied in.
class ImagenLectura {
public:
  // Copies min(tamGuardado, tamActual, datos.size()) bytes.
  ImagenLectura(const std::vector<uint8_t> &datos, size_t tamGuardado, size_t tamActual);
  // The fixed part of a record that starts with the size it was stored with (u16 at offset 0;
  // a chunk too short to hold it stores nothing).
  static ImagenLectura ConTamano(const std::vector<uint8_t> &datos, size_t tamActual);
  size_t Copiados() const { return copiados_; }
  // The stored size: where the record's texts start.
  size_t TamGuardado() const { return guardado_; }
  uint8_t U8(size_t off) const { return b_.at(off); }
  uint16_t U16(size_t off) const;
  int16_t I16(size_t off) const { return static_cast<int16_t>(U16(off)); }
  uint32_t U32(size_t off) const;
  int32_t I32(size_t off) const { return static_cast<int32_t>(U32(off)); }
  double F64(size_t off) const;
  // Copies a fixed field of n bytes; the last byte is forced to 0 so the field is always a text.
  void CampoFijo(size_t off, char *destino, size_t n) const;

private:
  std::vector<uint8_t> b_;
  size_t guardado_;
  size_t copiados_;
};

// Little-endian reads of raw data (the caller checks the bounds).
uint16_t LeeU16Datos(const uint8_t *p);
uint32_t LeeU32Datos(const uint8_t *p);
double LeeF64Datos(const uint8_t *p);

// The zero-ended text that starts at `pos` in the chunk data, advancing `pos` past its zero byte.
// Absent when `pos` is at or past the end. A text cut by the end of the chunk keeps what is
// there. Bytes that are not valid UTF-8 are read as Windows-1252.
std::optional<std::string> LeeTextoDatos(const std::vector<uint8_t> &datos, size_t &pos);
// The text without trailing blanks (spaces and tabs).
std::string CopiaSinBlancosFinales(std::string texto);
