/*
 * Checks folder lookups driven by environment variables: the known folders and their fallbacks,
 * the private temporary folder, the program's folder, the file search that ignores case and the
 * runtime folder handed to Qt. The tests expect the variables to point below CarpetaPrueba() when
 * they start, then set or unset some and call the lookup again. The environment belongs to the
 * whole process, so the order of setting and calling matters.
 */
#include "platform/carpetas_sistema.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
class CarpetasSistema : public ::testing::Test {
protected:
  // Tests below set these two variables; a value left behind would reach the next test run in the
  // same process.
  void TearDown() override {
    unsetenv("ORBEL_DIR_PROGRAMA");
    unsetenv("XDG_CACHE_HOME");
  }
};

// Uses lstat so that a symbolic link reports its own mode and not its target's. The mask drops the
// file type bits: a directory of mode 040700 gives 0700. If lstat fails, the failure is recorded
// and the zeroed struct gives 0.
unsigned Modo(const fs::path &p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}
} // namespace

TEST_F(CarpetasSistema, CarpetasConocidasSiguenAlEntorno) {
  EXPECT_EQ(ObtenCarpetaDatosAplicacion(), CarpetaPrueba() / "datos");
  EXPECT_EQ(ObtenCarpetaDatosComunes(), CarpetaPrueba() / "comun");
  EXPECT_EQ(ObtenCarpetaDocumentos(), CarpetaPrueba() / "documentos");
  EXPECT_EQ(LeeVariableEntorno("USERPROFILE"), (CarpetaPrueba() / "casa").string());

  // With no variable of their own, the three folders fall back to places under the home folder,
  // and both data folders end up in the same one.
  unsetenv("XDG_DATA_HOME");
  unsetenv("ORBEL_COMMON_DIR");
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(ObtenCarpetaDatosAplicacion(), CarpetaPrueba() / "casa" / ".local" / "share");
  EXPECT_EQ(ObtenCarpetaDatosComunes(), CarpetaPrueba() / "casa" / ".local" / "share");
  EXPECT_EQ(ObtenCarpetaDocumentos(), CarpetaPrueba() / "casa" / "Documents");
  EXPECT_EQ(LeeVariableEntorno("ORBEL_VARIABLE_QUE_NO_EXISTE"), std::nullopt);
}

TEST_F(CarpetasSistema, TemporalPrivadaDelUsuario) {
  // The user id is part of the name, so user 1000 gets tmp/orbel-1000 and accounts sharing a
  // temporary folder do not meet.
  const fs::path esperada = CarpetaPrueba() / "tmp" / ("orbel-" + std::to_string(::getuid()));
  EXPECT_EQ(LeeVariableEntorno("TEMP"), esperada.string());
  EXPECT_TRUE(fs::is_directory(esperada));
  EXPECT_EQ(Modo(esperada), 0700u);

  // A folder left open to others is closed again.
  ASSERT_EQ(::chmod(esperada.c_str(), 0777), 0);
  EXPECT_EQ(ObtenCarpetaTemporalPrivada(), esperada);
  EXPECT_EQ(Modo(esperada), 0700u);
}

TEST_F(CarpetasSistema, TemporalOcupadaPorUnEnlaceNoSeUsa) {
  // Someone planted a link where the folder goes: it must not be followed.
  const fs::path ajena = CarpetaPrueba() / "ajena";
  fs::create_directories(ajena);
  const fs::path sitio = CarpetaPrueba() / "tmp" / ("orbel-" + std::to_string(::getuid()));
  fs::create_directory_symlink(ajena, sitio);
  // The fallback goes under the cache folder, so that is moved into the test folder before the
  // call.
  setenv("XDG_CACHE_HOME", (CarpetaPrueba() / "cache").c_str(), 1);
  const fs::path t = ObtenCarpetaTemporalPrivada();
  EXPECT_EQ(t, CarpetaPrueba() / "cache" / ("orbel-" + std::to_string(::getuid())));
  // Modo does not follow links, and on Linux a link's own mode is 0777, so 0700 also shows that t
  // is a real folder.
  EXPECT_EQ(Modo(t), 0700u);
}

TEST_F(CarpetasSistema, CarpetaDelPrograma) {
  // On Linux this link leads to the running binary, so the expected folder does not depend on the
  // working directory.
  EXPECT_EQ(ObtenCarpetaPrograma(), fs::canonical("/proc/self/exe").parent_path());
  EXPECT_EQ(ObtenNombreFicheroEjecutable(), fs::path(ObtenRutaPrograma()).filename().string());
  setenv("ORBEL_DIR_PROGRAMA", (CarpetaPrueba() / "prog").c_str(), 1);
  EXPECT_EQ(ObtenCarpetaDatosPrograma(), CarpetaPrueba() / "prog" / "DATOS");
}

