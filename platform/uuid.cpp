/*
 * Makes a random UUID by drawing 16 bytes from a shared engine, fixing the version and variant
 * bits, and writing the bytes as hexadecimal.
 */
#include "platform/uuid.h"

#include <array>
#include <cstdint>
#include <random>

std::string GeneraTextoUuid() {
  // One engine per program, seeded once from the system's entropy source.
  static std::mt19937_64 motor = [] {
    std::random_device dispositivo;
    std::seed_seq semilla{dispositivo(), dispositivo(), dispositivo(), dispositivo(),
                          dispositivo(), dispositivo(), dispositivo(), dispositivo()};
    return std::mt19937_64(semilla);
  }();
  std::array<uint8_t, 16> b{};
  for (size_t i = 0; i < b.size(); i += 8) {
    uint64_t v = motor();
    for (size_t j = 0; j < 8; ++j) b[i + j] = static_cast<uint8_t>(v >> (8 * j));
  }
  // Only the high four bits change: 0xAB becomes 0x4B, so the third group starts with 4.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40); // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
  static const char kHex[] = "0123456789abcdef";
  std::string texto;
  texto.reserve(36);
  for (size_t i = 0; i < b.size(); ++i) {
    // Hyphens go before these bytes, giving groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) texto += '-';
    texto += kHex[b[i] >> 4];
    texto += kHex[b[i] & 0x0F];
  }
  return texto;
}
