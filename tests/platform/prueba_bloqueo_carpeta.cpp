// The locks and marks of a shared folder across processes: another program (a child process, run
// as another account when the tests run as root) holds the folder's lock or marks it, this one
// sees it; a holder that is killed blocks nobody; no file is left in the folder. The lock file
// where the folder's own lock keeps nobody out: a stale one taken over by one taker only, another
// computer's named and taken over only as it was seen. The lock file whole or absent, whatever
// instant its maker is killed at; a cut one taken over once older than writing one takes; what
// killed makings leave removed, nothing else; an entry of the user's at its name left alone;
// another account's unreadable one taken over as seen; garbage times unknown.
#include <gtest/gtest.h>

#include "comun/entorno_pruebas.h"
#include "comun/otro_programa_prueba.h"
#include "core/sin_privilegios_prueba.h"
#include "platform/bloqueo_carpeta.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class BloqueoCarpetaPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    AbreCarpetaPruebaAlHijo();
    carpeta_ = CarpetaPrueba() / "proyectos" / "Obra";
    fs::create_directories(carpeta_);
    ::chmod(carpeta_.c_str(), 0755); // a colleague may read it, not write in it
  }
  void TearDown() override {
    QuitaMarcaCarpetaAbierta();
    PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::SISTEMA);
    PonNombreEquipo("");
    PonGanchoFicheroBloqueoCarpeta(nullptr);
    PonErrorEnlaceFicheroBloqueoCarpeta(0);
    PonErrorLecturaFicheroBloqueoCarpeta(0);
    PonRelojFicheroBloqueoCarpeta(nullptr);
  }
  std::unique_ptr<OtroPrograma> OtroConBloqueo(ModoBloqueoCarpeta modo) {
    const fs::path carpeta = carpeta_;
    return std::make_unique<OtroPrograma>([carpeta, modo] {
      static BloqueoCarpeta bloqueo;
      return bloqueo.Toma(carpeta, modo) == EstadoBloqueoCarpeta::TOMADO;
    });
  }
  fs::path carpeta_;
};

} // namespace

// The folder's lock between two programs: two readers at once, never a writer beside anybody;
// the writer's account is named by its mark; when the holder ends, or is killed, the lock is free.
TEST_F(BloqueoCarpetaPrueba, ElBloqueoDeOtroProgramaExcluyeYSeSueltaAlTerminarOMorir) {
  using M = ModoBloqueoCarpeta;
  using E = EstadoBloqueoCarpeta;
  struct Caso {
    M suyo, mio;
    E esperado;
  } casos[] = {
      {M::COMPARTIDO, M::COMPARTIDO, E::TOMADO},
      {M::COMPARTIDO, M::EXCLUSIVO, E::OCUPADO},
      {M::EXCLUSIVO, M::COMPARTIDO, E::OCUPADO},
      {M::EXCLUSIVO, M::EXCLUSIVO, E::OCUPADO},
  };
  for (const Caso &c : casos) {
    for (const bool matado : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.suyo)) + "/" + std::to_string(static_cast<int>(c.mio)) +
                   (matado ? " killed" : " ended"));
      auto otro = OtroConBloqueo(c.suyo);
      ASSERT_TRUE(otro->Hecho());
      BloqueoCarpeta mio;
      EXPECT_EQ(mio.Toma(carpeta_, c.mio), c.esperado);
      EXPECT_EQ(mio.Tomado(), c.esperado == E::TOMADO);
      const std::vector<uid_t> guardando = UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::GUARDANDO);
      if (c.suyo == M::EXCLUSIVO)
        EXPECT_EQ(guardando, std::vector<uid_t>{UsuarioSinPrivilegios()});
      else
        EXPECT_TRUE(guardando.empty());
      mio.Suelta();
      otro->Termina(matado);
      EXPECT_EQ(mio.Toma(carpeta_, c.mio), E::TOMADO);
      EXPECT_TRUE(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::GUARDANDO).empty());
    }
  }
  // Nothing was made in the folder.
  EXPECT_TRUE(fs::is_empty(carpeta_));
}

