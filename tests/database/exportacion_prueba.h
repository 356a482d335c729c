// Catalogue export tables written byte by byte by the tests (dBASE IV, Windows-1252 driver), and
// the working folder with its project database that the import and synchronisation tests share.
#pragma once

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "database/exportacion_dbf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct CampoExportacion {
  const char *nombre;
  char tipo; // 'C' text, 'N' number
  uint8_t longitud, decimales;
};

// Rows of values by column, "" for a blank (null) value.
inline std::string TablaExportacion(const std::vector<CampoExportacion> &campos,
                                    const std::vector<std::vector<std::string>> &filas) {
  auto pon16 = [](std::string &b, size_t p, uint16_t v) {
    b[p] = static_cast<char>(v & 0xFF);
    b[p + 1] = static_cast<char>(v >> 8);
  };
  uint16_t tam = 1;
  for (const CampoExportacion &c : campos) tam = static_cast<uint16_t>(tam + c.longitud);
  std::string b(32, '\0');
  b[0] = 0x04;
  b[4] = static_cast<char>(filas.size());
  pon16(b, 8, static_cast<uint16_t>(32 + 32 * campos.size() + 1));
  pon16(b, 10, tam);
  b[29] = 0x57;
  for (const CampoExportacion &c : campos) {
    std::string d(32, '\0');
    d.replace(0, std::string(c.nombre).size(), c.nombre);
    d[11] = c.tipo;
    d[16] = static_cast<char>(c.longitud);
    d[17] = static_cast<char>(c.decimales);
    b += d;
  }
  b += '\x0D';
  for (const auto &fila : filas) {
    b += ' ';
    for (size_t i = 0; i < campos.size(); ++i) {
      std::string v = i < fila.size() ? fila[i] : std::string();
      v = v.substr(0, campos[i].longitud);
      const std::string relleno(campos[i].longitud - v.size(), ' ');
      b += campos[i].tipo == 'C' ? v + relleno : relleno + v;
    }
  }
  return b + '\x1A';
}

// A project database in the working folder {test folder}/PROYTMP, the data module set to it, and
// no rows of an earlier export remembered.
class CarpetaTrabajoPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    OlvidaFilasDepuradas();
    carpeta = CarpetaPrueba() / "PROYTMP";
    std::filesystem::create_directories(carpeta);
    bd = carpeta / "proyecto.mdb";
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(bd));
  }

  std::filesystem::path carpeta, bd;
};
