/*
 * Turns records into little-endian bytes and back, byte by byte, so the result does not depend on
 * the machine. ImagenEscritura starts as a zeroed fixed part that the Pon* methods fill by offset,
 * and texts are appended behind it. ImagenLectura copies the stored fixed part into a zeroed image
 * of the current size; the texts are then read from the raw chunk with LeeTextoDatos, starting at
 * TamGuardado. An offset outside an image throws std::out_of_range.
 */
#include "core/bytes_registro.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "platform/codificacion.h"

ImagenEscritura ImagenEscritura::ConTamano(uint16_t tamFijo) {
  ImagenEscritura im(tamFijo);
  im.PonU16(0, tamFijo);
  return im;
}

void ImagenEscritura::PonU16(size_t off, uint16_t v) {
  bytes_.at(off) = static_cast<uint8_t>(v);
  bytes_.at(off + 1) = static_cast<uint8_t>(v >> 8);
}

void ImagenEscritura::PonU32(size_t off, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) bytes_.at(off + i) = static_cast<uint8_t>(v >> (8 * i));
}

void ImagenEscritura::PonF64(size_t off, double v) {
  uint64_t u = std::bit_cast<uint64_t>(v);
  for (size_t i = 0; i < 8; ++i) bytes_.at(off + i) = static_cast<uint8_t>(u >> (8 * i));
}

// A text of n bytes or more fills the field and leaves no zero byte; CampoFijo then gives up the
// last byte to end it.
void ImagenEscritura::PonCampoFijo(size_t off, const char *texto, size_t n) {
  if (off + n > bytes_.size()) throw std::out_of_range("campo fijo");
  size_t l = texto ? strnlen(texto, n) : 0;
  std::memcpy(bytes_.data() + off, texto, l);
}

void ImagenEscritura::AnnadeTexto(std::string_view texto) {
  bytes_.insert(bytes_.end(), texto.begin(), texto.end());
  bytes_.push_back(0);
}

void ImagenEscritura::AnnadeTextos(std::initializer_list<std::string_view> textos) {
  for (std::string_view t : textos) AnnadeTexto(t);
}

ImagenLectura::ImagenLectura(const std::vector<uint8_t> &datos, size_t tamGuardado, size_t tamActual)
    : b_(tamActual, 0), guardado_(tamGuardado), copiados_(std::min({tamGuardado, tamActual, datos.size()})) {
  std::copy_n(datos.begin(), copiados_, b_.begin());
}

// With a stored size of 40 in a 100-byte chunk and a current size of 48, 40 bytes are copied and
// the last 8 read as 0.
ImagenLectura ImagenLectura::ConTamano(const std::vector<uint8_t> &datos, size_t tamActual) {
  return ImagenLectura(datos, datos.size() >= 2 ? LeeU16Datos(datos.data()) : 0, tamActual);
}

uint16_t ImagenLectura::U16(size_t off) const {
  return static_cast<uint16_t>(b_.at(off) | b_.at(off + 1) << 8);
}

uint32_t ImagenLectura::U32(size_t off) const {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b_.at(off + i)) << (8 * i);
  return v;
}

double ImagenLectura::F64(size_t off) const {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v |= static_cast<uint64_t>(b_.at(off + i)) << (8 * i);
  return std::bit_cast<double>(v);
}

void ImagenLectura::CampoFijo(size_t off, char *destino, size_t n) const {
  if (n == 0) return;
  if (off + n > b_.size()) throw std::out_of_range("campo fijo");
  std::memcpy(destino, b_.data() + off, n);
  destino[n - 1] = 0;
}

uint16_t LeeU16Datos(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t LeeU32Datos(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

double LeeF64Datos(const uint8_t *p) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return std::bit_cast<double>(v);
}

// For the bytes "AB", 0, "C", calls from pos 0 give "AB" (pos 3), "C" (pos 4) and then nothing.
// pos advances by the raw length, which the conversion to UTF-8 may change.
std::optional<std::string> LeeTextoDatos(const std::vector<uint8_t> &datos, size_t &pos) {
  if (pos >= datos.size()) return std::nullopt;
  auto inicio = datos.begin() + static_cast<std::ptrdiff_t>(pos);
  auto fin = std::find(inicio, datos.end(), uint8_t{0});
  std::string_view crudo(reinterpret_cast<const char *>(&*inicio), static_cast<size_t>(fin - inicio));
  pos += crudo.size() + (fin == datos.end() ? 0 : 1);
  return TextoExternoAUtf8(crudo);
}

std::string CopiaSinBlancosFinales(std::string texto) {
  while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) texto.pop_back();
  return texto;
}