// Within one program the lock is shared by every holder that asks again (a save inside a save)
// and let go with the last; another program then takes it.
TEST_F(BloqueoCarpetaPrueba, DentroDeUnProgramaElBloqueoSeComparteYSeSueltaConElUltimo) {
  auto primero = std::make_unique<BloqueoCarpeta>();
  BloqueoCarpeta segundo;
  ASSERT_EQ(primero->Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
  ASSERT_EQ(segundo.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
  // This program's own save is no other program's.
  EXPECT_TRUE(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::GUARDANDO).empty());
  primero.reset();
  EXPECT_FALSE(OtroConBloqueo(ModoBloqueoCarpeta::COMPARTIDO)->Hecho());
  segundo.Suelta();
  EXPECT_TRUE(OtroConBloqueo(ModoBloqueoCarpeta::COMPARTIDO)->Hecho());
}

// The marks "has it open": each other program's account once, this program's own left out; a
// program that ends or is killed leaves no mark. A folder that is not there gives nothing and no
// lock.
TEST_F(BloqueoCarpetaPrueba, LasMarcasDeProyectoAbiertoNombranALosOtrosYMuerenConEllos) {
  const fs::path carpeta = carpeta_;
  const auto marca = [carpeta] { return MarcaCarpetaAbierta(carpeta); };
  OtroPrograma uno(marca), otro(marca);
  ASSERT_TRUE(uno.Hecho() && otro.Hecho());
  ASSERT_TRUE(MarcaCarpetaAbierta(carpeta_));
  EXPECT_EQ(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::ABIERTA), std::vector<uid_t>{UsuarioSinPrivilegios()});
  // A mark says nothing of a save, and holds no lock: the folder can be saved meanwhile.
  EXPECT_TRUE(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::GUARDANDO).empty());
  BloqueoCarpeta guardado;
  EXPECT_EQ(guardado.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
  guardado.Suelta();
  uno.Termina();
  EXPECT_EQ(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::ABIERTA), std::vector<uid_t>{UsuarioSinPrivilegios()});
  otro.Termina(true);
  EXPECT_TRUE(UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::ABIERTA).empty());
  EXPECT_TRUE(fs::is_empty(carpeta_));

  const fs::path falta = carpeta_.parent_path() / "Falta";
  EXPECT_TRUE(UsuariosConMarcaCarpeta(falta, MarcaCarpeta::ABIERTA).empty());
  EXPECT_EQ(guardado.Toma(falta, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::NO_DISPONIBLE);
  EXPECT_FALSE(MarcaCarpetaAbierta(falta));
  EXPECT_FALSE(fs::exists(falta));
}

namespace {

std::string PrimeraLinea(const char *fichero) {
  std::ifstream f(fichero);
  std::string l;
  std::getline(f, l);
  return l;
}

// A lock file of this computer whose process has ended (a child reaped).
std::string BloqueoDeProcesoTerminado() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return "ORBEL BLOQUEO 1\nusuario=ana\nuid=1000\nequipo=" + NombreEquipo() +
         "\nmaquina=" + PrimeraLinea("/etc/machine-id") +
         "\narranque=" + PrimeraLinea("/proc/sys/kernel/random/boot_id") +
         "\nproceso=" + std::to_string(pid) + "\ninicio=1\ntomado=" + std::to_string(std::time(nullptr)) +
         "\nFIN\n";
}

void Escribe(const fs::path &fichero, const std::string &contenido) {
  std::ofstream f(fichero, std::ios::binary | std::ios::trunc);
  f << contenido;
}

} // namespace

// Several programs of this computer at once find the lock file a program that ended left, where
// the folder's lock keeps none of them out (granted to all, or refused): exactly one takes it
// over; the others find it held. Round after round, all starting at one word.
TEST_F(BloqueoCarpetaPrueba, UnFicheroDeBloqueoAbandonadoLoReleveUnoSolo) {
  ::chmod(carpeta_.c_str(), 0777);
  const fs::path fichero = carpeta_ / kFicheroBloqueoCarpeta;
  constexpr int kProgramas = 4;
  for (int ronda = 0; ronda < 6; ++ronda) {
    SCOPED_TRACE("round " + std::to_string(ronda));
    PonRespuestaFlockCarpeta(ronda % 2 ? RespuestaFlockCarpeta::REHUSADO : RespuestaFlockCarpeta::CONCEDIDO);
    Escribe(fichero, BloqueoDeProcesoTerminado());
    int salida[2], orden[2];
    ASSERT_EQ(::pipe(salida), 0);
    ASSERT_EQ(::pipe(orden), 0);
    pid_t hijos[kProgramas];
    for (pid_t &hijo : hijos) {
      hijo = ::fork();
      if (hijo == 0) {
        ::close(salida[0]);
        ::close(orden[1]);
        char c;
        if (::read(orden[0], &c, 1) != 0) ::_exit(2); // all start when the word's pipe closes
        BloqueoCarpeta b;
        const EstadoBloqueoCarpeta e = b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO);
        const char r = e == EstadoBloqueoCarpeta::TOMADO    ? 't'
                       : e == EstadoBloqueoCarpeta::OCUPADO ? 'o'
                                                            : 'x';
        if (::write(salida[1], &r, 1) != 1) ::_exit(3);
        ::close(salida[1]);
        // Held until the test has every answer: a taker that ends lets nothing go to a later one.
        char fin;
        while (::read(orden[0], &fin, 1) > 0) {}
        ::_exit(0);
      }
    }
    ::close(salida[1]);
    ::close(orden[0]);
    ::close(orden[1]); // the word
    std::string respuestas;
    char r;
    while (respuestas.size() < kProgramas && ::read(salida[0], &r, 1) == 1) respuestas += r;
    ::close(salida[0]);
    for (const pid_t hijo : hijos) ::waitpid(hijo, nullptr, 0);
    EXPECT_EQ(std::count(respuestas.begin(), respuestas.end(), 't'), 1) << respuestas;
    EXPECT_EQ(std::count(respuestas.begin(), respuestas.end(), 'o'), kProgramas - 1) << respuestas;
    std::error_code ec;
    fs::remove(fichero, ec);
  }
}

