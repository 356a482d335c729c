#include "platform/perfil_privado.h"

#include "comun/entorno_pruebas.h"
#include "comun/vigia_fichero_prueba.h"
#include "core/sin_privilegios_prueba.h"
#include "platform/codificacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A file that an older writer left with one line in another encoding (a folder name in Latin-1)
// reads every other line as written: the odd line alone is taken as Windows-1252. Written again,
// the file is UTF-8 throughout and every value reads the same as before.
TEST(PerfilPrivado, UnFicheroQueMezclaCodificacionesSeLeeLineaALinea) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", "[QORVE]\n"
                                                                           "DIRPROYECTOS=/home/u/Años ñandú\n"
                                                                           "DIRTEMP=/tmp/caf\xe9\n"
                                                                           "DESCRIPCION=Señalización\r\n");
  struct Caso {
    const char *clave, *esperado;
  } casos[] = {
      {"DIRPROYECTOS", "/home/u/Años ñandú"}, {"DIRTEMP", "/tmp/café"}, {"DESCRIPCION", "Señalización"}};
  for (const Caso &c : casos) EXPECT_EQ(LeeValorPerfil(ini, "QORVE", c.clave), c.esperado) << c.clave;
  ASSERT_TRUE(EscribeValorPerfil(ini, "QORVE", "IDIOMA", "ES"));
  const std::string escrito = LeeFicheroPrueba(ini);
  EXPECT_TRUE(EsUtf8Valido(escrito)) << escrito;
  for (const Caso &c : casos) EXPECT_EQ(LeeValorPerfil(ini, "QORVE", c.clave), c.esperado) << c.clave;
}

// Only UTF-8 is written: a value of other bytes (a path whose folder name is in Latin-1) is refused,
// in a batch and out of one, and the file stays as it was; read back converted, such a path would
// name another folder.
TEST(PerfilPrivado, SoloSeEscribeUtf8) {
  const std::string contenido = "[QORVE]\nDIRPROYECTOS=/home/u/Años\nDIRTEMP=/tmp/otra\n";
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", contenido);
  const std::string latin1 = "/tmp/caf\xe9";
  EXPECT_FALSE(EscribeValorPerfil(ini, "QORVE", "DIRTEMP", latin1));
  EXPECT_FALSE(EscribeValorPerfil(ini, "QORVE", "CLAVE\xf1", "1"));
  EXPECT_FALSE(EscribeValorPerfil(ini, "SECCI\xd3N", "A", "1"));
  AbreLotePerfiles();
  EXPECT_FALSE(EscribeValorPerfil(ini, "QORVE", "DIRTEMP", latin1));
  EXPECT_EQ(LeeValorPerfil(ini, "QORVE", "DIRTEMP"), "/tmp/otra");
  EXPECT_TRUE(CierraLotePerfiles());
  EXPECT_EQ(LeeFicheroPrueba(ini), contenido);
  EXPECT_EQ(LeeValorPerfil(ini, "QORVE", "DIRPROYECTOS"), "/home/u/Años");
}

