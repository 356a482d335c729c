// One project folder and several programs: another program (a child process, another account
// when the tests run as root) that has the project open, is saving it or has saved it; the
// started program says what it finds and never reports a save that did not land. The folder's lock
// as network file systems answer it (refused, or granted to every program) and the lock file that
// keeps saves apart there: one left by a program that ended is taken over, another computer's is
// named and the user decides, a folder that cannot be locked is said before the save. A save cut
// short with its lock file empty or half made is finished with no question; an entry of the
// user's at the lock file's name never blocks a save; another account's unreadable lock file and
// a lock file's garbage time are asked about truly. Then two
// whole programs (this test program started twice more, each with its own folders) that open one
// project and save it at the same moment, round after round, with the folder's lock as this
// computer's file system gives it and granted to both.
#include "shell/proyectos_principal_prueba.h"

#include "comun/otro_programa_prueba.h"
#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/plano.h"
#include "core/plano_actual.h"
#include "core/proyecto.h"
#include "core/proyecto_compartido.h"
#include "core/proyecto_dir_trabajo.h"
#include "core/diario_guardado.h"
#include "core/tabla_cadenas.h"
#include "platform/bloqueo_carpeta.h"
#include "platform/disco_duradero.h"
#include "platform/progreso_operacion.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

std::string DescripcionGuardada(const fs::path &obra) {
  Proyecto p;
  const int r = CargaProyecto(obra / "PROY.DAT", &p);
  std::string d = r == CARGA_PROYECTO_OK ? p.descripcion : "(PROY.DAT ilegible)";
  LiberaContenidoProyecto(&p);
  return d;
}

std::string NombrePlanoGuardado(const fs::path &fichero) {
  Plano p;
  const int r = CargaPlano(&p, fichero);
  std::string n = r == CARGA_PLANO_OK ? p.nombre : "(plano ilegible)";
  LiberaContenidoPlano(&p);
  return n;
}

// " (usuario x)" for the account of the other program.
std::string DelOtro(uid_t usuario = UsuarioSinPrivilegios()) { return " (usuario " + NombreUsuario(usuario) + ")"; }

std::string TextoAbiertoPorOtro(const fs::path &obra, const std::string &quien) {
  return "El proyecto:\n\n " + obra.string() + "\n\nlo tiene abierto también otro programa" + quien +
         ".\n\nSe abre igualmente. Si los dos lo guardan, lo que guarde el último sustituirá lo que haya "
         "guardado el otro.";
}
std::string TextoGuardandoOtro(const fs::path &obra, const std::string &quien) {
  return "El proyecto:\n\n " + obra.string() + "\n\nlo está guardando otro programa" + quien +
         ".\n\nNo se ha guardado nada. Vuelva a guardarlo cuando ese programa termine.";
}
std::string TextoSustituyeOtro(const fs::path &obra, const std::string &quien) {
  return "Se ha guardado el proyecto en:\n\n " + obra.string() + "\n\nOtro programa" + quien +
         " lo había guardado después de que usted lo abriera o lo guardara por última vez: lo que guardó ese "
         "programa se ha sustituido por esta versión.";
}
std::string TextoEsperando(const std::string &quien) {
  return "Esperando a que otro programa" + quien + " termine de guardar el proyecto...";
}

class GuardadoCompartidoPrincipal : public ProyectosPrincipalPrueba {
protected:
  void SetUp() override {
    AbreCarpetaPruebaAlHijo();
    ProyectosPrincipalPrueba::SetUp();
  }
  void TearDown() override {
    PonEsperaGuardadoAjeno(nullptr);
    PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::SISTEMA);
    PonErrorFicheroBloqueoCarpeta(0);
    PonNombreEquipo("");
    PonGanchoFicheroBloqueoCarpeta(nullptr);
    PonErrorEnlaceFicheroBloqueoCarpeta(0);
    PonErrorLecturaFicheroBloqueoCarpeta(0);
    PonRelojFicheroBloqueoCarpeta(nullptr);
    PonGanchoPasosDisco(nullptr);
    ProyectosPrincipalPrueba::TearDown();
  }
  void DosProgramasGuardanElMismoProyecto(bool flockConcedido, int rondas);
  // Another program holding the folder's lock for its save.
  static std::unique_ptr<OtroPrograma> OtroGuardando(const fs::path &carpeta) {
    return std::make_unique<OtroPrograma>([carpeta] {
      static BloqueoCarpeta bloqueo;
      return bloqueo.Toma(carpeta, ModoBloqueoCarpeta::EXCLUSIVO) == EstadoBloqueoCarpeta::TOMADO;
    });
  }
};

} // namespace

// Another program has the project open: the opening says so, naming its user, and the project
// opens all the same; this program's own opening is never named; once the other ends (killed
// here) nothing is said.
TEST_F(GuardadoCompartidoPrincipal, OtroProgramaConElProyectoAbiertoSeDiceAlAbrirYSeAbreIgualmente) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});

  OtroPrograma otro([obra] { return MarcaCarpetaAbierta(obra); });
  ASSERT_TRUE(otro.Hecho());
  for (int vez = 0; vez < 2; ++vez) {
    LimpiaCajasMostradas();
    ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoAbiertoPorOtro(obra, DelOtro())});
    EXPECT_EQ(ObtenProyecto()->nombre, "Obra");
    EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);
  }
  otro.Termina(true);
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
}

// Save and Save as while another program saves into the folder: the progress form says that this
// one waits for it; when it has not finished when the wait ends, one box says that the project is
// being saved by another program and that nothing was saved, and nothing was; when it finishes,
// the save goes on and lands.
TEST_F(GuardadoCompartidoPrincipal, UnGuardadoEsperaAlDeOtroProgramaYNoDiceGuardadoLoQueNoSeGuardo) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  for (int i = 0; i < 50; ++i) EscribeFicheroPrueba(obra / ("papel " + std::to_string(i) + ".txt"), std::to_string(i));
  ObtenProyecto()->descripcion = "la mía";
  const std::vector<std::pair<std::string, std::function<bool()>>> ordenes = {
      {"Guardar", [this] { return v().GuardarProClick(); }},
      {"Guardar como", [this] {
         EligeEnCarpetas(proyectos_, "obra");
         return v().GuardarcomoProClick();
       }}};
  for (const auto &[orden, guarda] : ordenes) {
    SCOPED_TRACE(orden);
    const auto guardada = ArbolConBytes(obra);
    auto otro = OtroGuardando(obra);
    ASSERT_TRUE(otro->Hecho());
    std::vector<std::string> mostrado;
    int vueltas = 0;
    PonEsperaGuardadoAjeno([&](int vuelta) {
      mostrado = ObtenRegistroProgresoOperacion().textos;
      vueltas = vuelta + 1;
      return vuelta < 3;
    });
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    EXPECT_FALSE(guarda());
    EXPECT_EQ(vueltas, 4);
    EXPECT_EQ(mostrado, std::vector<std::string>{TextoEsperando(DelOtro())});
    ASSERT_FALSE(TextosCajas().empty());
    EXPECT_EQ(TextosCajas().back(), TextoGuardandoOtro(obra, DelOtro()));
    for (const std::string &t : TextosCajas()) EXPECT_FALSE(t.starts_with(TextoCadena(81))) << t;
    EXPECT_EQ(ArbolConBytes(obra), guardada);

    // The other save ends while this one waits: this one saves after it.
    PonEsperaGuardadoAjeno([&](int) {
      otro->Termina();
      return true;
    });
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    EXPECT_TRUE(guarda()) << ::testing::PrintToString(TextosCajas());
    EXPECT_FALSE(HuboCaja(TextoGuardandoOtro(obra, DelOtro())));
    EXPECT_EQ(DescripcionGuardada(obra), "la mía");
    for (const auto &[nombre, bytes] : guardada)
      if (nombre.starts_with("papel")) {
        EXPECT_EQ(LeeFicheroPrueba(obra / nombre), bytes) << nombre;
      }
  }
}