// Another computer's lock file is named, never taken over on its own: Releva takes over only the
// one the last try found (a lock file made anew meanwhile is answered as a new try answers); the
// shared lock goes past it when told; the exclusive one removes its own when let go.
TEST_F(BloqueoCarpetaPrueba, ElFicheroDeBloqueoDeOtroEquipoSoloSeRelevaComoSeVio) {
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::CONCEDIDO);
  const fs::path fichero = carpeta_ / kFicheroBloqueoCarpeta;
  const auto deOtroEquipo = [](const std::string &usuario, long long tomado) {
    return "ORBEL BLOQUEO 1\nusuario=" + usuario + "\nuid=1000\nequipo=pc-de-" + usuario +
           "\nmaquina=0123\narranque=a\nproceso=4242\ninicio=7\ntomado=" + std::to_string(tomado) + "\nFIN\n";
  };
  Escribe(fichero, deOtroEquipo("ana", 1234567890));
  BloqueoCarpeta b;
  ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
  EXPECT_TRUE(b.Titular().legible);
  EXPECT_FALSE(b.Titular().esteEquipo);
  EXPECT_EQ(b.Titular().usuario, "ana");
  EXPECT_EQ(b.Titular().equipo, "pc-de-ana");
  EXPECT_EQ(b.Titular().tomado, 1234567890);
  EXPECT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::COMPARTIDO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
  EXPECT_EQ(b.Releva(carpeta_, ModoBloqueoCarpeta::COMPARTIDO), EstadoBloqueoCarpeta::TOMADO);
  b.Suelta();
  EXPECT_EQ(PrimeraLinea(fichero.c_str()), "ORBEL BLOQUEO 1"); // left as it was

  // Seen, then replaced by another save of that computer: not taken over.
  ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
  Escribe(fichero, deOtroEquipo("luis", 1654321098));
  EXPECT_EQ(b.Releva(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
  EXPECT_EQ(b.Titular().usuario, "luis");
  // Now as seen: taken over; made this program's, and gone when let go.
  ASSERT_EQ(b.Releva(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
  std::ifstream f(fichero);
  const std::string suyo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(suyo.find("\nequipo=" + NombreEquipo() + "\n"), std::string::npos) << suyo;
  EXPECT_NE(suyo.find("\nproceso=" + std::to_string(::getpid()) + "\n"), std::string::npos) << suyo;
  b.Suelta();
  EXPECT_TRUE(fs::is_empty(carpeta_));
}

namespace {

std::string LeeTodoBloqueo(const fs::path &fichero) {
  std::ifstream f(fichero, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
std::vector<std::string> NombresEn(const fs::path &carpeta) {
  std::vector<std::string> nombres;
  for (const fs::directory_entry &e : fs::directory_iterator(carpeta)) nombres.push_back(e.path().filename().string());
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

// Puts a file's time of modification `segundos` from now (negative: in the past).
void PonEdad(const fs::path &fichero, long segundos) {
  const timespec t[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(std::time(nullptr) + segundos), 0}};
  ::utimensat(AT_FDCWD, fichero.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

// A program (a child process) that makes the folder's lock file and is killed at that step of its
// making; whether it reached it.
bool MatadoAlHacerElFichero(const fs::path &carpeta, PasoFicheroBloqueo paso) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    PonGanchoFicheroBloqueoCarpeta([paso](PasoFicheroBloqueo p) {
      if (p == paso) ::_exit(7);
    });
    BloqueoCarpeta b;
    (void)b.Toma(carpeta, ModoBloqueoCarpeta::EXCLUSIVO);
    ::_exit(0);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 7;
}

} // namespace

// The lock file a save makes is whole whenever its name shows, and readable by every account
// whatever the umask: written and flushed under a hidden name of its own, then linked; where no
// hard link can be made, made under its name and written before anybody is told it is taken.
// Nothing is left beside it, and it goes with the lock.
TEST_F(BloqueoCarpetaPrueba, ElFicheroDeBloqueoSeVeEnteroYLoLeeTodaCuenta) {
  const fs::path fichero = carpeta_ / kFicheroBloqueoCarpeta;
  struct Mascara {
    mode_t antes;
    ~Mascara() { ::umask(antes); }
  } mascara{::umask(077)};
  for (const int errorEnlace : {0, EPERM, EOPNOTSUPP}) {
    SCOPED_TRACE("link answers " + std::to_string(errorEnlace));
    PonErrorEnlaceFicheroBloqueoCarpeta(errorEnlace);
    std::vector<std::string> pasos;
    PonGanchoFicheroBloqueoCarpeta([&](PasoFicheroBloqueo paso) {
      std::vector<std::string> nombres = NombresEn(carpeta_);
      struct stat st {};
      switch (paso) {
      case PasoFicheroBloqueo::TEMPORAL_ESCRITO: {
        pasos.push_back("escrito");
        // Its maker's own name alone, whole and readable by all.
        ASSERT_EQ(nombres.size(), 1u);
        EXPECT_TRUE(nombres[0].starts_with(std::string(kFicheroBloqueoCarpeta) + "."));
        EXPECT_EQ(nombres[0].size(), std::string(kFicheroBloqueoCarpeta).size() + 17);
        ASSERT_EQ(::stat((carpeta_ / nombres[0]).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_TRUE(LeeTodoBloqueo(carpeta_ / nombres[0]).ends_with("\nFIN\n"));
        break;
      }
      case PasoFicheroBloqueo::ENLAZADO:
        pasos.push_back("enlazado");
        ASSERT_EQ(nombres.size(), 2u);
        ASSERT_EQ(::stat(fichero.c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 2u);
        EXPECT_TRUE(LeeTodoBloqueo(fichero).ends_with("\nFIN\n"));
        break;
      case PasoFicheroBloqueo::NOMBRE_CREADO:
        pasos.push_back("nombre");
        EXPECT_EQ(nombres, std::vector<std::string>{kFicheroBloqueoCarpeta}); // its own name gone first
        break;
      }
    });
    BloqueoCarpeta b;
    ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
    const std::vector<std::string> esperados =
        errorEnlace ? std::vector<std::string>{"escrito", "nombre"} : std::vector<std::string>{"escrito", "enlazado"};
    EXPECT_EQ(pasos, esperados);
    EXPECT_EQ(NombresEn(carpeta_), std::vector<std::string>{kFicheroBloqueoCarpeta});
    struct stat st {};
    ASSERT_EQ(::stat(fichero.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_nlink, 1u);
    const std::string contenido = LeeTodoBloqueo(fichero);
    EXPECT_TRUE(contenido.starts_with("ORBEL BLOQUEO 1\n") && contenido.ends_with("\nFIN\n")) << contenido;
    EXPECT_NE(contenido.find("\nproceso=" + std::to_string(::getpid()) + "\n"), std::string::npos) << contenido;
    b.Suelta();
    EXPECT_TRUE(fs::is_empty(carpeta_));
  }
}

// The maker's own hidden name removed before its link (another computer's clean-up, its clock
// ahead, on NFS, where flock on the folder is refused): the lock file is made again, never left out;
// when that computer linked its own meanwhile, it is that computer's save that is named.
TEST_F(BloqueoCarpetaPrueba, UnNombrePropioQueDesapareceAntesDelEnlaceSeVuelveAHacer) {
  const fs::path fichero = carpeta_ / kFicheroBloqueoCarpeta;
  const std::string otroEquipo = "ORBEL BLOQUEO 1\nusuario=ana\nuid=1000\nequipo=pc-de-ana\nmaquina=0123\n"
                                 "arranque=a\nproceso=4242\ninicio=7\ntomado=" +
                                 std::to_string(std::time(nullptr)) + "\nFIN\n";
  for (const RespuestaFlockCarpeta flock : {RespuestaFlockCarpeta::REHUSADO, RespuestaFlockCarpeta::CONCEDIDO}) {
    for (const bool otroLoToma : {false, true}) {
      SCOPED_TRACE(std::string(flock == RespuestaFlockCarpeta::REHUSADO ? "flock refused" : "flock granted") +
                   (otroLoToma ? ", the other computer's lock file linked" : ""));
      PonRespuestaFlockCarpeta(flock);
      int quitados = 0;
      PonGanchoFicheroBloqueoCarpeta([&](PasoFicheroBloqueo paso) {
        if (paso != PasoFicheroBloqueo::TEMPORAL_ESCRITO || quitados > 0) return;
        for (const std::string &n : NombresEn(carpeta_))
          if (n != kFicheroBloqueoCarpeta && fs::remove(carpeta_ / n)) ++quitados;
        if (otroLoToma) Escribe(fichero, otroEquipo);
      });
      BloqueoCarpeta b;
      const EstadoBloqueoCarpeta estado = b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO);
      PonGanchoFicheroBloqueoCarpeta(nullptr);
      EXPECT_EQ(quitados, 1);
      if (otroLoToma) {
        EXPECT_EQ(estado, EstadoBloqueoCarpeta::OTRO_EQUIPO);
        EXPECT_EQ(b.Titular().usuario, "ana");
        EXPECT_EQ(LeeTodoBloqueo(fichero), otroEquipo);
      } else {
        ASSERT_EQ(estado, EstadoBloqueoCarpeta::TOMADO);
        const std::string contenido = LeeTodoBloqueo(fichero);
        EXPECT_NE(contenido.find("\nproceso=" + std::to_string(::getpid()) + "\n"), std::string::npos) << contenido;
        EXPECT_EQ(NombresEn(carpeta_), std::vector<std::string>{kFicheroBloqueoCarpeta});
      }
      b.Suelta();
      std::error_code ec;
      fs::remove(fichero, ec);
      EXPECT_TRUE(fs::is_empty(carpeta_));
    }
  }
}

// A lock file empty or cut short (its maker killed between making the name and writing it, an
// earlier version's, one a power cut emptied) is being written while younger than writing one
// takes, and a cut save's after that, taken over with no question, by the save and by the
// opening: its age by its time against this computer's clock, or, where that tells nothing (a
// time ahead of this clock, as another computer's may be), by this program's own watch of that
// very file.
TEST_F(BloqueoCarpetaPrueba, UnFicheroDeBloqueoCortadoEsDeUnGuardadoCortadoPasadoElTiempoDeEscribirlo) {
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::CONCEDIDO);
  const fs::path fichero = carpeta_ / kFicheroBloqueoCarpeta;
  int64_t reloj = 1000000;
  PonRelojFicheroBloqueoCarpeta([&reloj] { return reloj; });
  struct Caso {
    const char *nombre;
    std::string contenido; // empty with `matado`: the one the killed program left
    bool matado;           // made by a program killed once it had made the name (no hard links)
    long edad;             // seconds since its time (negative: ahead of this clock)
    bool vigilado;         // taken only once watched for the time of writing one
  } casos[] = {
      {"killed after making the name", "", true, -60, true},
      {"empty, a minute old (power cut, earlier version)", "", false, 60, false},
      {"cut short, a minute old", "ORBEL BLOQUEO 1\nusuario=ana\nuid=10", false, 60, false},
      {"a header cut short, a day old", "ORBEL BLO", false, 86400, false},
      {"empty, its time a minute ahead", "", false, -60, true},
      {"empty, its time an hour ahead", "", false, -3600, true},
  };
  int vez = 0;
  for (const ModoBloqueoCarpeta modo : {ModoBloqueoCarpeta::EXCLUSIVO, ModoBloqueoCarpeta::COMPARTIDO}) {
    for (const Caso &c : casos) {
      SCOPED_TRACE(std::string(c.nombre) + (modo == ModoBloqueoCarpeta::EXCLUSIVO ? ", save" : ", opening"));
      if (c.matado) {
        PonErrorEnlaceFicheroBloqueoCarpeta(EPERM);
        ASSERT_TRUE(MatadoAlHacerElFichero(carpeta_, PasoFicheroBloqueo::NOMBRE_CREADO));
        PonErrorEnlaceFicheroBloqueoCarpeta(0);
        ASSERT_EQ(NombresEn(carpeta_), std::vector<std::string>{kFicheroBloqueoCarpeta});
        ASSERT_EQ(fs::file_size(fichero), 0u);
      } else {
        Escribe(fichero, c.contenido);
      }
      PonEdad(fichero, -c.edad + ++vez); // a time of its own: another file at the inode is another
      BloqueoCarpeta b;
      if (c.vigilado) {
        EXPECT_EQ(b.Toma(carpeta_, modo), EstadoBloqueoCarpeta::OCUPADO);
        reloj += 9999;
        EXPECT_EQ(b.Toma(carpeta_, modo), EstadoBloqueoCarpeta::OCUPADO);
        reloj += 1;
      }
      ASSERT_EQ(b.Toma(carpeta_, modo), EstadoBloqueoCarpeta::TOMADO);
      if (modo == ModoBloqueoCarpeta::EXCLUSIVO) {
        EXPECT_NE(LeeTodoBloqueo(fichero).find("\nproceso=" + std::to_string(::getpid()) + "\n"), std::string::npos);
      } else {
        EXPECT_FALSE(fs::exists(fichero));
      }
      b.Suelta();
      EXPECT_TRUE(fs::is_empty(carpeta_));
      // A cut one that changes while watched is watched afresh.
      if (c.vigilado && modo == ModoBloqueoCarpeta::EXCLUSIVO) {
        Escribe(fichero, "ORBEL");
        PonEdad(fichero, 60);
        EXPECT_EQ(b.Toma(carpeta_, modo), EstadoBloqueoCarpeta::OCUPADO);
        reloj += 6000;
        Escribe(fichero, "ORBEL BLOQ");
        PonEdad(fichero, 60);
        EXPECT_EQ(b.Toma(carpeta_, modo), EstadoBloqueoCarpeta::OCUPADO);
        reloj += 6000;
        EXPECT_EQ(b.Toma(carpeta_, modo), EstadoBloqueoCarpeta::OCUPADO);
        reloj += 4000;
        EXPECT_EQ(b.Toma(carpeta_, modo), EstadoBloqueoCarpeta::TOMADO);
        b.Suelta();
        EXPECT_TRUE(fs::is_empty(carpeta_));
      }
    }
  }
}

// What a program killed while it made its lock file leaves under its own hidden name, and such
// names of others: the exclusive lock removes those of a program of this computer that has ended
// and those empty or cut short for longer than writing one takes; never another computer's, a live
// program's, one being written, nor anything of the user's. The shared lock removes nothing.
TEST_F(BloqueoCarpetaPrueba, LoQueDejaUnFicheroDeBloqueoCortadoSeBorraYNadaMas) {
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::CONCEDIDO);
  PonRelojFicheroBloqueoCarpeta([] { return int64_t{0}; });
  // A program killed once its own name was written, and one killed once it was linked: the lock
  // file of a program that ended, and its own name beside it.
  ASSERT_TRUE(MatadoAlHacerElFichero(carpeta_, PasoFicheroBloqueo::TEMPORAL_ESCRITO));
  ASSERT_FALSE(fs::exists(carpeta_ / kFicheroBloqueoCarpeta));
  ASSERT_TRUE(MatadoAlHacerElFichero(carpeta_, PasoFicheroBloqueo::ENLAZADO));
  ASSERT_TRUE(fs::exists(carpeta_ / kFicheroBloqueoCarpeta));
  std::vector<std::string> matados = NombresEn(carpeta_);
  ASSERT_EQ(matados.size(), 3u);
  matados.erase(std::find(matados.begin(), matados.end(), kFicheroBloqueoCarpeta));

  const std::string k = kFicheroBloqueoCarpeta;
  const std::string vivo = "ORBEL BLOQUEO 1\nusuario=ana\nuid=1000\nequipo=" + NombreEquipo() +
                           "\nmaquina=" + PrimeraLinea("/etc/machine-id") +
                           "\narranque=" + PrimeraLinea("/proc/sys/kernel/random/boot_id") +
                           "\nproceso=" + std::to_string(::getpid()) + "\ninicio=0\ntomado=" +
                           std::to_string(std::time(nullptr)) + "\nFIN\n";
  struct Caso {
    std::string nombre, contenido;
    long edad;
    bool borrado;
  } casos[] = {
      {k + ".00000000000000a1", BloqueoDeProcesoTerminado(), 0, true},
      {k + ".00000000000000a2", "", 60, true},
      {k + ".00000000000000a3", "ORBEL BLOQUEO 1\nusuario=", 60, true},
      {k + ".00000000000000a4", "ORBEL BLOQUEO 1\nusu", -60, false}, // its time ahead: not known to be old
      {k + ".00000000000000a5", "", -3600, false},
      {k + ".00000000000000a6", vivo, 60, false},   // a live program's
      {k + ".00000000000000a7",
       "ORBEL BLOQUEO 1\nusuario=luis\nuid=1000\nequipo=pc-de-luis\nmaquina=01\narranque=a\nproceso=4242\n"
       "inicio=7\ntomado=1234567\nFIN\n",
       60, false},                                        // another computer's
      {k + ".00000000000000a8", "mis notas", 60, false}, // the user's
      {k + ".00000000000000A9", "", 60, false},          // not a name of ours
      {k + ".00000000000000b", "", 60, false},
      {k + ".00000000000000b1.txt", "", 60, false},
      {k + "-00000000000000b2", "", 60, false},
  };
  for (const Caso &c : casos) {
    Escribe(carpeta_ / c.nombre, c.contenido);
    PonEdad(carpeta_ / c.nombre, -c.edad);
  }
  fs::create_directory(carpeta_ / (k + ".00000000000000c1")); // a folder of the user's
  const std::vector<std::string> antes = NombresEn(carpeta_);
  BloqueoCarpeta b;
  ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::COMPARTIDO), EstadoBloqueoCarpeta::TOMADO);
  b.Suelta();
  std::vector<std::string> esperados = antes;
  esperados.erase(std::find(esperados.begin(), esperados.end(), k)); // the ended program's lock file
  EXPECT_EQ(NombresEn(carpeta_), esperados);

  ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::TOMADO);
  b.Suelta();
  for (const Caso &c : casos)
    if (c.borrado) esperados.erase(std::find(esperados.begin(), esperados.end(), c.nombre));
  for (const std::string &m : matados) esperados.erase(std::find(esperados.begin(), esperados.end(), m));
  EXPECT_EQ(NombresEn(carpeta_), esperados);
  for (const Caso &c : casos)
    if (!c.borrado) {
      EXPECT_EQ(LeeTodoBloqueo(carpeta_ / c.nombre), c.contenido) << c.nombre;
    }
}

// An entry at the lock file's name that is no regular file (a folder, a link, a pipe: the
// user's) is never removed nor taken for another program's save: the save has the folder's lock
// alone (TOMADO where flock is had, NO_DISPONIBLE with no lock at all where it is not) and names
// the entry; the opening goes past it.
TEST_F(BloqueoCarpetaPrueba, UnaEntradaDelUsuarioConElNombreDelFicheroDeBloqueoNoEsUnGuardado) {
  const fs::path fichero = carpeta_ / kFicheroBloqueoCarpeta;
  Escribe(carpeta_ / "nota.txt", "nota");
  struct Caso {
    const char *nombre;
    std::function<bool()> crea;
    fs::file_type tipo;
  } casos[] = {
      {"a folder", [&] { return fs::create_directory(fichero); }, fs::file_type::directory},
      {"a link to a file", [&] { return ::symlink("nota.txt", fichero.c_str()) == 0; }, fs::file_type::symlink},
      {"a dangling link", [&] { return ::symlink("no-hay", fichero.c_str()) == 0; }, fs::file_type::symlink},
      {"a pipe", [&] { return ::mkfifo(fichero.c_str(), 0644) == 0; }, fs::file_type::fifo},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(c.crea());
    for (const RespuestaFlockCarpeta flock : {RespuestaFlockCarpeta::SISTEMA, RespuestaFlockCarpeta::REHUSADO}) {
      PonRespuestaFlockCarpeta(flock);
      const bool conFlock = flock == RespuestaFlockCarpeta::SISTEMA;
      BloqueoCarpeta b;
      EXPECT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO),
                conFlock ? EstadoBloqueoCarpeta::TOMADO : EstadoBloqueoCarpeta::NO_DISPONIBLE);
      EXPECT_EQ(b.EntradaAjena(), fichero);
      if (conFlock) {
        // The folder's lock keeps the others out all the same.
        EXPECT_FALSE(OtroConBloqueo(ModoBloqueoCarpeta::COMPARTIDO)->Hecho());
      } else {
        EXPECT_TRUE(b.SinBloqueo());
      }
      b.Suelta();
      EXPECT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::COMPARTIDO), EstadoBloqueoCarpeta::TOMADO);
      EXPECT_TRUE(b.EntradaAjena().empty());
      b.Suelta();
      EXPECT_EQ(fs::symlink_status(fichero).type(), c.tipo);
      EXPECT_EQ(NombresEn(carpeta_), (std::vector<std::string>{kFicheroBloqueoCarpeta, "nota.txt"}));
    }
    PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::SISTEMA);
    fs::remove(fichero);
  }
  EXPECT_EQ(LeeTodoBloqueo(carpeta_ / "nota.txt"), "nota");
}

