#include "core/carpetas_configuracion.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;
namespace fs = std::filesystem;

namespace {
class CarpetasConfiguracion : public ::testing::Test {
protected:
};

// Runs this test program again under another name, running only the test that checks the brand.
int EjecutaConNombre(const std::string &nombre, bool kemro_esperado) {
  const fs::path enlace = CarpetaPrueba() / nombre;
  fs::create_symlink(fs::canonical("/proc/self/exe"), enlace);
  setenv("ORBEL_MARCA_ESPERADA", kemro_esperado ? "KEMRO" : "ORBEL", 1);
  std::string filtro = "--gtest_filter=CarpetasConfiguracion.DISABLED_MarcaDelProgramaEnEjecucion";
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::string ruta = enlace.string();
  char *argv[] = {ruta.data(), filtro.data(), disabled.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, ruta.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int estado = 0;
  waitpid(pid, &estado, 0);
  unsetenv("ORBEL_MARCA_ESPERADA");
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}
} // namespace

TEST_F(CarpetasConfiguracion, NombresDeLaSegundaMarca) {
  struct Caso {
    const char *nombre;
    bool kemro;
  } casos[] = {{"kemro", true},     {"KEMRO", true},          {"kemro.EXE", true},
               {"KeMrO.exe", true}, {"KEMRO2.exe", false},    {"orbel", false},
               {"kemro.ex", false}, {"kemro.exe.bak", false}, {"", false}};
  for (const Caso &c : casos) {
    EXPECT_EQ(EsNombreProgramaKemro(c.nombre), c.kemro) << c.nombre;
    PonNombreFicheroPrograma(c.nombre);
    EXPECT_EQ(EsConfiguracionKemro(), c.kemro) << c.nombre;
  }
}

TEST_F(CarpetasConfiguracion, DISABLED_MarcaDelProgramaEnEjecucion) {
  const char *esperada = std::getenv("ORBEL_MARCA_ESPERADA");
  ASSERT_NE(esperada, nullptr);
  EXPECT_EQ(EsConfiguracionKemro(), std::string(esperada) == "KEMRO") << ObtenNombreFicheroPrograma();
}

TEST_F(CarpetasConfiguracion, ElMismoProgramaBajoOtroNombre) {
  EXPECT_EQ(EjecutaConNombre("kemro.EXE", true), 0);
  EXPECT_EQ(EjecutaConNombre("Kemro", true), 0);
  EXPECT_EQ(EjecutaConNombre("KEMRO2.exe", false), 0);
}

TEST_F(CarpetasConfiguracion, CarpetasYFicherosDeCadaMarca) {
  const fs::path datos = CarpetaPrueba() / "datos", comun = CarpetaPrueba() / "comun";
  PonNombreFicheroPrograma("orbel");
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  EXPECT_EQ(fs::path(ObtenCarpetaUsuario()), datos / "Travenio" / "Orbel");
  EXPECT_TRUE(fs::is_directory(datos / "Travenio" / "Orbel"));
  EXPECT_EQ(fs::path(ObtenFicheroIniUsuario()), datos / "Travenio" / "Orbel" / "Orbel.ini");
  CalculaCarpetaCompartida();
  EXPECT_EQ(fs::path(ObtenFicheroCatalogosIni()), comun / "Travenio" / "Orbel" / "Catalogos.ini");
  EXPECT_FALSE(fs::exists(comun / "Travenio")); // the common folder is never created here

  PonNombreFicheroPrograma("KEMRO.exe");
  ASSERT_EQ(CreaCarpetaUsuario(), 0);
  EXPECT_EQ(fs::path(ObtenFicheroIniUsuario()), datos / "Kemro" / "Kemro" / "Kemro.ini");
  CalculaCarpetaCompartida();
  EXPECT_EQ(fs::path(ObtenFicheroCatalogosIni()), comun / "Kemro" / "Kemro" / "Catalogos.ini");
}

TEST_F(CarpetasConfiguracion, CarpetaDeUsuarioImposible) {
  // A file where the maker's folder should be: the user folder cannot be made.
  EscribeFicheroPrueba(CarpetaPrueba() / "datos" / "Travenio", "x");
  PonNombreFicheroPrograma("orbel");
  EXPECT_EQ(CreaCarpetaUsuario(), -1);
}

// What writes cut short before their rename left in the user folder goes at start-up: the
// settings' and the copies' temporary files when the process that made them is gone, the
// designer data's and report options' ones always (only this program writes them, and no other
// copy of it runs). What merely looks alike, and the files themselves, stay.
TEST_F(CarpetasConfiguracion, LosRestosDeEscriturasCortadasSeBorran) {
  ASSERT_EQ(CreaCarpetaUsuario(), CARPETA_USUARIO_OK);
  const fs::path usuario = ObtenCarpetaUsuario();
  const pid_t terminado = fork(); // a process that is gone: its number names no running process
  ASSERT_GE(terminado, 0);
  if (terminado == 0) _exit(0);
  ASSERT_EQ(waitpid(terminado, nullptr, 0), terminado);
  const std::string muerto = std::to_string(terminado), vivo = std::to_string(getppid());
  struct Caso {
    std::string nombre;
    bool seBorra;
  } casos[] = {
      {"QORVE.CFG.0a1b2c3d.tmp", true},
      {"INFORME.CFG.ffffffff.tmp", true},
      {"Orbel.ini.tmp" + muerto + "_3141592653", true},
      {".INFORME.CFG.copia-" + muerto + "-2", true},
      {"Orbel.ini.tmp" + vivo + "_27", false}, // the catalogue program writing the settings
      {".QORVE.CFG.copia-" + vivo + "-1", false},
      {"Orbel.ini", false},
      {"QORVE.CFG", false},
      {"notas.tmp", false},
      {"plano.0A1B2C3D.tmp", false},
      {"x.0a1b2c3.tmp", false},
      {"Orbel.ini.tmp", false},
  };
  for (const Caso &c : casos) EscribeFicheroPrueba(usuario / c.nombre, "x");
  fs::create_directories(usuario / "EUR_710.12345678.tmp"); // a folder is never taken for one
  EXPECT_EQ(BorraRestosEscrituraCarpetaUsuario(), 4);
  for (const Caso &c : casos) EXPECT_EQ(fs::exists(usuario / c.nombre), !c.seBorra) << c.nombre;
  EXPECT_TRUE(fs::is_directory(usuario / "EUR_710.12345678.tmp"));
}
