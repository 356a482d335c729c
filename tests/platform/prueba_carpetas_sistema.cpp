#include "platform/carpetas_sistema.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
class CarpetasSistema : public ::testing::Test {
protected:
  void TearDown() override {
    unsetenv("ORBEL_DIR_PROGRAMA");
    unsetenv("XDG_CACHE_HOME");
  }
};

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

  unsetenv("XDG_DATA_HOME");
  unsetenv("ORBEL_COMMON_DIR");
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(ObtenCarpetaDatosAplicacion(), CarpetaPrueba() / "casa" / ".local" / "share");
  EXPECT_EQ(ObtenCarpetaDatosComunes(), CarpetaPrueba() / "casa" / ".local" / "share");
  EXPECT_EQ(ObtenCarpetaDocumentos(), CarpetaPrueba() / "casa" / "Documents");
  EXPECT_EQ(LeeVariableEntorno("ORBEL_VARIABLE_QUE_NO_EXISTE"), std::nullopt);
}

TEST_F(CarpetasSistema, TemporalPrivadaDelUsuario) {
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
  setenv("XDG_CACHE_HOME", (CarpetaPrueba() / "cache").c_str(), 1);
  const fs::path t = ObtenCarpetaTemporalPrivada();
  EXPECT_EQ(t, CarpetaPrueba() / "cache" / ("orbel-" + std::to_string(::getuid())));
  EXPECT_EQ(Modo(t), 0700u);
}

TEST_F(CarpetasSistema, CarpetaDelPrograma) {
  EXPECT_EQ(ObtenCarpetaPrograma(), fs::canonical("/proc/self/exe").parent_path());
  EXPECT_EQ(ObtenNombreFicheroEjecutable(), fs::path(ObtenRutaPrograma()).filename().string());
  setenv("ORBEL_DIR_PROGRAMA", (CarpetaPrueba() / "prog").c_str(), 1);
  EXPECT_EQ(ObtenCarpetaDatosPrograma(), CarpetaPrueba() / "prog" / "DATOS");
}

TEST_F(CarpetasSistema, BusquedaSinMayusculas) {
  const fs::path base = CarpetaPrueba() / "cat";
  EscribeFicheroPrueba(base / "FOTO" / "Lum_A.ldt", "a");
  EscribeFicheroPrueba(base / "Pictogramas" / "Salida.wmf", "b");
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