// An opening while another program saves the project waits for it: when it has not finished in
// time the box says why the project did not open, and the project open before stays open; when it
// finishes, the project opens whole.
TEST_F(GuardadoCompartidoPrincipal, UnaAperturaEsperaAlGuardadoDeOtroPrograma) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  auto otro = OtroGuardando(obra);
  ASSERT_TRUE(otro->Hecho());
  PonEsperaGuardadoAjeno([](int) { return false; });
  LimpiaCajasMostradas();
  EXPECT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_SIN_ABRIR);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{
                               "El proyecto:\n\n " + obra.string() + "\n\nlo está guardando otro programa" +
                               DelOtro() + " y no se ha podido abrir. Vuelva a abrirlo cuando ese programa termine."});
  EXPECT_EQ(ObtenProyecto()->carpeta, "obra");
  EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);

  PonEsperaGuardadoAjeno([&](int) {
    otro->Termina();
    return true;
  });
  LimpiaCajasMostradas();
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
  EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);
}

// Another program saved the project after this one opened it: this one's save says that it
// replaced what the other saved (naming the other's user); a save with nobody else's between
// says nothing.
TEST_F(GuardadoCompartidoPrincipal, UnGuardadoQueSustituyeElDeOtroProgramaLoDice) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
  ::chmod(obra.c_str(), 0777); // the other account may write there
  // What the other program's save leaves: a project file of its own under the name.
  OtroPrograma otro([obra] {
    const fs::path nuevo = obra / ".PROY.DAT.otro";
    std::error_code ec;
    fs::copy_file(obra / "PROY.DAT", nuevo, ec);
    return !ec && ::rename(nuevo.c_str(), (obra / "PROY.DAT").c_str()) == 0;
  });
  ASSERT_TRUE(otro.Hecho());
  otro.Termina();
  ObtenProyecto()->descripcion = "la mía";
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoSustituyeOtro(obra, DelOtro())});
  EXPECT_EQ(DescripcionGuardada(obra), "la mía");

  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  ASSERT_TRUE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
}

// A program that starts (or lists the projects) while another saves a project never takes the
// other's save under way for one cut short: the project's folder, and its old copy where the
// save has set it aside, are left to the other; once it has ended, what a cut save left is put
// back as always.
TEST_F(GuardadoCompartidoPrincipal, LaRecuperacionNoTocaElGuardadoEnCursoDeOtroPrograma) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(AbreProyecto(nullptr), ABRE_PROYECTO_OK);
  const fs::path anterior = proyectos_ / ".obra.anterior";
  struct Caso {
    const char *nombre;
    bool apartada; // the old copy set aside, no folder at the name
  } casos[] = {{"new copy in place, old copy beside it", false}, {"old copy set aside alone", true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.apartada) {
      fs::rename(obra, anterior);
    } else {
      fs::copy(obra, anterior, fs::copy_options::recursive);
      EscribeFicheroPrueba(obra / ".copia-completa", "ORBEL\n");
      EscribeFicheroPrueba(anterior / "carta.txt", "carta");
    }
    const auto antes = ArbolConBytes(proyectos_);
    {
      auto otro = OtroGuardando(c.apartada ? anterior : obra);
      ASSERT_TRUE(otro->Hecho());
      LimpiaCajasMostradas();
      EXPECT_EQ(RecuperaGuardadosInterrumpidos(proyectos_), 0);
      EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
      EXPECT_EQ(ArbolConBytes(proyectos_), antes);
    }
    LimpiaCajasMostradas();
    (void)RecuperaGuardadosInterrumpidos(proyectos_);
    EXPECT_FALSE(fs::exists(anterior));
    EXPECT_TRUE(fs::exists(obra / "PROY.DAT"));
    // The recovery's own lock file is gone with it, and never named as the user's.
    EXPECT_FALSE(fs::exists(obra / kFicheroBloqueoCarpeta));
    for (const std::string &t : TextosCajas()) EXPECT_EQ(t.find(kFicheroBloqueoCarpeta), std::string::npos) << t;
    if (!c.apartada) {
      EXPECT_EQ(LeeFicheroPrueba(obra / "carta.txt"), "carta");
    }
  }
}

