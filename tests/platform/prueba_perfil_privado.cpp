#include "platform/perfil_privado.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
const char *kIni = "; user settings\n"
                   "[QORVE]\n"
                   "  Idioma =  EN  \n"
                   "DIRPROYECTOS=\"  /home/u/Proyectos  \"\n"
                   "vacio=\n"
                   "IDIOMA=FR\n"
                   "\n"
                   "[qorve_Catálogo]\n"
                   "MONEDA=EUR\n"
                   "[QORVE]\n"
                   "IMPRESORA=segunda sección\n";
}

TEST(PerfilPrivado, LecturaConLasReglasDelSistema) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", kIni);
  struct Caso {
    const char *seccion, *clave, *esperado;
  } casos[] = {
      {"QORVE", "IDIOMA", "EN"},                          // trimmed, any case; first key of a name wins
      {"qorve", "idioma", "EN"},                          // sections and keys without regard to case
      {"QORVE", "DIRPROYECTOS", "  /home/u/Proyectos  "}, // matching quotes go, their content stays
      {"QORVE", "vacio", ""},
      {"QORVE", "IMPRESORA", "<def>"},     // only the first section of a name is read
      {"QORVE_CATÁLOGO", "moneda", "EUR"}, // accented letters fold too
      {"QORVE", "NOEXISTE", "<def>"},
      {"OTRA", "IDIOMA", "<def>"},
      {"QORVE", "; user settings", "<def>"}, // comments are not keys
  };
  for (const Caso &c : casos)
    EXPECT_EQ(LeeValorPerfil(ini, c.seccion, c.clave, "<def>"), c.esperado) << c.seccion << "/" << c.clave;
  EXPECT_EQ(LeeValorPerfil(CarpetaPrueba() / "no.ini", "QORVE", "IDIOMA", "x"), "x");
}

// A settled file's values are kept between reads; whatever changes the file afterwards (our own
// writer, another program rewriting it in place with the same size and putting its date back, a
// new file renamed over it, its removal) is seen by the next read.
TEST(PerfilPrivado, UnFicheroCambiadoSeReleeAunqueConserveTamannoYFecha) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Catalogos.ini", "[CAT]\nACTIVO=AAAA\n");
  const time_t hace = ::time(nullptr) - 3600;
  const auto Asienta = [&ini, hace] { // dated an hour ago, as a file from an earlier run
    const timespec antes[2] = {{hace, 0}, {hace, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, ini.c_str(), antes, 0), 0);
  };
  Asienta();
  EXPECT_EQ(LeeValorPerfil(ini, "CAT", "ACTIVO"), "AAAA");
  EXPECT_EQ(LeeValorPerfil(ini, "cat", "activo"), "AAAA");

  EscribeFicheroPrueba(ini, "[CAT]\nACTIVO=BBBB\n"); // same size, same inode, date put back
  Asienta();
  EXPECT_EQ(LeeValorPerfil(ini, "CAT", "ACTIVO"), "BBBB");

  ASSERT_TRUE(EscribeValorPerfil(ini, "CAT", "ACTIVO", "CCCC"));
  Asienta();
  EXPECT_EQ(LeeValorPerfil(ini, "CAT", "ACTIVO"), "CCCC");

  const fs::path otro = EscribeFicheroPrueba(CarpetaPrueba() / "otro.ini", "[CAT]\nACTIVO=DDDD\n");
  fs::rename(otro, ini);
  Asienta();
  EXPECT_EQ(LeeValorPerfil(ini, "CAT", "ACTIVO"), "DDDD");

  fs::remove(ini);
  EXPECT_EQ(LeeValorPerfil(ini, "CAT", "ACTIVO", "nada"), "nada");
}