// Another account's lock file that this one may not read (mode 0000: no account but the
// administrator reads it): asked about as one whose holder nobody can tell, with its age by its
// time; taken over as it was seen (by its identity: the same file, unchanged), never once it has
// changed. Where the folder lets only its owner remove it (sticky), the take-over says why not.
TEST_F(BloqueoCarpetaPrueba, UnFicheroDeBloqueoIlegibleSeRelevaComoSeVio) {
  ::chmod(carpeta_.c_str(), 0777);
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::CONCEDIDO);
  const fs::path fichero = carpeta_ / kFicheroBloqueoCarpeta;
  const auto ilegible = [&](const std::string &contenido) {
    Escribe(fichero, contenido);
    ::chmod(fichero.c_str(), 0);
    PonEdad(fichero, -3 * 3600);
  };
  ilegible(BloqueoDeProcesoTerminado());
  const fs::path carpeta = carpeta_;
  const int64_t hace3h = static_cast<int64_t>(std::time(nullptr)) - 3 * 3600;
  // Seen, then replaced by another of the same size: not taken over; as seen: taken over.
  OtroPrograma otro([carpeta, hace3h] {
    static BloqueoCarpeta b;
    if (b.Toma(carpeta, ModoBloqueoCarpeta::EXCLUSIVO) != EstadoBloqueoCarpeta::OTRO_EQUIPO ||
        b.Titular().legible || b.Titular().tomado < hace3h - 5 || b.Titular().tomado > hace3h + 5)
      return false;
    return b.Releva(carpeta, ModoBloqueoCarpeta::EXCLUSIVO) == EstadoBloqueoCarpeta::TOMADO;
  });
  ASSERT_TRUE(otro.Hecho());
  const std::string suyo = LeeTodoBloqueo(fichero);
  EXPECT_NE(suyo.find("\nuid=" + std::to_string(UsuarioSinPrivilegios()) + "\n"), std::string::npos) << suyo;
  otro.Termina();
  EXPECT_EQ(NombresEn(carpeta_), std::vector<std::string>{kFicheroBloqueoCarpeta});

  fs::remove(fichero);
  ilegible(BloqueoDeProcesoTerminado());
  OtroPrograma cambiado([carpeta, fichero] {
    static BloqueoCarpeta b;
    if (b.Toma(carpeta, ModoBloqueoCarpeta::EXCLUSIVO) != EstadoBloqueoCarpeta::OTRO_EQUIPO) return false;
    // Replaced by another meanwhile: asked about again.
    const std::string nuevo = fichero.string() + ".nuevo";
    Escribe(nuevo, BloqueoDeProcesoTerminado());
    ::chmod(nuevo.c_str(), 0);
    if (::rename(nuevo.c_str(), fichero.c_str()) != 0) return false;
    return b.Releva(carpeta, ModoBloqueoCarpeta::EXCLUSIVO) == EstadoBloqueoCarpeta::OTRO_EQUIPO &&
           b.ErrorRelevo() == 0;
  });
  EXPECT_TRUE(cambiado.Hecho());
  cambiado.Termina();
  EXPECT_TRUE(fs::exists(fichero));

  if (::geteuid() != 0) GTEST_SKIP() << "a lock file only its owner may remove needs another account than the tests'";
  ::chmod(carpeta_.c_str(), 01777);
  fs::remove(fichero);
  ilegible(BloqueoDeProcesoTerminado()); // the administrator's
  OtroPrograma sinPermiso([carpeta] {
    static BloqueoCarpeta b;
    return b.Toma(carpeta, ModoBloqueoCarpeta::EXCLUSIVO) == EstadoBloqueoCarpeta::OTRO_EQUIPO &&
           b.Releva(carpeta, ModoBloqueoCarpeta::EXCLUSIVO) == EstadoBloqueoCarpeta::NO_DISPONIBLE &&
           b.ErrorRelevo() == EPERM;
  });
  EXPECT_TRUE(sinPermiso.Hecho());
  sinPermiso.Termina();
  EXPECT_TRUE(fs::exists(fichero));
}