namespace {

// The status time of the project file, which a link, a change of permissions or of times changes.
timespec Cambiado(const fs::path &fichero) {
  struct stat st {};
  ::stat(fichero.c_str(), &st);
  return st.st_ctim;
}
bool MismoInstante(const timespec &a, const timespec &b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A lock file as a program writes it, with the fields given.
std::string ContenidoBloqueo(const std::string &usuario, const std::string &equipo,
                             const std::string &maquina, const std::string &arranque, long long proceso,
                             unsigned long long inicio, long long tomado) {
  return "ORBEL BLOQUEO 1\nusuario=" + usuario + "\nuid=1000\nequipo=" + equipo + "\nmaquina=" + maquina +
         "\narranque=" + arranque + "\nproceso=" + std::to_string(proceso) +
         "\ninicio=" + std::to_string(inicio) + "\ntomado=" + std::to_string(tomado) + "\nFIN\n";
}
std::string PrimeraLineaDe(const char *fichero) {
  std::string l = LeeFicheroPrueba(fichero);
  return l.substr(0, l.find('\n'));
}
// When a process started, as the system says (clock ticks since the computer started).
unsigned long long InicioDe(pid_t pid) {
  const std::string linea = LeeFicheroPrueba("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream campos(linea.substr(linea.rfind(')') + 1));
  std::string campo;
  for (int n = 3; n <= 22 && campos >> campo; ++n)
    if (n == 22) return std::stoull(campo);
  return 0;
}
// A pid no process has now: a child that has ended and been reaped.
pid_t ProcesoTerminado() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

std::string TextoOtroEquipo(const fs::path &obra, const std::string &quien, const std::string &hace,
                            bool guardar) {
  const std::string comun =
      "El proyecto:\n\n " + obra.string() + "\n\nlo está guardando otro programa" + quien + " desde hace " +
      hace +
      ", o ese programa terminó sin acabar de guardarlo.\n\nSi ese programa ya no lo está "
      "guardando (se cerró o su equipo se apagó), puede ";
  return guardar
             ? comun + "guardarlo usted: su versión sustituirá la que hay en la carpeta. Si todavía lo está "
                       "guardando, los dos guardados se mezclarían y el proyecto quedaría dañado.\n\n¿Desea "
                       "guardar el proyecto ahora? Si responde No, no se guardará nada."
             : comun + "abrirlo. Si todavía lo está guardando, lo que se abra puede tener ficheros de dos "
                       "versiones distintas.\n\n¿Desea abrir el proyecto ahora?";
}
std::string TextoSinBloqueo(const fs::path &obra) {
  return "En la carpeta del proyecto:\n\n " + obra.string() +
         "\n\nno se puede impedir que otro programa lo guarde a la vez: su sistema de archivos no admite "
         "ningún "
         "bloqueo.\n\nSi otro programa lo guardara al mismo tiempo, el proyecto podría quedar dañado. "
         "Guárdelo "
         "solo si nadie más lo está usando.\n\n¿Desea guardarlo igualmente? Si responde No, no se guardará "
         "nada.";
}

} // namespace

// A backup's hard link to the project file, a change of its permissions, its access time put
// back: none is a save by another program, and the next save says nothing of one.
TEST_F(GuardadoCompartidoPrincipal, UnEnlaceUnPermisoOUnaHoraDeAccesoNoSonElGuardadoDeOtroPrograma) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const fs::path proy = obra / "PROY.DAT";
  const fs::path copias = CarpetaPrueba() / "copias";
  fs::create_directories(copias);
  int enlaces = 0;
  struct Caso {
    const char *nombre;
    std::function<bool()> hace;
  } casos[] = {
      {"a backup's hard link",
       [&] {
         return ::link(proy.c_str(), (copias / ("PROY.DAT." + std::to_string(++enlaces))).c_str()) == 0;
       }},
      {"chmod", [&] { return ::chmod(proy.c_str(), 0640) == 0 && ::chmod(proy.c_str(), 0644) == 0; }},
      {"access time put back",
       [&] {
         const timespec t[2] = {{1000000000, 0}, {0, UTIME_OMIT}};
         return ::utimensat(AT_FDCWD, proy.c_str(), t, 0) == 0;
       }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
    // Done until the file's status time shows it, whatever the clock's step.
    const timespec antes = Cambiado(proy);
    for (int vez = 0; vez < 1000000 && MismoInstante(antes, Cambiado(proy)); ++vez) ASSERT_TRUE(c.hace());
    ASSERT_FALSE(MismoInstante(antes, Cambiado(proy)));
    ObtenProyecto()->descripcion = c.nombre;
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    ASSERT_TRUE(v().GuardarProClick());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    EXPECT_EQ(DescripcionGuardada(obra), c.nombre);
  }
}

// The lock file a save makes, where the folder's lock keeps nobody out (granted to every program,
// or refused as NFS refuses it): another program of this computer holding it is waited for and
// named; one left by a program that ended (its pid free, or used again by another process, or of
// an earlier start of the computer, or this very program's, cut short) is taken over, and the save
// lands; no lock file is left after a save.
TEST_F(GuardadoCompartidoPrincipal, ElFicheroDeBloqueoDeUnProgramaQueTerminoSeReleva) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  ::chmod(obra.c_str(), 0777); // the other account may write there
  const fs::path bloqueo = obra / kFicheroBloqueoCarpeta;
  const std::string maquina = PrimeraLineaDe("/etc/machine-id");
  const std::string arranque = PrimeraLineaDe("/proc/sys/kernel/random/boot_id");
  ASSERT_FALSE(arranque.empty());
  const std::string equipo = NombreEquipo();
  const long long ahora = std::time(nullptr);
  int ronda = 0;
  for (const RespuestaFlockCarpeta flock :
       {RespuestaFlockCarpeta::CONCEDIDO, RespuestaFlockCarpeta::REHUSADO}) {
    SCOPED_TRACE(flock == RespuestaFlockCarpeta::CONCEDIDO ? "flock granted to all" : "flock refused");
    PonRespuestaFlockCarpeta(flock);

    // Another program of this computer saving: waited for, named, nothing saved.
    auto otro = OtroGuardando(obra);
    ASSERT_TRUE(otro->Hecho());
    ASSERT_TRUE(fs::exists(bloqueo));
    const auto antes = ArbolConBytes(obra);
    PonEsperaGuardadoAjeno([](int vuelta) { return vuelta < 2; });
    ObtenProyecto()->modificado = 1;
    LimpiaCajasMostradas();
    EXPECT_FALSE(v().GuardarProClick());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoGuardandoOtro(obra, DelOtro())});
    EXPECT_EQ(ArbolConBytes(obra), antes);
    // It ends, or is killed, without letting its lock file go.
    otro->Termina(flock == RespuestaFlockCarpeta::REHUSADO);
    ASSERT_TRUE(fs::exists(bloqueo));

    const pid_t terminado = ProcesoTerminado();
    struct Caso {
      const char *nombre;
      std::string contenido;
    } casos[] = {
        {"the program that ended above", LeeFicheroPrueba(bloqueo)},
        {"its pid free", ContenidoBloqueo("ana", equipo, maquina, arranque, terminado, 5, ahora)},
        {"its pid used again",
         ContenidoBloqueo("ana", equipo, maquina, arranque, ::getppid(), InicioDe(::getppid()) + 1, ahora)},
        {"an earlier start of the computer", ContenidoBloqueo("ana", equipo, maquina, "otro-arranque",
                                                              ::getppid(), InicioDe(::getppid()), ahora)},
        {"this program's own, cut short",
         ContenidoBloqueo("ana", equipo, maquina, arranque, ::getpid(), InicioDe(::getpid()), ahora)},
    };
    for (const Caso &c : casos) {
      SCOPED_TRACE(c.nombre);
      EscribeFicheroPrueba(bloqueo, c.contenido);
      const std::string descripcion = "ronda " + std::to_string(++ronda);
      ObtenProyecto()->descripcion = descripcion;
      ObtenProyecto()->modificado = 1;
      LimpiaCajasMostradas();
      EXPECT_TRUE(v().GuardarProClick());
      EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
      EXPECT_EQ(DescripcionGuardada(obra), descripcion);
      EXPECT_FALSE(fs::exists(bloqueo));
    }
  }
}

