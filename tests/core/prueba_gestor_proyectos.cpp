/*
 * Starts and shuts down the project manager in folders prepared for each case, checking the start
 * code, the working folder PROYTMP inside the temporary one, and what shutdown deletes. The
 * folders depend on environment variables and on the user's INI, so the cases steer the manager by
 * changing those before starting it. The permission checks run it in an unprivileged child
 * process.
 */
#include "core/gestor_proyectos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "comun/entorno_pruebas.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/sin_privilegios_prueba.h"
#include "platform/carpetas_sistema.h"

namespace fs = std::filesystem;

namespace {

std::string LeeVariableEntornoTemp() { return LeeVariableEntorno("TEMP").value_or(""); }

class IniciaGestor : public ::testing::Test {
protected:
  void SetUp() override {
    (void)CreaCarpetaUsuario(); // the cases check what the manager makes of the folders it finds
    CalculaCarpetaCompartida();
    CreaInisPrograma();
  }
};

} // namespace

TEST_F(IniciaGestor, CodigosDeArranque) {
  struct Caso {
    const char *nombre;
    std::function<void()> prepara;
    int codigo;
    bool creaTrabajo;
  } casos[] = {
      {"todo bien", [] {}, 0, true},
      {"sin carpeta de usuario", [] { fs::remove_all(ObtenCarpetaUsuario()); }, 7, false},
      {"carpeta de trabajo ocupada por un fichero",
       [] { EscribeFicheroPrueba(fs::path(LeeVariableEntornoTemp()) / "PROYTMP", "x"); }, 3, false},
      {"no se puede crear la carpeta temporal",
       [] {
         // Neither the private temporary folder, nor its stand-in in the cache, nor the program
         // folder that replaces a missing TEMP can be made below a file.
         const fs::path f = EscribeFicheroPrueba(CarpetaPrueba() / "fichero", "x");
         setenv("TMPDIR", (f / "tmp").c_str(), 1);
         setenv("XDG_CACHE_HOME", (f / "cache").c_str(), 1);
         setenv("ORBEL_DIR_PROGRAMA", (f / "programa").c_str(), 1);
       },
       1, false},
      {"carpeta de proyectos inservible",
       [] {
         const fs::path f = EscribeFicheroPrueba(CarpetaPrueba() / "no_es_carpeta", "x");
         ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE", "DIRPROYECTOS", f.c_str()));
       },
       5, false},
  };
  // Copied into a string because the setenv calls below may invalidate the pointer getenv returns,
  // and the old value has to be put back after each case.
  const std::string tmpdir = std::getenv("TMPDIR");
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    // Called again for each case, since an earlier one may have removed the user folder; prepara
    // then spoils the fresh set-up.
    SetUp();
    c.prepara();
    EXPECT_EQ(IniciaGestorProyectos(), c.codigo);
    std::error_code ec;
    // The error code keeps is_directory from throwing when the path cannot be examined.
    EXPECT_EQ(fs::is_directory(ObtenDirTrabajo(), ec), c.creaTrabajo);
    // With code 5 the unusable projects folder is replaced by DEROVIDUVI under the documents
    // folder, which must exist by then, although no working folder is made.
    if (c.codigo == 5) {
      EXPECT_EQ(fs::path(ObtenDirProyectos()), ObtenCarpetaDocumentos() / "DEROVIDUVI");
      EXPECT_TRUE(fs::is_directory(ObtenDirProyectos()));
    }
    TearDown();
    setenv("TMPDIR", tmpdir.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    unsetenv("ORBEL_DIR_PROGRAMA");
    // Takes away the file planted as PROYTMP, which would otherwise block the working folder in
    // the next case too.
    fs::remove(fs::path(LeeVariableEntornoTemp()) / "PROYTMP", ec);
  }
}

