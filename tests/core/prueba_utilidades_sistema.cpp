#include "core/utilidades_sistema.h"

#include "comun/entorno_pruebas.h"
#include "platform/carpetas_sistema.h"
#include "platform/instancia_unica.h"
#include "platform/procesos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char *NOMBRE_MUTEX = "MUTEX_ORBEL";

// The test program doubles as the second instance: started with ORBEL_PRUEBA_INSTANCIA set, it
// asks for the instance lock before the test harness starts and ends. "retiene" writes the answer
// (1 = another instance) to the file named by ORBEL_PRUEBA_MARCA and then keeps running, holding
// the lock when it got it, after starting a long-running program of its own whose process id it
// writes to ORBEL_PRUEBA_MARCA.nieto; "consulta" just ends with the answer as its exit code.
const bool g_modoAyudante = [] {
  const char *modo = std::getenv("ORBEL_PRUEBA_INSTANCIA");
  if (!modo) return false;
  const bool otra = HayOtraInstancia(NOMBRE_MUTEX);
  if (std::strcmp(modo, "retiene") == 0) {
    const std::string marca = std::getenv("ORBEL_PRUEBA_MARCA");
    auto escribe = [](const std::string &ruta, const std::string &texto) {
      const std::string temporal = ruta + ".tmp";
      if (FILE *f = std::fopen(temporal.c_str(), "w")) {
        std::fputs(texto.c_str(), f);
        std::fclose(f);
        std::rename(temporal.c_str(), ruta.c_str());
      }
    };
    auto nieto = IniciaProceso({"sleep", "600"});
    escribe(marca + ".nieto", nieto ? std::to_string(nieto->pid) : "0");
    escribe(marca, otra ? "1" : "0");
    for (;;) pause();
  }
  _exit(otra ? 1 : 0);
}();

fs::path EsteEjecutable() { return fs::read_symlink("/proc/self/exe"); }

// Waits (generously: sanitizer builds start slowly) until a file appears or the child ends.
bool EsperaFichero(const fs::path &ruta, ProcesoHijo &hijo) {
  for (int i = 0; i < 6000; i++) {
    if (fs::exists(ruta)) return true;
    if (EsperaProceso(hijo, 10)) return false;
  }
  return false;
}

std::optional<int> ConsultaEnOtroProceso() {
  auto hijo = IniciaProceso({EsteEjecutable().string()}, false, {"ORBEL_PRUEBA_INSTANCIA=consulta"});
  if (!hijo) return std::nullopt;
  return EsperaProceso(*hijo, 120000);
}

fs::path EscribeGuion(const fs::path &ruta, const std::string &cuerpo) {
  EscribeFicheroPrueba(ruta, "#!/bin/sh\n" + cuerpo + "\n");
  fs::permissions(ruta, fs::perms::owner_all);
  return ruta;
}

// Whether a process is gone (or only a zombie left for its new parent to reap).
bool ProcesoTerminado(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string linea;
  std::getline(stat, linea);
  const size_t cierre = linea.rfind(')');
  return cierre != std::string::npos && cierre + 2 < linea.size() && linea[cierre + 2] == 'Z';
}