// Another computer's lock file (or one whose holder cannot be read) still there after the wait: a
// question names its user, its computer and its age; No saves nothing (and opens nothing), Yes
// takes it over and saves (or opens the project, leaving it). Another computer is played by a
// program of this one under another name.
TEST_F(GuardadoCompartidoPrincipal, ElFicheroDeBloqueoDeOtroEquipoSeNombraYElUsuarioDecide) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  ::chmod(obra.c_str(), 0777);
  const fs::path bloqueo = obra / kFicheroBloqueoCarpeta;
  int vueltas = 0;
  PonEsperaGuardadoAjeno([&](int vuelta) {
    vueltas = vuelta + 1;
    return true;
  });
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::CONCEDIDO);
  OtroPrograma otroEquipo([obra] {
    PonNombreEquipo("pc-de-ana");
    static BloqueoCarpeta b;
    return b.Toma(obra, ModoBloqueoCarpeta::EXCLUSIVO) == EstadoBloqueoCarpeta::TOMADO;
  });
  ASSERT_TRUE(otroEquipo.Hecho());
  const long long hace3h = std::time(nullptr) - 3 * 3600 - 1800;
  struct Caso {
    const char *nombre;
    std::string contenido; // empty: the other program's, as it wrote it
    std::string quien, hace;
  } casos[] = {
      {"a program of another computer, just now", "",
       " (usuario " + NombreUsuario(UsuarioSinPrivilegios()) + " en el equipo pc-de-ana)",
       "menos de un minuto"},
      {"another computer's, three hours old",
       ContenidoBloqueo("luis", "pc-de-luis", "0123456789abcdef", "arranque", 4242, 77, hace3h),
       " (usuario luis en el equipo pc-de-luis)", "3 horas"},
      {"one whose holder nobody can tell", "ORBEL BLOQUEO 1\nusuario=\nFIN\n",
       " (no se sabe de qué usuario ni de qué equipo)", "2 días"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    if (!c.contenido.empty()) {
      EscribeFicheroPrueba(bloqueo, c.contenido);
      const timespec t[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(std::time(nullptr) - 2 * 86400 - 60), 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, bloqueo.c_str(), t, 0), 0);
    }
    const std::string suyo = LeeFicheroPrueba(bloqueo);
    const auto antes = ArbolConBytes(obra);

    // The opening: No opens nothing, Yes opens the project and leaves the lock file.
    Responde({IDNO});
    LimpiaCajasMostradas();
    EXPECT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_SIN_ABRIR);
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoOtroEquipo(obra, c.quien, c.hace, false)});
    EXPECT_EQ(vueltas, 50); // waited for first, as for a save under way there
    Responde({IDYES});
    LimpiaCajasMostradas();
    ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoOtroEquipo(obra, c.quien, c.hace, false)});
    EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);
    EXPECT_EQ(LeeFicheroPrueba(bloqueo), suyo);

    // The save: No saves nothing and says nothing more.
    ObtenProyecto()->descripcion = c.nombre;
    ObtenProyecto()->modificado = 1;
    Responde({IDNO});
    LimpiaCajasMostradas();
    EXPECT_FALSE(v().GuardarProClick());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoOtroEquipo(obra, c.quien, c.hace, true)});
    EXPECT_EQ(ArbolConBytes(obra), antes);
    // Yes takes it over: the save lands and leaves no lock file.
    Responde({IDYES});
    LimpiaCajasMostradas();
    EXPECT_TRUE(v().GuardarProClick());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoOtroEquipo(obra, c.quien, c.hace, true)});
    EXPECT_EQ(DescripcionGuardada(obra), c.nombre);
    EXPECT_FALSE(fs::exists(bloqueo));
  }
}

// Abrir, No to the save question, then an opening that does not take place: No at another
// computer's lock file, or the end of the wait for another program's save. As Cancel in Abrir's
// list, the project open before (the same project, or another one in another folder) stays open
// as it was: its working folder, its changes, where it is saved; no error box, no new project. A
// Guardar then saves it where it was, and says nothing of another program's save.
TEST_F(GuardadoCompartidoPrincipal, UnaAperturaQueNoSeHaceDejaAbiertoElProyectoComoEstaba) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const fs::path otros = CarpetaPrueba() / "otros";
  fs::create_directories(otros);
  ObtenProyecto()->nombre = "Otra";
  EligeEnCarpetas(otros, "otra");
  ASSERT_TRUE(v().GuardarcomoProClick());
  const fs::path bloqueo = obra / kFicheroBloqueoCarpeta;
  std::unique_ptr<OtroPrograma> otro;
  struct Rechazo {
    const char *nombre;
    std::function<void()> prepara;
    std::vector<int> respuestas; // after the save question's No
    std::string caja;            // the start of the opening's box
  } rechazos[] = {
      {"No at another computer's lock file",
       [&] {
         EscribeFicheroPrueba(bloqueo, ContenidoBloqueo("luis", "pc-de-luis", "0123456789abcdef", "arranque", 4242,
                                                        77, std::time(nullptr)));
         PonEsperaGuardadoAjeno([](int) { return true; });
       },
       {IDNO},
       "El proyecto:\n\n " + obra.string() +
           "\n\nlo está guardando otro programa (usuario luis en el equipo pc-de-luis) desde hace "},
      {"the end of the wait for another program's save",
       [&] {
         otro = OtroGuardando(obra);
         ASSERT_TRUE(otro->Hecho());
         PonEsperaGuardadoAjeno([](int vuelta) { return vuelta < 2; });
       },
       {},
       "El proyecto:\n\n " + obra.string() + "\n\nlo está guardando otro programa" + DelOtro() +
           " y no se ha podido abrir. Vuelva a abrirlo cuando ese programa termine."},
  };
  const std::pair<fs::path, std::string> abiertos[] = {{proyectos_, "obra"}, {otros, "otra"}};
  for (const auto &[ubicacion, carpeta] : abiertos) {
    for (const Rechazo &c : rechazos) {
      SCOPED_TRACE(carpeta + ", " + c.nombre);
      PonDirUltimoProyecto(ubicacion.c_str());
      ASSERT_EQ(AbreProyecto(carpeta.c_str()), ABRE_PROYECTO_OK);
      ObtenProyecto()->descripcion = "sin guardar";
      ObtenProyecto()->modificado = 1;
      const std::string nombre = ObtenProyecto()->nombre;
      const auto trabajo = ArbolConBytes(ObtenDirTrabajo());
      c.prepara();
      const auto guardadas = ArbolConBytes(CarpetaPrueba() / "documentos");
      Responde({IDNO});
      for (const int r : c.respuestas) Responde({r});
      AlAbrir<TFormLstProys>([&](TFormLstProys &d) {
        PonGanchoDialogo([&](const DialogoMostrado &) { return RespuestaDialogo{true, obra.string(), ""}; });
        d.bitbtExplorarClick();
      });
      LimpiaCajasMostradas();
      v().AbrirProClick();
      const std::vector<std::string> cajas = TextosCajas();
      ASSERT_EQ(cajas.size(), 2u) << ::testing::PrintToString(cajas);
      EXPECT_TRUE(cajas[1].starts_with(c.caja)) << cajas[1];
      EXPECT_EQ(ObtenProyecto()->nombre, nombre);
      EXPECT_EQ(ObtenProyecto()->carpeta, carpeta);
      EXPECT_EQ(ObtenProyecto()->descripcion, "sin guardar");
      EXPECT_EQ(ObtenProyecto()->modificado, 1);
      EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);
      EXPECT_EQ(ObtenDirUltimoProyecto(), ubicacion.string());
      EXPECT_EQ(ArbolConBytes(ObtenDirTrabajo()), trabajo);
      EXPECT_EQ(ArbolConBytes(CarpetaPrueba() / "documentos"), guardadas);

      fs::remove(bloqueo);
      if (otro) otro->Termina();
      otro.reset();
      PonEsperaGuardadoAjeno(nullptr);
      LimpiaCajasMostradas();
      EXPECT_TRUE(v().GuardarProClick());
      EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
      EXPECT_EQ(DescripcionGuardada(ubicacion / carpeta), "sin guardar");
    }
  }
}