TEST(PerfilPrivado, EscrituraConservaLasDemasLineas) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", kIni);
  ASSERT_TRUE(EscribeValorPerfil(ini, "qorve", "IDIOMA", "DE"));
  ASSERT_TRUE(EscribeValorPerfil(ini, "QORVE", "NUEVA", "1"));
  ASSERT_TRUE(EscribeValorPerfil(ini, "QORVE_Catálogo", "DECIMALES", "2"));
  ASSERT_TRUE(EscribeValorPerfil(ini, "DIRECTORIOS", "PATHPROY", "/p"));
  ASSERT_TRUE(EscribeValorPerfil(ini, "QORVE", "vacio", std::nullopt));
  EXPECT_EQ(LeeFicheroPrueba(ini), "; user settings\n"
                                   "[QORVE]\n"
                                   "IDIOMA=DE\n"
                                   "DIRPROYECTOS=\"  /home/u/Proyectos  \"\n"
                                   "IDIOMA=FR\n"
                                   "NUEVA=1\n"
                                   "\n"
                                   "[qorve_Catálogo]\n"
                                   "MONEDA=EUR\n"
                                   "DECIMALES=2\n"
                                   "[QORVE]\n"
                                   "IMPRESORA=segunda sección\n"
                                   "[DIRECTORIOS]\n"
                                   "PATHPROY=/p\n");
}

TEST(PerfilPrivado, CreaFicheroYSeccionYRespetaSaltosDeLinea) {
  const fs::path nuevo = CarpetaPrueba() / "nuevo.ini";
  ASSERT_TRUE(EscribeValorPerfil(nuevo, "QORVE", "IDIOMA", "ES"));
  EXPECT_EQ(LeeFicheroPrueba(nuevo), "[QORVE]\nIDIOMA=ES\n");

  const fs::path crlf = EscribeFicheroPrueba(CarpetaPrueba() / "crlf.ini", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2");
  ASSERT_TRUE(EscribeValorPerfil(crlf, "A", "z", "3"));
  ASSERT_TRUE(EscribeValorPerfil(crlf, "B", "w", "4"));
  EXPECT_EQ(LeeFicheroPrueba(crlf), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\nw=4\r\n");

  // A file written elsewhere in Windows-1252 is read as such.
  const fs::path w1252 = EscribeFicheroPrueba(CarpetaPrueba() / "w.ini", "[S]\nnombre=Se\xf1"
                                                                         "al\n");
  EXPECT_EQ(LeeValorPerfil(w1252, "S", "NOMBRE"), "Señal");
}

TEST(PerfilPrivado, RechazaLoQueRomperiaElFichero) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", "[QORVE]\nIDIOMA=ES\n");
  EXPECT_FALSE(EscribeValorPerfil(ini, "QORVE", "DIRPROYECTOS", "/a\n[QORVE]\nIDIOMA=XX"));
  EXPECT_FALSE(EscribeValorPerfil(ini, "QORVE", "A=B", "1"));
  EXPECT_FALSE(EscribeValorPerfil(ini, "QOR]VE", "A", "1"));
  EXPECT_FALSE(EscribeValorPerfil(ini, "", "A", "1"));
  EXPECT_FALSE(EscribeValorPerfil(ini, "QORVE", "  ", "1"));
  EXPECT_FALSE(EscribeValorPerfil(CarpetaPrueba() / "no" / "existe" / "x.ini", "S", "A", "1"));
  EXPECT_EQ(LeeFicheroPrueba(ini), "[QORVE]\nIDIOMA=ES\n");
}

TEST(PerfilPrivado, ConservaPermisosYNoDejaTemporales) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "cfg" / "Catalogos.ini", "[S]\na=1\n");
  ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
  ASSERT_TRUE(EscribeValorPerfil(ini, "S", "a", "2"));
  struct stat st {};
  ASSERT_EQ(::stat(ini.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int ficheros = 0;
  for (const auto &e : fs::directory_iterator(ini.parent_path())) ficheros += e.is_regular_file();
  EXPECT_EQ(ficheros, 1);
  EXPECT_TRUE(BorraSeccionPerfil(ini, "s"));
  EXPECT_EQ(LeeFicheroPrueba(ini), "");
}

// A value that reads the same as the one in the file is not written: the file keeps its identity
// (another program watching it sees no change).
TEST(PerfilPrivado, UnValorIgualNoReescribeElFichero) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", "[QORVE]\nIdioma = ES \nB=1\n");
  struct stat antes {};
  struct stat despues {};
  ASSERT_EQ(::stat(ini.c_str(), &antes), 0);
  struct Caso {
    const char *seccion, *clave;
    std::optional<std::string_view> valor;
  } casos[] = {{"QORVE", "IDIOMA", "ES"},
               {"qorve", "b", "1"},
               {"QORVE", "NOESTA", std::nullopt},
               {"NOESTA", "A", std::nullopt}};
  for (const Caso &c : casos) EXPECT_TRUE(EscribeValorPerfil(ini, c.seccion, c.clave, c.valor)) << c.clave;
  EXPECT_TRUE(BorraSeccionPerfil(ini, "NOESTA"));
  ASSERT_EQ(::stat(ini.c_str(), &despues), 0);
  EXPECT_EQ(despues.st_ino, antes.st_ino);
  EXPECT_EQ(LeeFicheroPrueba(ini), "[QORVE]\nIdioma = ES \nB=1\n");
  ASSERT_TRUE(EscribeValorPerfil(ini, "QORVE", "B", "2"));
  EXPECT_EQ(LeeFicheroPrueba(ini), "[QORVE]\nIdioma = ES \nB=2\n");
}

