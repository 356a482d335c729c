// The locks and marks of a shared folder across processes: another program (a child process, run
// as another account when the tests run as root) holds the folder's lock or marks it, this one
// sees it; a holder that is killed blocks nobody; no file is left in the folder. The lock file
// where the folder's own lock keeps nobody out: a stale one taken over by one taker only, another
// computer's named and taken over only as it was seen.
#include <gtest/gtest.h>

#include "comun/entorno_pruebas.h"
#include "comun/otro_programa_prueba.h"
#include "core/sin_privilegios_prueba.h"
#include "platform/bloqueo_carpeta.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
  Escribe(fichero, deOtroEquipo("ana", 1234567));
  BloqueoCarpeta b;
  ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
  EXPECT_TRUE(b.Titular().legible);
  EXPECT_FALSE(b.Titular().esteEquipo);
  EXPECT_EQ(b.Titular().usuario, "ana");
  EXPECT_EQ(b.Titular().equipo, "pc-de-ana");
  EXPECT_EQ(b.Titular().tomado, 1234567);
  EXPECT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::COMPARTIDO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
  EXPECT_EQ(b.Releva(carpeta_, ModoBloqueoCarpeta::COMPARTIDO), EstadoBloqueoCarpeta::TOMADO);
  b.Suelta();
  EXPECT_EQ(PrimeraLinea(fichero.c_str()), "ORBEL BLOQUEO 1"); // left as it was

  // Seen, then replaced by another save of that computer: not taken over.
  ASSERT_EQ(b.Toma(carpeta_, ModoBloqueoCarpeta::EXCLUSIVO), EstadoBloqueoCarpeta::OTRO_EQUIPO);
  Escribe(fichero, deOtroEquipo("luis", 7654321));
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
