/*
 * Checks the code returned for a folder that accepts files, a missing path, a plain file and a
 * folder without write permission, and that the check leaves the folder empty.
 */
#include "core/comprueba_dir_escribible.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "comun/entorno_pruebas.h"

namespace fs = std::filesystem;

TEST(CompruebaDirEscribible, CodigosDeCadaCaso) {
  fs::path carpeta = CarpetaPrueba() / "proyectos";
  fs::create_directories(carpeta);
  EXPECT_EQ(CompruebaDirEscribible(carpeta), DIR_ESCRIBIBLE);
  EXPECT_TRUE(fs::is_empty(carpeta)); // nothing is left behind
  EXPECT_EQ(CompruebaDirEscribible(CarpetaPrueba() / "no-existe"), DIR_NO_EXISTE);
  fs::path fichero = EscribeFicheroPrueba(CarpetaPrueba() / "fichero", "x");
  EXPECT_EQ(CompruebaDirEscribible(fichero), DIR_NO_ES_CARPETA);
}

TEST(CompruebaDirEscribible, UnaCarpetaDeSoloLecturaNoSirve) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::path carpeta = CarpetaPrueba() / "solo-lectura";
  fs::create_directories(carpeta);
  // Read and search permission stay, so the path is still seen as an existing folder and the
  // answer is neither DIR_NO_EXISTE nor DIR_NO_ES_CARPETA.
  fs::permissions(carpeta, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(CompruebaDirEscribible(carpeta), DIR_FALLO_FICHERO);
  fs::permissions(carpeta, fs::perms::owner_all);
}
