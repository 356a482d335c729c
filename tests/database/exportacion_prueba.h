// Catalogue export tables written byte by byte by the tests (dBASE IV, Windows-1252 driver), and
// the working folder with its project database that the import and synchronisation tests share.
#pragma once

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "comun/tabla_dbf_prueba.h"
#include "database/exportacion_dbf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using CampoExportacion = CampoDbfPrueba;

// Rows of values by column, "" for a blank (null) value, in a table of the Windows-1252 driver.
inline std::string TablaExportacion(const std::vector<CampoExportacion> &campos,
                                    const std::vector<std::vector<std::string>> &filas) {
  std::vector<std::string> registros;
  for (const auto &fila : filas) registros.push_back(RegistroDbfPrueba(' ', campos, fila));
  return TablaDbfPrueba(0x57, campos, registros);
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
