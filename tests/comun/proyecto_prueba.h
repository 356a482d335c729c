// A project with its database and a plan: the set-up that the tests of the data module, the
// marker-light runs, the placed products and the documents share. An empty project database with
// the full schema, opened by the data module; a new project with an empty current plan. Nothing
// needs releasing by hand: the test environment releases the program's whole state after each test.
#pragma once

#include "database/modulo_datos_oledb.h"
#include "platform/valor_base_datos.h"

#include <gtest/gtest.h>

class ConexionBaseDatos;

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// "a|b|…": the first row of the query on the connection, its fields joined by "|" ("null" for a
// null field); "?" when there is no row.
std::string FilaConsultaPrueba(ConexionBaseDatos &bd, const std::string &sql,
                               const std::vector<ValorBaseDatos> &parametros = {});
// Creates an empty database at `fichero` ({test folder}/proyecto.mdb when empty), the data module
// on it and the full schema. Fatal failures when it cannot.
void AbreBaseProyectoPrueba(std::filesystem::path fichero = {});
// A new project with every default and an empty current plan.
void IniciaProyectoPrueba();
// Rows of PRODUCTOS given as the VALUES of (Referencia, Codigos, TipoDpOrbel, Utilizados), e.g.
// "('LUZ', 'K1', 0, 0), ('BALIZA', NULL, 4, 0)", then the product manager's reference list loaded.
void InsertaProductosPrueba(const std::string &valores);
// The sample isotropic photometry (100 lumens, ISOTROPA.NRL of the sources' data/FOTO, no flux
// factor for products without a sign) given to the reference in PRODUCTOS, the references loaded
// again.
void PonFotometriaIsotropaPrueba(const char *referencia);
// The project manager switches and saves plans without the exchange database: its rebuild, its
// copies to and from the working folder, the plan's rows and the references' and luminaires' data
// read from it are all skipped. Then the user and shared folders with the program's INI files, and
// the working folder, as the printed and the RTF report read them.
void PreparaProyectoSinBaseIntercambio();

class ProyectoPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    IniciaProyectoPrueba();
  }

  static TModuloDatosOLEDB &m() { return *ModuloDatosOLEDB; }
  static void Ejecuta(const std::string &sql, const std::vector<ValorBaseDatos> &parametros = {});
  // The first column of the first row as a whole number; -999 when there is no row.
  static int32_t Entero(const std::string &sql, const std::vector<ValorBaseDatos> &parametros = {});
  // The first column of the first row as text; "null" for a null value, "?" when there is no row.
  static std::string Texto(const std::string &sql, const std::vector<ValorBaseDatos> &parametros = {});
};