// Where no lock can be had at all (the folder's refused, the lock file not to be made), the save
// says so first and saves only when told; where the lock file can be made (NFS), nothing is said.
TEST_F(GuardadoCompartidoPrincipal, SinNingunBloqueoSeDiceAntesDeGuardar) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::REHUSADO);
  struct Caso {
    const char *nombre;
    int errorFichero;
    int respuesta; // 0: no question
  } casos[] = {
      {"lock file made", 0, 0},
      {"no lock, No", EOPNOTSUPP, IDNO},
      {"no lock, Yes", EOPNOTSUPP, IDYES},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PonErrorFicheroBloqueoCarpeta(c.errorFichero);
    const auto antes = ArbolConBytes(obra);
    ObtenProyecto()->descripcion = c.nombre;
    ObtenProyecto()->modificado = 1;
    if (c.respuesta) Responde({c.respuesta});
    LimpiaCajasMostradas();
    EXPECT_EQ(v().GuardarProClick(), c.respuesta != IDNO);
    EXPECT_EQ(TextosCajas(),
              c.respuesta ? std::vector<std::string>{TextoSinBloqueo(obra)} : std::vector<std::string>{});
    if (c.respuesta == IDNO) {
      EXPECT_EQ(ArbolConBytes(obra), antes);
    } else {
      EXPECT_EQ(DescripcionGuardada(obra), c.nombre);
    }
    EXPECT_FALSE(fs::exists(obra / kFicheroBloqueoCarpeta));
  }
}

namespace {

struct CorteGuardado {};

// A save of the open project into `obra`, described `descripcion`, cut short (a crash, a power
// cut) once it has written its journal and begun to put its files in place: the folder holds a
// mix that its journal makes whole. What the cut left of the lock file is the caller's to make.
void GuardaCortado(const fs::path &obra, const std::string &descripcion) {
  ObtenProyecto()->descripcion = descripcion;
  ObtenProyecto()->modificado = 1;
  PonGanchoPasosDisco([&](const PasoDiscoHecho &p) {
    if (p.paso == PasoDisco::RENOMBRA && p.ruta.parent_path() == obra &&
        p.ruta.filename().string().starts_with(".orbel-nuevo-"))
      throw CorteGuardado{};
  });
  bool cortado = false;
  try {
    (void)GuardaProyectoEnDir(obra.c_str());
  } catch (const CorteGuardado &) {
    cortado = true;
  }
  PonGanchoPasosDisco(nullptr);
  EXPECT_TRUE(cortado);
  EXPECT_TRUE(HayDiarios(obra));
}

// A program (a child process) that takes the folder's lock for a save and is killed at that step
// of the making of its lock file; whether it got there.
bool SaveMatadoAlHacerSuBloqueo(const fs::path &obra, PasoFicheroBloqueo paso) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    PonGanchoFicheroBloqueoCarpeta([paso](PasoFicheroBloqueo p) {
      if (p == paso) ::_exit(7);
    });
    BloqueoCarpeta b;
    (void)b.Toma(obra, ModoBloqueoCarpeta::EXCLUSIVO);
    ::_exit(0);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 7;
}

std::vector<std::string> OcultosBloqueo(const fs::path &obra) {
  std::vector<std::string> r;
  for (const fs::directory_entry &e : fs::directory_iterator(obra))
    if (e.path().filename().string().starts_with(kFicheroBloqueoCarpeta)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

} // namespace

// A save cut short (a kill, a power cut) at any instant of the making of its lock file, with its
// journal left: an earlier version's lock file that a power cut left empty, a program killed
// between making the name and writing it (where no hard link can be made), or before or after
// linking its own written file. The next start, opening and save on this computer each finish the
// journal and go on with no question; the project is whole; the save leaves nothing of the lock
// file behind.
TEST_F(GuardadoCompartidoPrincipal, UnGuardadoCortadoAlHacerSuFicheroDeBloqueoSeTerminaSinPreguntar) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  ::chmod(obra.c_str(), 0777);
  const fs::path bloqueo = obra / kFicheroBloqueoCarpeta;
  int64_t reloj = 0;
  PonRelojFicheroBloqueoCarpeta([&reloj] { return reloj; });
  PonEsperaGuardadoAjeno([&reloj](int vuelta) {
    reloj += 1000;
    return vuelta < 100;
  });
  struct Caso {
    const char *nombre;
    std::function<void()> deja; // what the cut left of the lock file
    bool arranque;              // the start finishes it (it waits for nothing: a lock file made a
                                // moment ago may be one being written)
  } casos[] = {
      {"an earlier version's, left empty by a power cut",
       [&] {
         EscribeFicheroPrueba(bloqueo, "");
         const timespec t[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(std::time(nullptr) - 60), 0}};
         ::utimensat(AT_FDCWD, bloqueo.c_str(), t, 0);
       },
       true},
      {"killed after making the name (no hard links)",
       [&] {
         PonErrorEnlaceFicheroBloqueoCarpeta(EPERM);
         EXPECT_TRUE(SaveMatadoAlHacerSuBloqueo(obra, PasoFicheroBloqueo::NOMBRE_CREADO));
         PonErrorEnlaceFicheroBloqueoCarpeta(0);
         EXPECT_EQ(fs::file_size(bloqueo), 0u);
       },
       false},
      {"killed with its own file written, not linked",
       [&] { EXPECT_TRUE(SaveMatadoAlHacerSuBloqueo(obra, PasoFicheroBloqueo::TEMPORAL_ESCRITO)); }, true},
      {"killed once linked",
       [&] { EXPECT_TRUE(SaveMatadoAlHacerSuBloqueo(obra, PasoFicheroBloqueo::ENLAZADO)); }, true},
  };
  int ronda = 0;
  for (const Caso &c : casos) {
    for (const char *siguiente : {"start", "opening", "save"}) {
      const std::string que = siguiente;
      if (que == "start" && !c.arranque) continue;
      SCOPED_TRACE(std::string(c.nombre) + ", then the " + que);
      const std::string antes = DescripcionGuardada(obra);
      const std::string cortada = "cortada " + std::to_string(++ronda);
      GuardaCortado(obra, cortada);
      c.deja();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_FALSE(OcultosBloqueo(obra).empty());
      LimpiaCajasMostradas();
      std::string esperada;
      if (que == "start") {
        (void)RecuperaGuardadosInterrumpidos(proyectos_);
        esperada = DescripcionGuardada(obra);
        EXPECT_TRUE(esperada == antes || esperada == cortada) << esperada;
        EXPECT_EQ(OcultosBloqueo(obra), std::vector<std::string>{});
      } else if (que == "opening") {
        ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
        esperada = DescripcionGuardada(obra);
        EXPECT_TRUE(esperada == antes || esperada == cortada) << esperada;
        EXPECT_EQ(ObtenProyecto()->descripcion, esperada);
        EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);
      } else {
        esperada = "guardada " + std::to_string(ronda);
        ObtenProyecto()->descripcion = esperada;
        ObtenProyecto()->modificado = 1;
        EXPECT_TRUE(v().GuardarProClick());
        EXPECT_EQ(OcultosBloqueo(obra), std::vector<std::string>{});
      }
      EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
      EXPECT_FALSE(HayDiarios(obra));
      EXPECT_EQ(DescripcionGuardada(obra), esperada);
      EXPECT_EQ(NombrePlanoGuardado(obra / "01Sotano.pln"), "Sotano");
      EXPECT_EQ(NombrePlanoGuardado(obra / "02Planta 1.pln"), "Planta 1");
      if (que != "opening") continue;
      // What the opening leaves of the lock file goes with the next save, which asks nothing and
      // says nothing: the cut save the opening finished is the version it opened, no other
      // program's save since.
      LimpiaCajasMostradas();
      ObtenProyecto()->modificado = 1;
      ASSERT_TRUE(v().GuardarProClick());
      EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
      EXPECT_EQ(OcultosBloqueo(obra), std::vector<std::string>{});
      if (HasFatalFailure()) return;
    }
  }
}