bool EsperaTerminado(pid_t pid) {
  for (int i = 0; i < 2000; i++) {
    if (ProcesoTerminado(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

pid_t LeePid(const fs::path &ruta) { return static_cast<pid_t>(std::atoi(LeeFicheroPrueba(ruta).c_str())); }

} // namespace

TEST(UtilidadesSistema, SegundaInstanciaVeElBloqueo) {
  ASSERT_FALSE(g_modoAyudante);
  const fs::path marca = CarpetaPrueba() / "marca";
  auto primera = IniciaProceso({EsteEjecutable().string()}, false,
                               {"ORBEL_PRUEBA_INSTANCIA=retiene", "ORBEL_PRUEBA_MARCA=" + marca.string()});
  ASSERT_TRUE(primera);
  ASSERT_TRUE(EsperaFichero(marca, *primera)) << "the first instance did not start";
  EXPECT_EQ(LeeFicheroPrueba(marca), "0"); // it found no other and holds the lock
  // Beside the working folder, in the user's private temporary folder.
  EXPECT_TRUE(fs::exists(ObtenCarpetaTemporalPrivada() / NOMBRE_MUTEX));
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "run" / NOMBRE_MUTEX));

  EXPECT_EQ(ConsultaEnOtroProceso(), 1);       // a second process sees it
  EXPECT_TRUE(HayOtraInstancia(NOMBRE_MUTEX)); // and so does this one

  // Killed, as a crash would end it: the lock goes with it, though a program it started still
  // runs (that program did not inherit the lock).
  const pid_t nieto = LeePid(fs::path(marca.string() + ".nieto"));
  ASSERT_GT(nieto, 0);
  TerminaProceso(*primera);
  EXPECT_FALSE(ProcesoTerminado(nieto));
  EXPECT_EQ(ConsultaEnOtroProceso(), 0);
  kill(nieto, SIGKILL);
  EXPECT_FALSE(HayOtraInstancia(NOMBRE_MUTEX)); // this process takes it now
  EXPECT_FALSE(HayOtraInstancia(NOMBRE_MUTEX)); // asking again while holding it
  EXPECT_EQ(ConsultaEnOtroProceso(), 1);
}

// Another account got to the usual place of the lock first (no runtime folder on the machine):
// a link to a folder of its own, a folder it owns, or a folder open to everyone. The lock goes
// where the working folder goes, a private folder of this user, and a second copy still sees the
// first; nothing is written into the planted folder.
TEST(UtilidadesSistema, UnaCarpetaPlantadaPorOtroNoDesactivaElBloqueo) {
  struct Caso {
    const char *nombre;
    bool soloAdministrador; // giving a folder to another account needs root
    std::function<void(const fs::path &sitio, const fs::path &ajena)> planta;
  };
  const Caso casos[] = {
      {"a link", false, [](const fs::path &sitio, const fs::path &ajena) { fs::create_directory_symlink(ajena, sitio); }},
      {"another account's folder", true,
       [](const fs::path &sitio, const fs::path &) {
         fs::create_directory(sitio);
         ASSERT_EQ(::chown(sitio.c_str(), 65534, 65534), 0);
         ASSERT_EQ(::chmod(sitio.c_str(), 0777), 0);
       }},
      {"a folder open to everyone", false,
       [](const fs::path &sitio, const fs::path &) {
         fs::create_directory(sitio);
         ASSERT_EQ(::chmod(sitio.c_str(), 0777), 0);
       }},
  };
  unsetenv("XDG_RUNTIME_DIR");
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.soloAdministrador && ::geteuid() != 0) continue;
    const fs::path raiz = CarpetaPrueba() / c.nombre;
    const fs::path ajena = raiz / "ajena";
    fs::create_directories(raiz / "tmp");
    fs::create_directories(ajena);
    setenv("TMPDIR", (raiz / "tmp").c_str(), 1);
    setenv("XDG_CACHE_HOME", (raiz / "cache").c_str(), 1);
    const fs::path sitio = raiz / "tmp" / ("orbel-" + std::to_string(::getuid()));
    c.planta(sitio, ajena);

    const fs::path marca = raiz / "marca";
    auto primera = IniciaProceso({EsteEjecutable().string()}, false,
                                 {"ORBEL_PRUEBA_INSTANCIA=retiene", "ORBEL_PRUEBA_MARCA=" + marca.string()});
    ASSERT_TRUE(primera);
    ASSERT_TRUE(EsperaFichero(marca, *primera)) << "the first instance did not start";
    EXPECT_EQ(LeeFicheroPrueba(marca), "0");
    EXPECT_EQ(ConsultaEnOtroProceso(), 1);
    const fs::path privada = ObtenCarpetaTemporalPrivada();
    ASSERT_FALSE(privada.empty());
    EXPECT_TRUE(fs::exists(privada / NOMBRE_MUTEX));
    struct stat st {};
    ASSERT_EQ(::lstat(privada.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(ajena));

    const pid_t nieto = LeePid(fs::path(marca.string() + ".nieto"));
    TerminaProceso(*primera);
    if (nieto > 0) kill(nieto, SIGKILL);
  }
  unsetenv("XDG_CACHE_HOME");
}