// A settings path that is not a file: a folder, a link to nothing, links in a loop, a pipe. Each is
// told apart, reads as empty at once (a pipe is not waited on) and is never written, except the
// link to nothing, which the first write mends by creating the file it leads to.
TEST(PerfilPrivado, UnaRutaQueNoEsUnFicheroSeDiceQueEsYNoSeEscribe) {
  const fs::path base = CarpetaPrueba();
  fs::create_directories(base / "carpeta.ini");
  fs::create_symlink(base / "guardados" / "Orbel.ini", base / "roto.ini");
  fs::create_directories(base / "guardados");
  fs::create_symlink(base / "sin_carpeta" / "Orbel.ini", base / "roto_sin_carpeta.ini");
  fs::create_symlink(base / "bucle_b.ini", base / "bucle_a.ini");
  fs::create_symlink(base / "bucle_a.ini", base / "bucle_b.ini");
  ASSERT_EQ(::mkfifo((base / "tubo.ini").c_str(), 0644), 0);
  const fs::path bueno = EscribeFicheroPrueba(base / "bueno.ini", "[QORVE]\nA=1\n");
  struct Caso {
    const char *nombre;
    EstadoFicheroPerfil estado;
    bool seEscribe;
  } casos[] = {
      {"carpeta.ini", EstadoFicheroPerfil::CARPETA, false},
      {"roto.ini", EstadoFicheroPerfil::ENLACE_ROTO, true},
      {"roto_sin_carpeta.ini", EstadoFicheroPerfil::ENLACE_ROTO, false},
      {"bucle_a.ini", EstadoFicheroPerfil::BUCLE_ENLACES, false},
      {"tubo.ini", EstadoFicheroPerfil::NO_ORDINARIO, false},
      {"bueno.ini", EstadoFicheroPerfil::UTILIZABLE, true},
      {"nuevo.ini", EstadoFicheroPerfil::UTILIZABLE, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path ruta = base / c.nombre;
    const DiagnosticoFicheroPerfil d = DiagnosticaFicheroPerfil(ruta);
    EXPECT_EQ(d.estado, c.estado);
    if (c.estado == EstadoFicheroPerfil::ENLACE_ROTO) {
      EXPECT_EQ(d.destino, fs::read_symlink(ruta));
    }
    EXPECT_EQ(LeeValorPerfil(ruta, "QORVE", "B", "-"), "-");
    EXPECT_EQ(EscribeValorPerfil(ruta, "QORVE", "B", "2"), c.seEscribe);
    EXPECT_EQ(LeeValorPerfil(ruta, "QORVE", "B", "-"), c.seEscribe ? "2" : "-");
  }
  // Written through the link, the link stays.
  EXPECT_TRUE(fs::is_symlink(base / "roto.ini"));
  EXPECT_EQ(LeeFicheroPrueba(base / "guardados" / "Orbel.ini"), "[QORVE]\nB=2\n");
  EXPECT_TRUE(fs::is_directory(base / "carpeta.ini"));
  EXPECT_TRUE(fs::is_fifo(base / "tubo.ini"));
  EXPECT_EQ(LeeFicheroPrueba(bueno), "[QORVE]\nA=1\nB=2\n");

  // A batch that cannot write them says which and why.
  AbreLotePerfiles();
  for (const char *nombre : {"carpeta.ini", "bucle_a.ini", "tubo.ini", "roto_sin_carpeta.ini", "bueno.ini"})
    EXPECT_TRUE(EscribeValorPerfil(base / nombre, "QORVE", "C", "3")) << nombre;
  std::vector<FalloEscrituraPerfil> fallos;
  EXPECT_FALSE(CierraLotePerfiles(&fallos));
  std::vector<std::pair<std::string, int>> vistos;
  for (const FalloEscrituraPerfil &f : fallos) vistos.emplace_back(f.fichero.filename().string(), f.error);
  std::sort(vistos.begin(), vistos.end());
  EXPECT_EQ(vistos, (std::vector<std::pair<std::string, int>>{{"bucle_a.ini", ELOOP},
                                                              {"carpeta.ini", EISDIR},
                                                              {"roto_sin_carpeta.ini", ENOENT},
                                                              {"tubo.ini", EINVAL}}));
  EXPECT_EQ(LeeValorPerfil(bueno, "QORVE", "C"), "3");
}

// A settings file the user may not write is left as it is, even in a folder where a new file could
// take its name: the batch says which file and why. Run as an unprivileged user, whoever runs the
// tests.
TEST(PerfilPrivado, UnFicheroSinPermisoDeEscrituraNoSeSustituye) {
  AbreCarpetaPruebaAlHijo();
  const fs::path carpeta = CarpetaPrueba() / "usuario";
  PreparaCarpetaDelHijo(carpeta, 0755);
  const fs::path ini = EscribeFicheroPrueba(carpeta / "Orbel.ini", "[QORVE]\nA=1\n");
  ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
  const std::optional<std::string> visto = EjecutaSinPrivilegios([&] {
    std::string r = EscribeValorPerfil(ini, "QORVE", "A", "2") ? "escrito;" : "no escrito;";
    AbreLotePerfiles();
    (void)EscribeValorPerfil(ini, "QORVE", "B", "2");
    std::vector<FalloEscrituraPerfil> fallos;
    r += CierraLotePerfiles(&fallos) ? "lote escrito;" : "lote no escrito;";
    for (const FalloEscrituraPerfil &f : fallos)
      r += f.fichero.filename().string() +
           (f.error == EACCES ? " EACCES" : " otro " + std::to_string(f.error));
    return r;
  });
  ASSERT_TRUE(visto.has_value()) << "the unprivileged child did not run";
  EXPECT_EQ(*visto, "no escrito;lote no escrito;Orbel.ini EACCES");
  EXPECT_EQ(LeeFicheroPrueba(ini), "[QORVE]\nA=1\n");
}

// A file's reading is kept as soon as its last change is a tick of the file system's clock older
// than the reading: a file written a moment before (by the previous run of the program) is read
// once, however many keys are read. One whose change is not yet past (dated ahead, as a clock
// behind another machine's would see it) is read again each time.
TEST(PerfilPrivado, UnFicheroRecienEscritoSeLeeUnaVezEnCuantoPasaUnTic) {
  const fs::path ini = EscribeFicheroPrueba(CarpetaPrueba() / "Orbel.ini", "[QORVE]\nA=1\nB=2\nC=3\n");
  // Read at once, within the clock's tick of its writing, whatever the kernel's tick: the reader
  // waits out the tick once and keeps what it read.
  VigilaFichero vigia(ini);
  ASSERT_TRUE(vigia.Vigila());
  for (int vuelta = 0; vuelta < 5; ++vuelta)
    for (const char *clave : {"A", "B", "C", "D"}) (void)LeeValorPerfil(ini, "QORVE", clave);
  EXPECT_EQ(vigia.Cuenta().first, 1);
  // A value that reads the same is not written, nor is the file read again to find that out.
  EXPECT_TRUE(EscribeValorPerfil(ini, "qorve", "b", "2"));
  EXPECT_TRUE(EscribeValorPerfil(ini, "QORVE", "D", std::nullopt));
  EXPECT_EQ(vigia.Cuenta(), std::make_pair(0, 0));

  const fs::path adelantado = EscribeFicheroPrueba(CarpetaPrueba() / "Catalogos.ini", "[QORVE]\nA=1\n");
  const timespec futuro[2] = {{::time(nullptr) + 3600, 0}, {::time(nullptr) + 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, adelantado.c_str(), futuro, 0), 0);
  VigilaFichero vigiaAdelantado(adelantado);
  for (int vuelta = 0; vuelta < 3; ++vuelta) EXPECT_EQ(LeeValorPerfil(adelantado, "QORVE", "A"), "1");
  EXPECT_EQ(vigiaAdelantado.Cuenta().first, 3);
}

namespace {
// The clocks and stamps a settings file's reading is judged by, the test's own: the fine clock
// moves only while the reader sleeps; the coarse clock reads what the fine one read at its last
// tick (one every kTic from kOrigen; `ticsTarde` ticks behind that when the kernel takes its ticks
// late, and where it is while `ticParado`); a file of `sellos` is stamped with that time, the
// others keep the file system's.
constexpr int64_t kTic = 4000000; // 250 ticks a second
constexpr int64_t kOrigen = 1750000000LL * 1000000000LL + 123457;

struct RelojPrueba {
  int64_t fino = kOrigen + 1000 * kTic;
  int ticsTarde = 0;
  std::optional<int64_t> ticParado;
  std::vector<int64_t> esperas;
  std::function<void()> alDormir;
  std::map<std::string, int64_t> sellos;

  int64_t Grueso() const {
    return ticParado ? *ticParado : kOrigen + ((fino - kOrigen) / kTic - ticsTarde) * kTic;
  }
  static timespec Tiempo(int64_t ns) {
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  }
  RelojPerfiles Reloj() {
    RelojPerfiles r;
    r.grueso = [this] { return Tiempo(Grueso()); };
    r.fino = [this] { return Tiempo(fino); };
    r.tic = [] { return kTic; };
    r.duerme = [this](int64_t ns) {
      esperas.push_back(ns);
      fino += ns;
      if (alDormir) alDormir();
    };
    r.sellos = [this](const fs::path &fichero, timespec &modificado, timespec &cambiado) {
      if (const auto s = sellos.find(fichero.string()); s != sellos.end())
        modificado = cambiado = Tiempo(s->second);
    };
    return r;
  }
  int64_t Esperado() const {
    int64_t total = 0;
    for (const int64_t e : esperas) total += e;
    return total;
  }
};
} // namespace

// A file changed within the coarse clock's tick (stamped with that clock), or stamped with the fine
// clock ahead of it, is waited for once, the rest of the tick, then read and kept: a start right
// after the previous one's write reads it once. The reading comes after the wait: a same-size
// change made meanwhile with the same stamp (within the same tick) is what is kept. A file
// changed in an earlier tick is read at once; one dated far ahead is never waited for and is read
// again each time, as is one whose tick does not come within the wait.
TEST(PerfilPrivado, UnFicheroRecienCambiadoSeEsperaUnaVezHastaElTicDelRelojGruesoYSeGuarda) {
  const int64_t ms = 1000000;
  struct Caso {
    const char *nombre;
    int64_t fino;  // the fine clock, past the last tick
    int64_t sello; // the file's change, from the last tick as the coarse clock reads it
    int ticsTarde = 0;
    bool ticParado = false;
    int aperturas;        // of five reads
    int64_t esperaMaxima; // 0: none
    const char *leido;    // "2" once a change during the wait is seen
  } casos[] = {
      {"coarse stamp, an earlier tick", ms, -kTic, 0, false, 1, 0, "1"},
      {"coarse stamp, this tick", 3 * ms / 2, 0, 0, false, 1, kTic, "2"},
      {"fine stamp ahead of the coarse clock", 26 * ms / 10, 25 * ms / 10 + 17, 0, false, 1, kTic, "2"},
      {"fine stamp, the coarse clock a tick late", ms, kTic + ms - 3, 1, false, 1, 3 * kTic, "2"},
      {"dated an hour ahead", ms, 3600LL * 1000 * ms, 0, false, 5, 0, "1"},
      {"a tick that does not come", ms, 0, 0, true, 5, 20 * ms, "2"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    RelojPrueba reloj;
    reloj.fino += c.fino;
    reloj.ticsTarde = c.ticsTarde;
    const int64_t ultimoTic = reloj.Grueso();
    if (c.ticParado) reloj.ticParado = ultimoTic;
    const fs::path ini =
        EscribeFicheroPrueba(CarpetaPrueba() / (std::string(c.nombre) + ".ini"), "[Q]\nA=1\n");
    reloj.sellos[ini.string()] = ultimoTic + c.sello;
    // Rewritten through a descriptor opened before the file is watched, so that only the reader's
    // opens are counted: the same size, the same stamp.
    const int fd = ::open(ini.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto Reescribe = [fd](char valor) { ASSERT_EQ(::pwrite(fd, &valor, 1, 6), 1); };
    reloj.alDormir = [&Reescribe] { Reescribe('2'); };
    PonRelojPerfiles(reloj.Reloj());
    VigilaFichero vigia(ini);
    ASSERT_TRUE(vigia.Vigila());
    EXPECT_EQ(LeeValorPerfil(ini, "Q", "A"), c.leido);
    for (int i = 0; i < 4; ++i) (void)LeeValorPerfil(ini, "Q", "B");
    EXPECT_EQ(vigia.Cuenta().first, c.aperturas);
    EXPECT_EQ(reloj.esperas.empty(), c.esperaMaxima == 0);
    EXPECT_LE(reloj.Esperado(), c.esperaMaxima);
    if (c.aperturas == 1) {
      EXPECT_GT(reloj.Grueso(), ultimoTic + c.sello); // read once the coarse clock had passed it
    } else {
      // Not kept: a later change of the same size and stamp is read.
      reloj.alDormir = nullptr;
      Reescribe('3');
      EXPECT_EQ(LeeValorPerfil(ini, "Q", "A"), "3");
    }
    ::close(fd);
    PonRelojPerfiles({});
  }
}