// In a batch each file is read once, whatever happens to it meanwhile; the batch's writes are seen
// by its own reads at once and reach the file when it closes, in one write applied onto the file
// as another program left it.
TEST(PerfilPrivado, UnLoteLeeUnaVezYEscribeAlCerrarSobreLoQueOtroCambio) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", "[QORVE]\nA=1\nB=1\n");
  AbreLotePerfiles();
  EXPECT_EQ(LeeValorPerfil(ini, "QORVE", "A"), "1");
  // Another program replaces the file: the batch goes on with what it read.
  const fs::path otro = EscribeFicheroPrueba(CarpetaPrueba() / "otro.ini", "[QORVE]\nA=1\nB=1\nC=otro\n");
  fs::rename(otro, ini);
  EXPECT_EQ(LeeValorPerfil(ini, "QORVE", "C", "-"), "-");
  EXPECT_TRUE(EscribeValorPerfil(ini, "QORVE", "A", "2"));
  EXPECT_TRUE(EscribeValorPerfil(ini, "QORVE", "B", std::nullopt));
  EXPECT_TRUE(EscribeValorPerfil(ini, "NUEVA", "X", "3"));
  EXPECT_TRUE(EscribeValorPerfil(ini, "QORVE", "A", "4"));
  EXPECT_EQ(LeeValorPerfil(ini, "QORVE", "A"), "4");
  EXPECT_EQ(LeeValorPerfil(ini, "QORVE", "B", "-"), "-");
  EXPECT_EQ(LeeValorPerfil(ini, "nueva", "x"), "3");
  // Nothing written before the batch closes.
  EXPECT_EQ(LeeFicheroPrueba(ini), "[QORVE]\nA=1\nB=1\nC=otro\n");
  EXPECT_TRUE(CierraLotePerfiles());
  EXPECT_EQ(LeeFicheroPrueba(ini), "[QORVE]\nA=4\nC=otro\n[NUEVA]\nX=3\n");
  // Closed, reads see the file again.
  EXPECT_EQ(LeeValorPerfil(ini, "QORVE", "C"), "otro");
  EXPECT_TRUE(EscribeValorPerfil(ini, "QORVE", "C", "ya"));
  EXPECT_EQ(LeeFicheroPrueba(ini), "[QORVE]\nA=4\nC=ya\n[NUEVA]\nX=3\n");
  EXPECT_TRUE(CierraLotePerfiles()); // none open: nothing to do
}

// A batch that only writes what the file already holds, or whose file does not exist and gets no
// value, writes nothing.
TEST(PerfilPrivado, UnLoteSinCambiosNoEscribe) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", "[QORVE]\nA=1\n");
  const fs::path falta = CarpetaPrueba() / "falta.ini";
  struct stat antes {};
  struct stat despues {};
  ASSERT_EQ(::stat(ini.c_str(), &antes), 0);
  AbreLotePerfiles();
  EXPECT_TRUE(EscribeValorPerfil(ini, "QORVE", "A", "1"));
  EXPECT_TRUE(EscribeValorPerfil(falta, "QORVE", "A", std::nullopt));
  EXPECT_EQ(LeeValorPerfil(falta, "QORVE", "A", "-"), "-");
  EXPECT_TRUE(CierraLotePerfiles());
  ASSERT_EQ(::stat(ini.c_str(), &despues), 0);
  EXPECT_EQ(despues.st_ino, antes.st_ino);
  EXPECT_FALSE(fs::exists(falta));
}
