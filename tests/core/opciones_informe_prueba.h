// The report options' files for the tests of reading and writing them: the options at their
// defaults, the program "orbel" with its program folder in the test folder, and where the user's
// options file lies.
#pragma once

#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/opciones_informe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

class OpcionesInformePrueba : public ::testing::Test {
protected:
  void SetUp() override {
    RestableceOpcionesInforme();
    PonNombreFicheroPrograma("orbel");
    programa_ = CarpetaPrueba() / "programa";
    setenv("ORBEL_DIR_PROGRAMA", programa_.c_str(), 1);
    usuario_ = CarpetaPrueba() / "datos" / "Travenio" / "Orbel" / "INFORME.CFG";
  }
  void TearDown() override { unsetenv("ORBEL_DIR_PROGRAMA"); }

  std::filesystem::path programa_, usuario_;
};