// No private folder at all: the lock cannot be taken, and that is told apart from "no other copy".
TEST(UtilidadesSistema, SinCarpetaPrivadaNoHayBloqueo) {
  const fs::path tmp = CarpetaPrueba() / "tmp-plantada";
  fs::create_directories(tmp);
  fs::create_directories(CarpetaPrueba() / "ajena");
  fs::create_directory_symlink(CarpetaPrueba() / "ajena", tmp / ("orbel-" + std::to_string(::getuid())));
  EscribeFicheroPrueba(CarpetaPrueba() / "no-es-carpeta", "x");
  setenv("TMPDIR", tmp.c_str(), 1);
  setenv("XDG_CACHE_HOME", (CarpetaPrueba() / "no-es-carpeta").c_str(), 1);
  EXPECT_EQ(CompruebaOtraInstancia("MUTEX_SIN_CARPETA"), EstadoOtraInstancia::SIN_BLOQUEO);
  EXPECT_FALSE(HayOtraInstancia("MUTEX_SIN_CARPETA"));
  unsetenv("XDG_CACHE_HOME");
}

TEST(UtilidadesSistema, EjecutaYEsperaConRutaConBlancos) {
  const fs::path base = CarpetaPrueba() / "mi programa";
  // A decoy where a command line cut at the first blank would lead.
  EscribeGuion(CarpetaPrueba() / "mi", "echo mal > \"" + (CarpetaPrueba() / "marca-mala").string() + "\"");
  const fs::path programa =
      EscribeGuion(base / "orbel catalogo", "printf '%s|' \"$@\" > \"$(dirname \"$0\")/marca\"");
  EXPECT_EQ(EjecutaYEspera({programa.string(), "REGISTRO", "dos palabras", "'comillas\""}, 60000), 1);
  EXPECT_EQ(LeeFicheroPrueba(base / "marca"), "REGISTRO|dos palabras|'comillas\"|");
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "marca-mala"));
}

TEST(UtilidadesSistema, EjecutaYEsperaResultados) {
  EXPECT_EQ(EjecutaYEspera({"true"}, 60000), 1);
  EXPECT_EQ(EjecutaYEspera({"false"}, 60000), 1); // it ended in time, whatever its code
  EXPECT_EQ(EjecutaYEspera({(CarpetaPrueba() / "no-existe").string()}, 1000), 0);
  EXPECT_EQ(EjecutaYEspera({}, 1000), 0);
  // Blanks are part of the name, never a split point.
  EXPECT_EQ(EjecutaYEspera({"true REGISTRO"}, 1000), 0);
}

TEST(UtilidadesSistema, EjecutaYEsperaTerminaAlQueSePasaDeTiempo) {
  const fs::path hijoPid = CarpetaPrueba() / "pid", nietoPid = CarpetaPrueba() / "nieto";
  const fs::path programa =
      EscribeGuion(CarpetaPrueba() / "lento.sh", "sleep 600 &\necho $! > \"" + nietoPid.string() +
                                                     "\"\necho $$ > \"" + hijoPid.string() + "\"\nwait");
  EXPECT_EQ(EjecutaYEspera({programa.string()}, 3000), 0);
  ASSERT_TRUE(fs::exists(hijoPid)) << "the program had not started within its time-out";
  ASSERT_TRUE(fs::exists(nietoPid));
  EXPECT_TRUE(EsperaTerminado(LeePid(hijoPid)));
  EXPECT_TRUE(EsperaTerminado(LeePid(nietoPid))); // what it started goes with it
}

