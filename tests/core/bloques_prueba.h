// Builders of expected chunk-file bytes for the tests: each helper spells out the container's
// layout byte by byte, independently of the code under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

inline std::string U16LE(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
inline std::string U32LE(uint32_t v) {
  return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
inline std::string F64LE(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  std::string s;
  for (int i = 0; i < 8; ++i) s += char((u >> (8 * i)) & 0xFF);
  return s;
}
inline std::string Ceros(size_t n) { return std::string(n, '\0'); }
// A chunk: tag, u32 length, data.
inline std::string Bloque(std::string_view tag, std::string_view datos) {
  return std::string(tag) + U32LE(static_cast<uint32_t>(datos.size())) + std::string(datos);
}
// A whole chunk file of this form type holding these top-level chunks.
inline std::string Form(std::string_view tipo, std::string_view cuerpo) {
  return "FORM" + U32LE(static_cast<uint32_t>(4 + cuerpo.size())) + std::string(tipo) + std::string(cuerpo);
}
// The 84-byte VERS data with these dates and product text.
inline std::string DatosVers(std::string_view fecha, std::string_view minima, std::string_view producto) {
  std::string p(producto);
  p.resize(64, '\0');
  return U32LE(84) + std::string(fecha) + std::string(minima) + p;
}