TEST_F(CarpetasSistema, BusquedaSinMayusculas) {
  const fs::path base = CarpetaPrueba() / "cat";
  EscribeFicheroPrueba(base / "FOTO" / "Lum_A.ldt", "a");
  EscribeFicheroPrueba(base / "Pictogramas" / "Salida.wmf", "b");
  // This pair differs in case alone and needs a file system that tells case apart; otherwise the
  // second write would replace the first.
  EscribeFicheroPrueba(base / "exacto.TXT", "c");
  EscribeFicheroPrueba(base / "EXACTO.txt", "d");
  struct Caso {
    const char *nombre, *hallado;
  } casos[] = {
      {"foto/LUM_a.LDT", "FOTO/Lum_A.ldt"},
      {"PICTOGRAMAS/salida.WMF", "Pictogramas/Salida.wmf"},
      {"EXACTO.txt", "EXACTO.txt"}, // an exact match wins over a folded one
      {"exacto.TXT", "exacto.TXT"},
      {"foto/otro.ldt", "foto/otro.ldt"}, // not found: the name as given
  };
  for (const Caso &c : casos)
    EXPECT_EQ(BuscaFicheroSinMayusculas(base, c.nombre), base / c.hallado) << c.nombre;
}

namespace {
// Qt takes the message handler as a plain function pointer, which carries no state, so the
// messages are gathered in a global.
std::vector<std::string> g_avisosQt;
void GuardaAvisoQt(QtMsgType, const QMessageLogContext &, const QString &texto) {
  g_avisosQt.push_back(texto.toStdString());
}
} // namespace

// No runtime folder on the machine: the program gives the desktop libraries its own private
// folder, so they neither warn nor make one in the shared temporary folder; a runtime folder of
// the user's own is kept, another's or a missing one is not.
TEST_F(CarpetasSistema, LaCarpetaDeEjecucionEsLaPrivadaDelPrograma) {
  const fs::path privada = CarpetaPrueba() / "tmp" / ("orbel-" + std::to_string(::getuid()));
  struct Caso {
    const char *nombre;
    std::optional<fs::path> valor;
    fs::path esperada;
  };
  fs::create_directories(CarpetaPrueba() / "ajena");
  // Giving a folder to another account takes root, so the case that needs it is added further down
  // under the same condition.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((CarpetaPrueba() / "ajena").c_str(), 65534, 65534), 0);
  }
  fs::create_directories(CarpetaPrueba() / "abierta");
  ASSERT_EQ(::chmod((CarpetaPrueba() / "abierta").c_str(), 0755), 0);
  ASSERT_EQ(::chmod((CarpetaPrueba() / "run").c_str(), 0700), 0);
  // Unset and empty are two states of the variable, hence the optional. The "run" and "abierta"
  // folders differ just in mode, 0700 against 0755, which decides between keeping and replacing
  // them.
  std::vector<Caso> casos = {
      {"not set", std::nullopt, privada},
      {"empty", fs::path(), privada},
      {"missing", CarpetaPrueba() / "no-existe", privada},
      {"the user's own", CarpetaPrueba() / "run", CarpetaPrueba() / "run"},
      {"the user's, open to others", CarpetaPrueba() / "abierta", privada},
  };
  if (::geteuid() == 0) casos.push_back({"another account's", CarpetaPrueba() / "ajena", privada});
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.valor)
      setenv("XDG_RUNTIME_DIR", c.valor->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    // Comes before the Qt query, which reads XDG_RUNTIME_DIR at the time it is asked; that is also
    // why one process can try several values.
    ASSERT_TRUE(PonCarpetaEjecucionPrivada());
    g_avisosQt.clear();
    // The handler covers the query alone and the previous one is put back before the checks, so
    // other messages keep their usual way out.
    const QtMessageHandler anterior = qInstallMessageHandler(GuardaAvisoQt);
    const QString ruta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    qInstallMessageHandler(anterior);
    EXPECT_EQ(fs::path(ruta.toStdString()), c.esperada);
    EXPECT_EQ(g_avisosQt, std::vector<std::string>{});
  }
  // Qt would try to make a missing runtime folder, so its absence shows that the bad value did not
  // reach it.
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "no-existe"));
}