namespace {

std::string TextoEntradaAjena(const fs::path &obra) {
  return "En la carpeta del proyecto:\n\n " + obra.string() +
         "\n\nhay algo suyo con el nombre del fichero de bloqueo de Orbel que no es un fichero de bloqueo (una "
         "carpeta, un enlace…):\n\n " +
         (obra / kFicheroBloqueoCarpeta).string() +
         "\n\nOrbel no lo toca, y el proyecto se guarda igualmente. Mientras esté ahí, Orbel no puede hacer su "
         "fichero de bloqueo, que impide que el proyecto se guarde a la vez desde otro equipo. Si no lo "
         "necesita, bórrelo o cámbiele el nombre.";
}
std::string TextoSinBloqueoEntradaAjena(const fs::path &obra) {
  return "En la carpeta del proyecto:\n\n " + obra.string() +
         "\n\nno se puede impedir que otro programa lo guarde a la vez: su sistema de archivos no admite el "
         "bloqueo de la carpeta, y en el nombre del fichero de bloqueo de Orbel hay algo suyo que no es un "
         "fichero de bloqueo (una carpeta, un enlace…):\n\n " +
         (obra / kFicheroBloqueoCarpeta).string() +
         "\n\nOrbel no lo toca. Si no lo necesita, bórrelo o cámbiele el nombre.\n\nSi otro programa lo "
         "guardara al mismo tiempo, el proyecto podría quedar dañado. Guárdelo solo si nadie más lo está "
         "usando.\n\n¿Desea guardarlo igualmente? Si responde No, no se guardará nada.";
}

} // namespace

// A folder, a link or a pipe at the lock file's name (the user's, a synchronising program's): the
// save saves with the folder's lock alone and leaves the entry as it is; a box names it, once,
// and says what to do; never "another program is saving". Where the folder's lock is not had
// either, the question of a save with no lock names it; No saves nothing. The opening ignores it.
// Once it is gone the lock file is made again, and an entry that comes back is named again.
TEST_F(GuardadoCompartidoPrincipal, UnaEntradaDelUsuarioConElNombreDelFicheroDeBloqueoNoImpideGuardar) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const fs::path bloqueo = obra / kFicheroBloqueoCarpeta;
  EscribeFicheroPrueba(obra / "nota.txt", "nota");
  PonEsperaGuardadoAjeno([](int vuelta) { return vuelta < 3; });
  struct Caso {
    const char *nombre;
    std::function<bool()> crea;
    fs::file_type tipo;
    bool conFlock;
  } casos[] = {
      {"a folder", [&] { return fs::create_directory(bloqueo); }, fs::file_type::directory, true},
      {"a link", [&] { return ::symlink("nota.txt", bloqueo.c_str()) == 0; }, fs::file_type::symlink, true},
      {"a pipe", [&] { return ::mkfifo(bloqueo.c_str(), 0644) == 0; }, fs::file_type::fifo, true},
      {"a folder, no flock", [&] { return fs::create_directory(bloqueo); }, fs::file_type::directory, false},
  };
  int ronda = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    PonRespuestaFlockCarpeta(c.conFlock ? RespuestaFlockCarpeta::SISTEMA : RespuestaFlockCarpeta::REHUSADO);
    ASSERT_TRUE(c.crea());
    const auto guarda = [&](std::initializer_list<int> respuestas, bool guardado,
                            const std::vector<std::string> &cajas) {
      const auto antes = ArbolConBytes(obra);
      const std::string descripcion = "ronda " + std::to_string(++ronda);
      ObtenProyecto()->descripcion = descripcion;
      ObtenProyecto()->modificado = 1;
      Responde(respuestas);
      LimpiaCajasMostradas();
      EXPECT_EQ(v().GuardarProClick(), guardado);
      EXPECT_EQ(TextosCajas(), cajas);
      if (guardado) {
        EXPECT_EQ(DescripcionGuardada(obra), descripcion);
      } else {
        EXPECT_EQ(ArbolConBytes(obra), antes);
      }
    };
    if (c.conFlock) {
      guarda({}, true, {TextoEntradaAjena(obra)});
      guarda({}, true, {}); // said once
    } else {
      guarda({IDNO}, false, {TextoSinBloqueoEntradaAjena(obra)});
      guarda({IDYES}, true, {TextoSinBloqueoEntradaAjena(obra)});
    }
    EXPECT_EQ(fs::symlink_status(bloqueo).type(), c.tipo);
    LimpiaCajasMostradas();
    ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{});
    EXPECT_EQ(fs::symlink_status(bloqueo).type(), c.tipo);
    EXPECT_EQ(LeeFicheroPrueba(obra / "nota.txt"), "nota");
    // Removed by the user: the next save makes its lock file (a question where flock is not had),
    // says nothing of the entry, and leaves nothing.
    fs::remove(bloqueo);
    guarda({}, true, {});
    EXPECT_FALSE(fs::exists(fs::symlink_status(bloqueo)));
  }
  // An entry that comes back is named again.
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::SISTEMA);
  fs::create_directory(bloqueo);
  ObtenProyecto()->modificado = 1;
  LimpiaCajasMostradas();
  EXPECT_TRUE(v().GuardarProClick());
  EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoEntradaAjena(obra)});
  EXPECT_TRUE(fs::is_directory(bloqueo));
}

// Lock files whose holder or age cannot be told: another account's that this one may not read
// (an earlier version's made with a umask of 077) is asked about as one whose holder nobody can
// tell, with its age by its time, and Yes takes it over without reading it and saves, never
// saying that another program is saving; one whose time is garbage or out of range is asked about
// with its age unknown, never a bogus one (no overflow: the sanitizer watches).
TEST_F(GuardadoCompartidoPrincipal, UnFicheroDeBloqueoIlegibleOConHoraImposibleSePreguntaConVerdad) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  const fs::path bloqueo = obra / kFicheroBloqueoCarpeta;
  PonEsperaGuardadoAjeno([](int) { return true; });
  PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::CONCEDIDO);
  const std::string desconocido = " (no se sabe de qué usuario ni de qué equipo)";
  const std::string luis = " (usuario luis en el equipo pc-de-luis)";
  const auto deLuis = [](const std::string &tomado) {
    return "ORBEL BLOQUEO 1\nusuario=luis\nuid=1000\nequipo=pc-de-luis\nmaquina=0123\narranque=a\nproceso=4242\n"
           "inicio=77\ntomado=" +
           tomado + "\nFIN\n";
  };
  struct Caso {
    const char *nombre;
    std::string contenido;
    bool ilegible;
    std::string quien, hace;
  } casos[] = {
      {"another account's, unreadable", deLuis(std::to_string(std::time(nullptr))), true, desconocido, "3 horas"},
      {"the least time", deLuis("-9223372036854775808"), false, luis, "un tiempo que no se puede saber"},
      {"far in the past", deLuis("-862767842"), false, luis, "un tiempo que no se puede saber"},
      {"garbage", deLuis("ayer"), false, luis, "un tiempo que no se puede saber"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    EscribeFicheroPrueba(bloqueo, c.contenido);
    ::chmod(bloqueo.c_str(), 0600);
    const timespec t[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(std::time(nullptr) - 3 * 3600 - 60), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, bloqueo.c_str(), t, 0), 0);
    PonErrorLecturaFicheroBloqueoCarpeta(c.ilegible ? EACCES : 0);
    ObtenProyecto()->descripcion = c.nombre;
    if (c.ilegible) {
      const auto antes = ArbolConBytes(obra);
      ObtenProyecto()->modificado = 1;
      Responde({IDNO});
      LimpiaCajasMostradas();
      EXPECT_FALSE(v().GuardarProClick());
      EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoOtroEquipo(obra, c.quien, c.hace, true)});
      EXPECT_EQ(ArbolConBytes(obra), antes);
    }
    ObtenProyecto()->modificado = 1;
    Responde({IDYES});
    LimpiaCajasMostradas();
    EXPECT_TRUE(v().GuardarProClick());
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoOtroEquipo(obra, c.quien, c.hace, true)});
    EXPECT_EQ(DescripcionGuardada(obra), c.nombre);
    EXPECT_FALSE(fs::exists(bloqueo));
  }
}