TEST_F(IniciaGestor, CarpetasNoEscribiblesDanDosYOcho) {
  // Run as a user that the folders' permissions bind (root is not bound by them).
  AbreCarpetaPruebaAlHijo();
  const fs::path temporal =
      fs::path(std::getenv("TMPDIR")) / ("orbel-" + std::to_string(UsuarioSinPrivilegios()));
  PreparaCarpetaDelHijo(temporal, 0700);
  const fs::path usuario = ObtenCarpetaUsuario();
  const auto inicia = [] { return std::to_string(IniciaGestorProyectos()); };

  // The child does not own this folder, so the permissions for others bind it: it may read and
  // enter but not write, which gives 8.
  fs::permissions(usuario, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  EXPECT_EQ(EjecutaSinPrivilegios(inicia), "8");
  fs::permissions(usuario, fs::perms::owner_all);

  // 0500 lets the child enter its own temporary folder but not create PROYTMP there, which gives
  // 2.
  PreparaCarpetaDelHijo(temporal, 0500);
  EXPECT_EQ(EjecutaSinPrivilegios(inicia), "2");
  PreparaCarpetaDelHijo(temporal, 0700);
}

TEST_F(IniciaGestor, CarpetasDelGestorYFicheroIniTemporal) {
  ASSERT_EQ(IniciaGestorProyectos(), INICIA_GESTOR_OK);
  EXPECT_EQ(fs::path(ObtenDirTrabajo()), fs::path(ObtenDirTemporal()) / "PROYTMP");
  EXPECT_EQ(ObtenDirTemporal().back() == '/', false);
  EXPECT_STREQ(PonDirUltimoProyecto("/proyectos/obra"), "/proyectos/obra");
  PonDirectorioRTF("/informes");
  const fs::path ini = fs::path(ObtenDirTemporal()) / "OrbelTemp.ini";
  const std::string texto = LeeFicheroPrueba(ini);
  EXPECT_NE(texto.find("PATHPROY=/proyectos/obra"), std::string::npos);
  EXPECT_NE(texto.find("DIRECTORIO_RTF=/informes"), std::string::npos);
  PonDirUltimoProyecto("/otra");
  ObtenIniUsuario(); // untouched
  // Written through a separate object while the manager last set /otra; getting /leida back shows
  // that LeeDirUltimoProyecto goes to the file.
  ASSERT_TRUE(GestorFichConfig(ini.c_str()).EscribeValor("DIRECTORIOS", "PATHPROY", "/leida"));
  EXPECT_STREQ(LeeDirUltimoProyecto(), "/leida");

  // Shutdown removes the working folder, PLANO.TMP and the temporary INI.
  EscribeFicheroPrueba(fs::path(ObtenDirTrabajo()) / "PROY.DAT", "x");
  EscribeFicheroPrueba(fs::path(ObtenDirTrabajo()) / "DISTLUM" / "a.ies", "x");
  EscribeFicheroPrueba(ObtenRutaPlanoTemporal(), "x");
  // Both paths are kept before the shutdown, so the checks do not depend on what the manager
  // answers afterwards.
  const fs::path trabajo = ObtenDirTrabajo();
  const fs::path plano = ObtenRutaPlanoTemporal();
  FinalizaGestorProyectos();
  EXPECT_FALSE(fs::exists(trabajo));
  EXPECT_FALSE(fs::exists(plano));
  EXPECT_FALSE(fs::exists(ini));
}

TEST_F(IniciaGestor, AlFinalizarSeVaLaCarpetaDeTrabajoConSusFotometriasYPictogramas) {
  ASSERT_EQ(IniciaGestorProyectos(), 0);
  const fs::path trabajo = ObtenDirTrabajo();
  EscribeFicheroPrueba(trabajo / "DISTLUM" / "a.ies", "x");
  EscribeFicheroPrueba(trabajo / "PICTOGRAMAS" / "salida.wmf", "x");
  // An empty subfolder beside the files, so the removal has to take the whole tree.
  fs::create_directories(trabajo / "PICTOGRAMAS" / "vacia");
  FinalizaGestorProyectos();
  EXPECT_FALSE(fs::exists(trabajo));
}