// The folder of the instance lock, deleted or replaced while the program runs, is told apart from
// whatever its path names afterwards: a cleaner that deleted it (and a new folder made there), or
// another account that moved it away and put a link to its own folder in its place. Asked for the
// lock again, the process takes it in the folder that is there now.
TEST(InstanciaUnica, LaCarpetaDelBloqueoBorradaOSustituidaSeReconoce) {
  struct Caso {
    const char *nombre;
    std::function<void(const fs::path &)> cambia;
  };
  const fs::path ajena = CarpetaPrueba() / "ajena";
  fs::create_directories(ajena);
  const Caso casos[] = {
      {"deleted", [](const fs::path &c) { fs::remove_all(c); }},
      {"deleted and made again", [](const fs::path &c) {
         fs::remove_all(c);
         fs::create_directories(c);
         fs::permissions(c, fs::perms::owner_all);
       }},
      {"moved away, a link put in its place", [&](const fs::path &c) {
         fs::rename(c, CarpetaPrueba() / "apartada");
         fs::create_directory_symlink(ajena, c);
       }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(CarpetaPrueba() / "apartada");
    const fs::path carpeta = ObtenCarpetaTemporalHabitual();
    if (fs::is_symlink(carpeta)) fs::remove(carpeta);
    ASSERT_EQ(CompruebaOtraInstancia(NOMBRE_MUTEX), EstadoOtraInstancia::NINGUNA);
    ASSERT_EQ(ObtenCarpetaTemporalPrivada(), carpeta);
    EXPECT_TRUE(CarpetaBloqueoIntacta(carpeta.string()));
    EXPECT_TRUE(CarpetaBloqueoIntacta(carpeta.string() + "/"));
    // What is written in it, by any path that names something inside.
    const fs::path dentro[] = {carpeta / "proyecto.mdb", carpeta / "PROYTMP" / "01Sotano.pln",
                               carpeta / "PROYTMP" / ".." / "PLANO.TMP", fs::path(carpeta.string() + "/"),
                               carpeta};
    // And what is not: a neighbour whose name begins as the folder's, a path that climbs out.
    const fs::path fuera[] = {fs::path(carpeta.string() + "x") / "proyecto.mdb",
                              carpeta / ".." / "otra" / "proyecto.mdb", CarpetaPrueba() / "otra" / "f"};
    for (const fs::path &r : dentro) EXPECT_TRUE(RutaEnCarpetaBloqueoIntacta(r)) << r;
    c.cambia(carpeta);
    EXPECT_FALSE(CarpetaBloqueoIntacta(carpeta.string()));
    EXPECT_TRUE(CarpetaBloqueoIntacta((CarpetaPrueba() / "otra").string())) << "no lock was taken there";
    for (const fs::path &r : dentro) EXPECT_FALSE(RutaEnCarpetaBloqueoIntacta(r)) << r;
    for (const fs::path &r : fuera) EXPECT_TRUE(RutaEnCarpetaBloqueoIntacta(r)) << r;
    if (fs::is_symlink(carpeta)) fs::remove(carpeta);
    EXPECT_EQ(CompruebaOtraInstancia(NOMBRE_MUTEX), EstadoOtraInstancia::NINGUNA);
    EXPECT_TRUE(CarpetaBloqueoIntacta(carpeta.string()));
    EXPECT_TRUE(RutaEnCarpetaBloqueoIntacta(carpeta / "proyecto.mdb"));
    EXPECT_TRUE(fs::is_regular_file(carpeta / NOMBRE_MUTEX)) << "the lock is held in the folder there now";
  }
  EXPECT_TRUE(fs::is_empty(ajena));
}