namespace {

// The two programs of the test below talk with it through two pipes, a line at a time; a box's
// text goes on one line, its line breaks escaped.
std::string Escapa(const std::string &t) {
  std::string r;
  for (const char c : t) r += c == '\n' ? std::string("\\n") : c == '\\' ? std::string("\\\\") : std::string(1, c);
  return r;
}
std::string Desescapa(const std::string &t) {
  std::string r;
  for (size_t i = 0; i < t.size(); ++i)
    r += t[i] == '\\' && i + 1 < t.size() ? (t[++i] == 'n' ? '\n' : t[i]) : t[i];
  return r;
}

class Canal {
public:
  Canal(int leer, int escribir) : leer_(::fdopen(leer, "r")), escribir_(escribir) {}
  ~Canal() {
    if (leer_) std::fclose(leer_);
    if (escribir_ >= 0) ::close(escribir_);
  }
  Canal(const Canal &) = delete;
  Canal &operator=(const Canal &) = delete;
  bool Escribe(const std::string &linea) {
    const std::string t = linea + "\n";
    return ::write(escribir_, t.data(), t.size()) == static_cast<ssize_t>(t.size());
  }
  bool Lee(std::string &linea) {
    char *l = nullptr;
    size_t n = 0;
    const ssize_t leidos = leer_ ? ::getline(&l, &n, leer_) : -1;
    if (leidos > 0) linea.assign(l, static_cast<size_t>(leidos) - (l[leidos - 1] == '\n' ? 1 : 0));
    std::free(l);
    return leidos > 0;
  }
  // A reply: its first line's words, then its boxes.
  bool LeeRespuesta(std::vector<std::string> &palabras, std::vector<std::string> &cajas) {
    std::string linea;
    if (!Lee(linea)) return false;
    std::istringstream s(linea);
    palabras.clear();
    for (std::string p; s >> p;) palabras.push_back(p);
    if (palabras.empty()) return false;
    cajas.clear();
    const int n = std::atoi(palabras.back().c_str());
    for (int i = 0; i < n; ++i) {
      if (!Lee(linea)) return false;
      cajas.push_back(Desescapa(linea));
    }
    return true;
  }
  bool EscribeRespuesta(const std::string &palabras, const std::vector<std::string> &cajas) {
    bool ok = Escribe(palabras + " " + std::to_string(cajas.size()));
    for (const std::string &c : cajas) ok = Escribe(Escapa(c)) && ok;
    return ok;
  }

private:
  FILE *leer_;
  int escribir_;
};

constexpr const char *kVariableHijo = "ORBEL_PRUEBA_PROGRAMA_QUE_GUARDA";

// One of the two programs: this test program started again to run only the test below that plays
// a program, with its own test folder (its own working, temporary, data and runtime folders).
struct ProgramaArrancado {
  pid_t pid = -1;
  std::unique_ptr<Canal> canal;
  fs::path salida;

  ~ProgramaArrancado() {
    std::string escrito;
    if (pid > 0) Termina(escrito);
  }

  bool Arranca(char letra, bool flockConcedido, const fs::path &proyectos, const fs::path &carpeta) {
    int ida[2], vuelta[2];
    if (::pipe(ida) != 0 || ::pipe(vuelta) != 0) return false;
    fs::create_directories(carpeta);
    salida = carpeta / "salida.txt";
    std::vector<std::string> entorno;
    for (char **e = environ; *e; ++e) {
      const std::string v = *e;
      // GoogleTest's own settings of this run (its share of the tests, its order) are not the child's.
      if (v.starts_with("GTEST_") || v.starts_with("ORBEL_PRUEBAS_TMP=") || v.starts_with(kVariableHijo)) continue;
      entorno.push_back(v);
    }
    entorno.push_back("ORBEL_PRUEBAS_TMP=" + carpeta.string());
    entorno.push_back(std::string(kVariableHijo) + "=" + letra + " " + std::to_string(ida[0]) + " " +
                      std::to_string(vuelta[1]) + " " + (flockConcedido ? "1" : "0") + " " +
                      proyectos.string());
    std::vector<char *> envp;
    for (std::string &v : entorno) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string programa = fs::read_symlink("/proc/self/exe").string();
    std::string filtro = "--gtest_filter=ProgramaQueGuarda.DISABLED_AbreCambiaYGuarda";
    std::string desactivadas = "--gtest_also_run_disabled_tests";
    std::vector<char *> argv = {programa.data(), filtro.data(), desactivadas.data(), nullptr};
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&acciones, 1, 2);
    posix_spawn_file_actions_addclose(&acciones, ida[1]);
    posix_spawn_file_actions_addclose(&acciones, vuelta[0]);
    const int r = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    ::close(ida[0]);
    ::close(vuelta[1]);
    ::fcntl(ida[1], F_SETFD, FD_CLOEXEC);
    ::fcntl(vuelta[0], F_SETFD, FD_CLOEXEC);
    canal = std::make_unique<Canal>(vuelta[0], ida[1]);
    return r == 0;
  }
  // Ends it; whether it ended well (its test passed), with what it wrote when not.
  bool Termina(std::string &escrito) {
    canal.reset();
    int estado = 0;
    if (pid > 0) ::waitpid(pid, &estado, 0);
    pid = -1;
    escrito = LeeFicheroPrueba(salida);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
  }
};

} // namespace