// Times a lock file holds that cannot be one (garbage, out of range, far in the past or the
// future) are unknown (0), never a bogus age; a sound one is kept. The file's own time stands in
// where the file says none.
TEST_F(BloqueoCarpetaPrueba, UnaHoraImposibleEnElFicheroDeBloqueoEsDesconocida) {
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::CONCEDIDO);
  const fs::path fichero = carpeta_ / kFicheroBloqueoCarpeta;
  const int64_t ahora = std::time(nullptr);
  const std::string hace3h = std::to_string(ahora - 3 * 3600);
  struct Caso {
    std::string tomado;
    int64_t esperado; // -1: the file's own time
  } casos[] = {
      {"-9223372036854775808", 0},
      {"9223372036854775807", 0},
      {"99999999999999999999999", 0},
      {"-862767842000000", 0},
      {"abc", 0},
      {"12abc", 0},
      {" 1700000000", 0},
      {"0", 0},
      {"946684799", 0},                              // 1999
      {std::to_string(ahora + 2 * 86400), 0},         // two days ahead
      {"946684800", 946684800},
      {hace3h, ahora - 3 * 3600},
      {"", -1},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE("tomado=" + c.tomado);
    Escribe(fichero, "ORBEL BLOQUEO 1\nusuario=luis\nuid=1000\nequipo=pc-de-luis\nmaquina=01\narranque=a\n"
                     "proceso=4242\ninicio=7\ntomado=" +
                         c.tomado + "\nFIN\n");
    PonEdad(fichero, -60);
    BloqueoCarpeta b;
    ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
    EXPECT_TRUE(b.Titular().legible);
    if (c.esperado >= 0) {
      EXPECT_EQ(b.Titular().tomado, c.esperado);
    } else {
      EXPECT_NEAR(static_cast<double>(b.Titular().tomado), static_cast<double>(ahora - 60), 5);
    }
    EXPECT_EQ(HoraBloqueoValida(b.Titular().tomado), b.Titular().tomado != 0);
  }
  // The file's own time, when it is no time either.
  Escribe(fichero, "");
  const timespec t[2] = {{0, UTIME_OMIT}, {0, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, fichero.c_str(), t, 0), 0);
  PonErrorLecturaFicheroBloqueoCarpeta(EACCES);
  BloqueoCarpeta b;
  ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
  EXPECT_EQ(b.Titular().tomado, 0);
}
