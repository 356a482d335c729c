/*
 * Builds the whole photometric file in memory, header first, then the general values and the
 * parallels, and writes it in a separate step. Numbers are split by shifts, low byte first,
 * whatever the machine's byte order.
 */
#include "calculation/escritura_fotometria.h"

#include "platform/codificacion.h"

#include <bit>
#include <fstream>

namespace {

// Going through unsigned keeps the bit pattern: -2 becomes FE FF.
void AnnadeI16(std::string &b, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  b.push_back(static_cast<char>(u & 0xFF));
  b.push_back(static_cast<char>(u >> 8));
}

void AnnadeF64(std::string &b, double v) {
  const auto u = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

} // namespace

std::string ComponeBytesFotometria(const Fotometria &f) {
  std::string b = Utf8ACp1252(f.cabecera);
  if (b.size() >= TamCabeceraFotometria) {
    b.resize(TamCabeceraFotometria);
  } else {
    b.push_back('\x1A');
    b.resize(TamCabeceraFotometria, '\0');
  }
  AnnadeF64(b, f.valor512);
  AnnadeI16(b, f.puntosEcuador);
  AnnadeF64(b, f.pasoParalelos);
  // Fills two bytes so that the next value starts at 512 + 8 + 2 + 8 + 2 = 532.
  AnnadeI16(b, 0);
  AnnadeF64(b, f.valor532);
  AnnadeI16(b, f.valor540);
  for (const ParaleloFotometria &p : f.paralelos) {
    AnnadeI16(b, p.numPuntos);
    AnnadeF64(b, p.pasoAzimut);
    for (double v : p.intensidades) AnnadeF64(b, v);
  }
  return b;
}

bool EscribeFicheroFotometria(const std::filesystem::path &ruta, const std::string &bytes) {
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, as buffered bytes may fail only when flushed.
  f.close();
  return static_cast<bool>(f);
}