// The program of the test below, started by it: opens the shared project when told, changes its
// description and its first plan's name to its own mark for the round, waits, saves when told,
// and tells what it did and which boxes it showed. In the patient rounds it waits for the other's
// save for as long as it lasts; in the others it does not wait at all. Not run on its own.
class ProgramaQueGuarda : public ProyectosPrincipalPrueba {};
TEST_F(ProgramaQueGuarda, DISABLED_AbreCambiaYGuarda) {
  const char *mandato = std::getenv(kVariableHijo);
  if (!mandato) GTEST_SKIP() << "started only by DosProgramasGuardanElMismoProyectoALaVez";
  std::istringstream s(mandato);
  char letra = 0;
  int leer = -1, escribir = -1;
  bool flockConcedido = false;
  std::string proyectos;
  s >> letra >> leer >> escribir >> flockConcedido;
  std::getline(s >> std::ws, proyectos);
  Canal canal(leer, escribir);
  // The folder's lock as a file system that grants it on each computer alone: both hold it.
  if (flockConcedido) PonRespuestaFlockCarpeta(RespuestaFlockCarpeta::CONCEDIDO);
  PonDirUltimoProyecto(proyectos.c_str());
  bool paciente = true, espero = false;
  PonEsperaGuardadoAjeno([&](int) {
    espero = true;
    if (paciente) ::usleep(2000);
    return paciente;
  });
  for (std::string orden; canal.Lee(orden);) {
    std::istringstream o(orden);
    std::string que;
    int ronda = 0;
    o >> que >> ronda >> paciente;
    const std::string marca = std::string(1, letra) + " " + std::to_string(ronda);
    if (que == "abre") {
      LimpiaCajasMostradas();
      const int abierto = AbreProyecto("obra");
      ASSERT_EQ(CambiaPlanoActual("01Sotano.pln"), 0);
      ObtenPlanoActual()->nombre = marca;
      ASSERT_EQ(MarcaPlanoModificado(), 0);
      ObtenProyecto()->descripcion = marca;
      ObtenProyecto()->modificado = 1;
      ASSERT_TRUE(canal.EscribeRespuesta("abierto " + std::to_string(abierto), TextosCajas()));
    } else if (que == "guarda") {
      LimpiaCajasMostradas();
      espero = false;
      const bool guardado = v().GuardarProClick();
      ASSERT_TRUE(canal.EscribeRespuesta(
          std::string("guardado ") + (guardado ? "1" : "0") + " " + (espero ? "1" : "0"), TextosCajas()));
    }
  }
}

// Two programs (each this test program started again, with folders of its own) have one project
// open from a shared projects folder: a project with plans, its database and 300 files of the
// user's. Each changes it its own way, and both save at the same moment (each waits for the word
// of the test, given to both at once), 20 rounds; in every other round neither waits for the
// other's save. After each round the project opens whole and is the version of one of the two,
// never a mix; every file of the user's is there, byte for byte, and no lock file is left; and
// each program told the truth: one that saved after the other says that it replaced the other's
// version and its version is the one on the disk; one that did not wait says that the other was
// saving and that nothing was saved; one that saved first says nothing; each opening said that
// another program has it open.
TEST_F(GuardadoCompartidoPrincipal, DosProgramasGuardanElMismoProyectoALaVez) {
  DosProgramasGuardanElMismoProyecto(false, 20);
}

// The same where the folder's lock keeps nobody out (granted to both programs, as on a file
// system that grants it on each computer alone): the lock file keeps the saves apart.
TEST_F(GuardadoCompartidoPrincipal, DosProgramasGuardanALaVezConElBloqueoDeCarpetaConcedidoALosDos) {
  DosProgramasGuardanElMismoProyecto(true, 10);
}

namespace {

void GuardadoCompartidoPrincipal::DosProgramasGuardanElMismoProyecto(bool flockConcedido, int rondas) {
  const fs::path obra = ObraConDosPlanos();
  ASSERT_FALSE(HasFailure());
  std::map<std::string, std::string> papeles;
  for (int i = 0; i < 300; ++i) {
    const std::string nombre = (i % 3 == 0 ? "Escaneos/" : "") + ("papel " + std::to_string(i) + ".txt");
    papeles[nombre] = "papel " + std::to_string(i) + std::string(static_cast<size_t>(i), 'x');
    EscribeFicheroPrueba(obra / nombre, papeles[nombre]);
  }
  // This program has the project open too: both are told so at every opening.
  ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);

  ProgramaArrancado programas[2];
  const char letras[2] = {'A', 'B'};
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(programas[i].Arranca(letras[i], flockConcedido, proyectos_,
                                     CarpetaPrueba() / (std::string("programa ") + letras[i])));
  const std::string root = DelOtro(::geteuid());

  for (int ronda = 0; ronda < rondas; ++ronda) {
    SCOPED_TRACE("round " + std::to_string(ronda));
    const bool paciente = ronda % 2 == 0;
    std::vector<std::string> palabras[2], cajas[2];
    for (ProgramaArrancado &p : programas)
      ASSERT_TRUE(p.canal->Escribe("abre " + std::to_string(ronda) + " " + (paciente ? "1" : "0")));
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(programas[i].canal->LeeRespuesta(palabras[i], cajas[i]));
      ASSERT_EQ(palabras[i][0], "abierto");
      EXPECT_EQ(palabras[i][1], "0");
      EXPECT_EQ(cajas[i], std::vector<std::string>{TextoAbiertoPorOtro(obra, root)});
    }
    // Both are open and changed: the word to save reaches both at once.
    for (ProgramaArrancado &p : programas) ASSERT_TRUE(p.canal->Escribe("guarda"));
    bool guardado[2];
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(programas[i].canal->LeeRespuesta(palabras[i], cajas[i]));
      ASSERT_EQ(palabras[i].size(), 4u);
      ASSERT_EQ(palabras[i][0], "guardado");
      guardado[i] = palabras[i][1] == "1";
    }

    // On the disk: one program's version whole.
    const std::string descripcion = DescripcionGuardada(obra);
    EXPECT_EQ(NombrePlanoGuardado(obra / "01Sotano.pln"), descripcion);
    int ultimo = -1;
    for (int i = 0; i < 2; ++i)
      if (descripcion == std::string(1, letras[i]) + " " + std::to_string(ronda)) ultimo = i;
    ASSERT_NE(ultimo, -1) << descripcion;
    const int otro = 1 - ultimo;
    // The one whose version it is saved, and said so; the other either saved first and said
    // nothing, or saved nothing and said that the other was saving.
    EXPECT_TRUE(guardado[ultimo]);
    if (guardado[otro]) {
      EXPECT_EQ(cajas[otro], std::vector<std::string>{});
      EXPECT_EQ(cajas[ultimo], std::vector<std::string>{TextoSustituyeOtro(obra, root)});
    } else {
      EXPECT_FALSE(paciente);
      ASSERT_EQ(cajas[otro].size(), 1u) << ::testing::PrintToString(cajas[otro]);
      EXPECT_TRUE(cajas[otro][0] == TextoGuardandoOtro(obra, root) || cajas[otro][0] == TextoGuardandoOtro(obra, ""))
          << cajas[otro][0];
      EXPECT_EQ(palabras[otro][2], "1"); // it found the other saving
      EXPECT_EQ(cajas[ultimo], std::vector<std::string>{});
    }

    // Every paper of the user's as it was, nothing left hidden, and the project opens whole.
    int cambiados = 0;
    for (const auto &[nombre, bytes] : papeles) cambiados += LeeFicheroPrueba(obra / nombre) != bytes;
    EXPECT_EQ(cambiados, 0);
    EXPECT_FALSE(fs::exists(proyectos_ / ".obra.anterior"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(obra / kFicheroBloqueoCarpeta)));
    EXPECT_FALSE(fs::exists(proyectos_ / ".obra.guardando"));
    LimpiaCajasMostradas();
    ASSERT_EQ(AbreProyecto("obra"), ABRE_PROYECTO_OK);
    EXPECT_EQ(TextosCajas(), std::vector<std::string>{TextoAbiertoPorOtro(obra, root)});
    EXPECT_EQ(ObtenProyecto()->descripcion, descripcion);
    EXPECT_EQ(ListaObtenNumElementos(ObtenProyecto()->planos), 2);
    if (HasFatalFailure()) break;
  }
  for (ProgramaArrancado &p : programas) {
    std::string escrito;
    EXPECT_TRUE(p.Termina(escrito)) << escrito;
  }
}

} // namespace
