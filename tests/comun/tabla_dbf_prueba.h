// dBASE IV tables written byte by byte by the tests: the header with its language driver byte, the
// field descriptors, the records and the end-of-file mark.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CampoDbfPrueba {
  const char *nombre;
  char tipo; // 'C' text, 'N' number, 'L' logical, 'D' date
  uint8_t longitud, decimales;
};

// The little-endian 16-bit value at byte p.
inline void Pon16DbfPrueba(std::string &b, size_t p, uint16_t v) {
  b[p] = static_cast<char>(v & 0xFF);
  b[p + 1] = static_cast<char>(v >> 8);
}

// One record: the deletion mark, then each value ("" when missing) cut to its field's width, texts
// padded on the right and every other kind on the left.
inline std::string RegistroDbfPrueba(char marca, const std::vector<CampoDbfPrueba> &campos,
                                     const std::vector<std::string> &valores) {
  std::string r(1, marca);
  for (size_t i = 0; i < campos.size(); ++i) {
    const std::string v = (i < valores.size() ? valores[i] : std::string()).substr(0, campos[i].longitud);
    const std::string relleno(campos[i].longitud - v.size(), ' ');
    r += campos[i].tipo == 'C' ? v + relleno : relleno + v;
  }
  return r;
}

// The whole table; each record as RegistroDbfPrueba gives it (checked to be of the record's size).
inline std::string TablaDbfPrueba(uint8_t controlador, const std::vector<CampoDbfPrueba> &campos,
                                  const std::vector<std::string> &registros) {
  const uint16_t cabecera = static_cast<uint16_t>(32 + 32 * campos.size() + 1);
  uint16_t tam = 1;
  for (const CampoDbfPrueba &c : campos) tam = static_cast<uint16_t>(tam + c.longitud);
  std::string b(32, '\0');
  b[0] = 0x04;
  b[4] = static_cast<char>(registros.size());
  Pon16DbfPrueba(b, 8, cabecera);
  Pon16DbfPrueba(b, 10, tam);
  b[29] = static_cast<char>(controlador);
  for (const CampoDbfPrueba &c : campos) {
    std::string d(32, '\0');
    d.replace(0, std::string(c.nombre).size(), c.nombre);
    d[11] = c.tipo;
    d[16] = static_cast<char>(c.longitud);
    d[17] = static_cast<char>(c.decimales);
    b += d;
  }
  b += '\x0D';
  for (const std::string &r : registros) {
    EXPECT_EQ(r.size(), tam);
    b += r;
  }
  return b + '\x1A';
}
