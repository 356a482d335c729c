#include "comun/carpetas_programa_prueba.h"

#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/utilidades_sistema.h"
#include "platform/procesos.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

void PreparaCarpetasPrograma() {
  PonNombreFicheroPrograma("orbel");
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  CalculaCarpetaCompartida();
  fs::create_directories(ObtenCarpetaCompartida());
  CreaInisPrograma();
}

void PreparaPrimerArranque() {
  // Queued before exec(), which blocks until this timer ends the loop.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  PonNombreFicheroPrograma("orbel");
  // Set before the catalogue runs, so that the child process inherits it.
  setenv("ORBEL_DIR_PROGRAMA", CarpetaBinarios().c_str(), 1);
  const fs::path catalogo = ProgramaCatalogoSuplente();
  ASSERT_TRUE(fs::exists(catalogo));
  // The set-up run reports success with 1, not 0.
  ASSERT_EQ(EjecutaYEspera({catalogo.string(), "REGISTRO"}, PlazoEspera(60000)), 1);
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
}

void InstalaCatalogosPrueba(const std::vector<std::pair<std::string, std::string>> &catalogos) {
  GestorFichConfig *ini = ObtenIniUsuario();
  std::string nombres;
  for (const auto &[nombre, descripcion] : catalogos) {
    const fs::path programa = EscribeFicheroPrueba(CarpetaPrueba() / ("prog-" + nombre), "");
    const std::string s = "QORVE_" + nombre;
    EXPECT_TRUE(ini->EscribeValor(s.c_str(), "PROGCATALOGO", programa.c_str()));
    EXPECT_TRUE(ini->EscribeValor(s.c_str(), "DESCRIPCION", descripcion.c_str()));
    // Names are joined by commas without spaces: A and B give "A,B".
    nombres += (nombres.empty() ? "" : ",") + nombre;
  }
  EXPECT_TRUE(ini->EscribeValor("QORVE", "CATALOGOS", nombres.c_str()));
}
