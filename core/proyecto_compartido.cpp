#include "core/proyecto_compartido.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/tabla_cadenas.h"
#include "core/texto_error_sistema.h"
#include "core/texto_nombrado.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/progreso_operacion.h"
#include "platform/ventanas.h"

namespace fs = std::filesystem;

// What the project file of a folder was when this program last read or wrote the project there:
// every save writes a new file (a new inode, made while the old one still stands, its time of
// modification the save's), so a file that is not this one was saved by another program
// meanwhile. Only what a save changes is compared: a hard link to the file (a backup's), a change
// of its permissions or of its access time changes its status time and its link count, never
// these. Its owner is the account that saved it.
struct HuellaProyecto {
  bool hay = false;
  dev_t dispositivo = 0;
  ino_t inodo = 0;
  off_t tamanno = 0;
  timespec modificado{}, nacido{}; // nacido: when the file was made, where the file system keeps it
  uid_t propietario = 0;
};

namespace {

HuellaProyecto LeeHuella(const fs::path &carpeta) {
  struct statx st {};
  if (::statx(AT_FDCWD, (carpeta / "PROY.DAT").c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
    return {};
  const auto instante = [](const statx_timestamp &t) {
    return timespec{static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)};
  };
  return {true,
          makedev(st.stx_dev_major, st.stx_dev_minor),
          static_cast<ino_t>(st.stx_ino),
          static_cast<off_t>(st.stx_size),
          instante(st.stx_mtime),
          (st.stx_mask & STATX_BTIME) ? instante(st.stx_btime) : timespec{},
          static_cast<uid_t>(st.stx_uid)};
}

bool MismaHuella(const HuellaProyecto &a, const HuellaProyecto &b) {
  const auto igual = [](const timespec &x, const timespec &y) { return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec; };
  return a.hay == b.hay && a.dispositivo == b.dispositivo && a.inodo == b.inodo && a.tamanno == b.tamanno &&
         igual(a.modificado, b.modificado) && igual(a.nacido, b.nacido);
}

// The project open in this program as it is on the disk, in its folder.
struct ProyectoEnDisco {
  fs::path carpeta;
  HuellaProyecto huella;
};
ProyectoEnDisco &EnDisco() {
  static ProyectoEnDisco enDisco;
  return enDisco;
}

// The save in course within this process: its folder, what it found there, and the box it leaves
// for when the lock is let go.
struct GuardadoEnCurso {
  int anidados = 0;
  bool otroGuardo = false;
  uid_t quien = 0;
  std::string aviso;
  fs::path sinBloqueo; // the folder the user chose to save without any lock
};
GuardadoEnCurso &EnCurso() {
  static GuardadoEnCurso enCurso;
  return enCurso;
}

std::function<bool(int)> &Espera() {
  static std::function<bool(int)> espera;
  return espera;
}

bool EsperaPropia(int vuelta) {
  static std::chrono::steady_clock::time_point inicio;
  const auto ahora = std::chrono::steady_clock::now();
  if (vuelta == 0) inicio = ahora;
  if (ahora - inicio >= std::chrono::minutes(2)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return true;
}

// " (usuario ana)", " (usuarios ana, luis)", or nothing when nobody is known.
std::string TextoUsuarios(const std::vector<uid_t> &usuarios) {
  if (usuarios.empty()) return {};
  std::string nombres;
  for (const uid_t u : usuarios) nombres += (nombres.empty() ? "" : ", ") + NombreUsuario(u);
  return FormateaC(usuarios.size() == 1 ? TextoNombrado("USUARIO_OTRO_PROGRAMA", " (usuario %s)")
                                        : TextoNombrado("USUARIOS_OTROS_PROGRAMAS", " (usuarios %s)"),
                   nombres.c_str());
}

void Avisa(const std::string &texto, uint32_t icono) {
  MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8), MB_OK | icono);
}

bool Pregunta(const std::string &texto) {
  return MuestraCajaMensaje(ObtenVentanaConFoco(), texto, TextoCadena(8),
                            MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

// " (usuario ana)" for a holder of this computer, " (usuario ana en el equipo pc-ana)" for another
// computer's, and the words for a holder nobody can tell.
std::string TextoTitular(const TitularBloqueoCarpeta &t) {
  if (!t.legible)
    return TextoNombrado("TITULAR_BLOQUEO_DESCONOCIDO", " (no se sabe de qué usuario ni de qué equipo)");
  if (t.esteEquipo)
    return FormateaC(TextoNombrado("USUARIO_OTRO_PROGRAMA", " (usuario %s)"), t.usuario.c_str());
  return FormateaC(TextoNombrado("USUARIO_EQUIPO_OTRO_PROGRAMA", " (usuario %s en el equipo %s)"),
                   t.usuario.c_str(), t.equipo.c_str());
}

// How long ago a lock file was made, by the clock of this computer: "3 horas"; a time that cannot
// be one is said to be unknown.
std::string TextoAntiguedad(int64_t tomado) {
  if (!HoraBloqueoValida(tomado)) return TextoNombrado("ANTIGUEDAD_DESCONOCIDA", "un tiempo que no se puede saber");
  // From 2000 on and at most a day ahead: no overflow.
  const int64_t segundos = std::max<int64_t>(0, static_cast<int64_t>(std::time(nullptr)) - tomado);
  const int minutos = static_cast<int>(segundos / 60), horas = static_cast<int>(segundos / 3600),
            dias = static_cast<int>(segundos / 86400);
  if (segundos < 60) return TextoNombrado("ANTIGUEDAD_MENOS_DE_UN_MINUTO", "menos de un minuto");
  if (minutos == 1) return TextoNombrado("ANTIGUEDAD_UN_MINUTO", "1 minuto");
  if (horas < 1) return FormateaC(TextoNombrado("ANTIGUEDAD_MINUTOS", "%d minutos"), minutos);
  if (horas == 1) return TextoNombrado("ANTIGUEDAD_UNA_HORA", "1 hora");
  if (horas < 48) return FormateaC(TextoNombrado("ANTIGUEDAD_HORAS", "%d horas"), horas);
  return FormateaC(TextoNombrado("ANTIGUEDAD_DIAS", "%d días"), dias);
}

// Who saves into the folder: the lock file's holder where the last try read one, else the users
// of the programs that mark it as being saved.
std::string QuienGuarda(const BloqueoCarpeta &bloqueo, const fs::path &carpeta) {
  if (bloqueo.Titular().legible) return TextoTitular(bloqueo.Titular());
  return TextoUsuarios(UsuariosConMarcaCarpeta(carpeta, MarcaCarpeta::GUARDANDO));
}

// How many tries another computer's lock file is waited for before the user is asked: a save
// under way there ends within them (five seconds with the program's own wait).
constexpr int kVueltasOtroEquipo = 50;

// Takes the lock, waiting while another program saves into the folder, the progress form saying
// so: a program of this computer for as long as the wait lasts, another computer's for a few
// seconds; the last try's state.
EstadoBloqueoCarpeta TomaEsperando(BloqueoCarpeta &bloqueo, const fs::path &carpeta, ModoBloqueoCarpeta modo) {
  EstadoBloqueoCarpeta estado = bloqueo.Toma(carpeta, modo);
  if (estado != EstadoBloqueoCarpeta::OCUPADO && estado != EstadoBloqueoCarpeta::OTRO_EQUIPO) return estado;
  constexpr int kPasos = 50;
  MuestraProgresoOperacion(
      kPasos, FormateaC(TextoNombrado("ESPERANDO_GUARDADO_AJENO",
                                      "Esperando a que otro programa%s termine de guardar el proyecto..."),
                        QuienGuarda(bloqueo, carpeta).c_str()));
  const std::function<bool(int)> espera = Espera() ? Espera() : EsperaPropia;
  for (int vuelta = 0; (estado == EstadoBloqueoCarpeta::OCUPADO ||
                        (estado == EstadoBloqueoCarpeta::OTRO_EQUIPO && vuelta < kVueltasOtroEquipo)) &&
                       espera(vuelta);
       ++vuelta) {
    PonPosicionProgresoOperacion((vuelta + 1) % (kPasos + 1));
    estado = bloqueo.Toma(carpeta, modo);
    // The folder gone from its path for a moment is the other save's doing (one that renames it):
    // it is still under way.
    std::error_code ec;
    if (estado == EstadoBloqueoCarpeta::NO_DISPONIBLE && !fs::exists(carpeta, ec)) estado = EstadoBloqueoCarpeta::OCUPADO;
  }
  CierraProgresoOperacion();
  return estado;
}

// The folders whose entry at the lock file's name that is no lock file has been told of in this run.
std::set<fs::path> &EntradasAjenasDichas() {
  static std::set<fs::path> dichas;
  return dichas;
}

// TomaEsperando; whether the caller may go on. When another program still saves into the folder,
// the box `aviso` (the folder, then who saves) says so. Another computer's lock file, or one
// whose holder cannot be told, still there after the wait: the question `pregunta` (the folder,
// who, how long ago) lets the user go on (the save takes it over, or says why it cannot) or not. A
// folder that cannot be locked in any way: a save asks `sinBloqueo` (the folder) first. An entry
// of the user's at the lock file's name is named: once a run where the folder's own lock is had,
// in that question where it is not.
bool TomaOAvisa(BloqueoCarpeta &bloqueo, const fs::path &carpeta, ModoBloqueoCarpeta modo, const char *aviso,
                const char *pregunta, const char *sinBloqueo) {
  EstadoBloqueoCarpeta estado = TomaEsperando(bloqueo, carpeta, modo);
  if (estado == EstadoBloqueoCarpeta::OTRO_EQUIPO) {
    if (!Pregunta(FormateaC(pregunta, carpeta.c_str(), TextoTitular(bloqueo.Titular()).c_str(),
                            TextoAntiguedad(bloqueo.Titular().tomado).c_str())))
      return false;
    estado = bloqueo.Releva(carpeta, modo);
    if (estado == EstadoBloqueoCarpeta::NO_DISPONIBLE && bloqueo.ErrorRelevo() != 0) {
      Avisa(FormateaC(TextoNombrado("BLOQUEO_NO_SE_PUEDE_SUSTITUIR",
                                    "El proyecto:\n\n %s\n\nno se ha guardado: su fichero de bloqueo:\n\n "
                                    "%s\n\nno se ha podido sustituir por el de este programa. %s\n\nSi ningún "
                                    "programa lo está guardando, bórrelo (o pida a su dueño o al administrador "
                                    "del equipo que lo borre) y vuelva a guardar el proyecto."),
                      carpeta.c_str(), (carpeta / kFicheroBloqueoCarpeta).c_str(),
                      TextoErrorSistema(std::error_code(bloqueo.ErrorRelevo(), std::generic_category())).c_str()),
            MB_ICONEXCLAMATION);
      return false;
    }
  }
  if (estado == EstadoBloqueoCarpeta::OCUPADO || estado == EstadoBloqueoCarpeta::OTRO_EQUIPO) {
    Avisa(FormateaC(aviso, carpeta.c_str(), QuienGuarda(bloqueo, carpeta).c_str()), MB_ICONEXCLAMATION);
    return false;
  }
  const fs::path &entrada = bloqueo.EntradaAjena();
  if (estado == EstadoBloqueoCarpeta::NO_DISPONIBLE && bloqueo.SinBloqueo() && sinBloqueo) {
    if (EnCurso().sinBloqueo == carpeta) return true; // asked already by the save this one is part of
    const std::string texto =
        entrada.empty()
            ? FormateaC(sinBloqueo, carpeta.c_str())
            : FormateaC(
                  TextoNombrado(
                      "GUARDAR_SIN_BLOQUEO_ENTRADA_AJENA",
                      "En la carpeta del proyecto:\n\n %s\n\nno se puede impedir que otro programa lo guarde "
                      "a la vez: su sistema de archivos no admite el bloqueo de la carpeta, y en el nombre del "
                      "fichero de bloqueo de Orbel hay algo suyo que no es un fichero de bloqueo (una carpeta, "
                      "un enlace…):\n\n %s\n\nOrbel no lo toca. Si no lo necesita, bórrelo o cámbiele el "
                      "nombre.\n\nSi otro programa lo guardara al mismo tiempo, el proyecto podría quedar "
                      "dañado. Guárdelo solo si nadie más lo está usando.\n\n¿Desea guardarlo igualmente? Si "
                      "responde No, no se guardará nada."),
                  carpeta.c_str(), entrada.c_str());
    if (!Pregunta(texto)) return false;
    EnCurso().sinBloqueo = carpeta;
    EntradasAjenasDichas().insert(carpeta);
  } else if (entrada.empty()) {
    // Gone (a lock file of this save's own is there): told again if it comes back.
    std::error_code ec;
    if (estado == EstadoBloqueoCarpeta::TOMADO && modo == ModoBloqueoCarpeta::EXCLUSIVO &&
        fs::is_regular_file(fs::symlink_status(carpeta / kFicheroBloqueoCarpeta, ec)))
      EntradasAjenasDichas().erase(carpeta);
  } else if (EntradasAjenasDichas().insert(carpeta).second) {
    Avisa(FormateaC(TextoNombrado("ENTRADA_AJENA_NOMBRE_BLOQUEO",
                                  "En la carpeta del proyecto:\n\n %s\n\nhay algo suyo con el nombre del "
                                  "fichero de bloqueo de Orbel que no es un fichero de bloqueo (una carpeta, un "
                                  "enlace…):\n\n %s\n\nOrbel no lo toca, y el proyecto se guarda igualmente. "
                                  "Mientras esté ahí, Orbel no puede hacer su fichero de bloqueo, que impide que "
                                  "el proyecto se guarde a la vez desde otro equipo. Si no lo necesita, bórrelo "
                                  "o cámbiele el nombre."),
                    carpeta.c_str(), entrada.c_str()),
          MB_ICONINFORMATION);
  }
  return true;
}

} // namespace

GuardadoCompartido::GuardadoCompartido(const fs::path &carpeta) : carpeta_(carpeta.lexically_normal()) {
  primero_ = EnCurso().anidados++ == 0;
  if (primero_) EnCurso() = {1, false, 0, {}, {}};
  tomado_ = TomaOAvisa(
      bloqueo_, carpeta_, ModoBloqueoCarpeta::EXCLUSIVO,
      TextoNombrado("PROYECTO_GUARDANDOSE_EN_OTRO_PROGRAMA",
                    "El proyecto:\n\n %s\n\nlo está guardando otro programa%s.\n\nNo se ha "
                    "guardado nada. Vuelva a guardarlo cuando ese programa termine."),
      TextoNombrado(
          "GUARDAR_SOBRE_BLOQUEO_OTRO_EQUIPO",
          "El proyecto:\n\n %s\n\nlo está guardando otro programa%s desde hace %s, o ese programa "
          "terminó sin acabar de guardarlo.\n\nSi ese programa ya no lo está guardando (se cerró o su "
          "equipo se apagó), puede guardarlo usted: su versión sustituirá la que hay en la carpeta. Si "
          "todavía lo está guardando, los dos guardados se mezclarían y el proyecto quedaría "
          "dañado.\n\n¿Desea guardar el proyecto ahora? Si responde No, no se guardará nada."),
      TextoNombrado(
          "GUARDAR_SIN_BLOQUEO",
          "En la carpeta del proyecto:\n\n %s\n\nno se puede impedir que otro programa lo guarde a "
          "la vez: su sistema de archivos no admite ningún bloqueo.\n\nSi otro programa lo guardara "
          "al mismo tiempo, el proyecto podría quedar dañado. Guárdelo solo si nadie más lo está "
          "usando.\n\n¿Desea guardarlo igualmente? Si responde No, no se guardará nada."));
  if (!tomado_) return;
  // What is on the disk now, with no other save under way: the open project's own file, or one
  // another program saved since.
  if (primero_) {
    const HuellaProyecto ahora = LeeHuella(carpeta_);
    const ProyectoEnDisco &visto = EnDisco();
    std::error_code ec;
    EnCurso().otroGuardo = visto.huella.hay && ahora.hay &&
                           (visto.carpeta == carpeta_ || fs::equivalent(visto.carpeta, carpeta_, ec)) &&
                           !MismaHuella(visto.huella, ahora);
    EnCurso().quien = ahora.propietario;
  }
}

GuardadoCompartido::~GuardadoCompartido() {
  bloqueo_.Suelta();
  if (!primero_) {
    --EnCurso().anidados;
    return;
  }
  const std::string aviso = std::move(EnCurso().aviso);
  EnCurso() = {};
  if (!aviso.empty()) Avisa(aviso, MB_ICONINFORMATION);
}

int GuardadoCompartido::Termina(int resultado) {
  if (resultado != 0 || !tomado_) return resultado;
  EnDisco() = {carpeta_, LeeHuella(carpeta_)};
  MarcaCarpetaAbierta(carpeta_);
  if (EnCurso().otroGuardo) {
    EnCurso().otroGuardo = false;
    EnCurso().aviso = FormateaC(
        TextoNombrado("GUARDADO_SUSTITUYE_OTRO_PROGRAMA",
                      "Se ha guardado el proyecto en:\n\n %s\n\nOtro programa%s lo había guardado después de "
                      "que usted lo abriera o lo guardara por última vez: lo que guardó ese programa se ha "
                      "sustituido por esta versión."),
        carpeta_.c_str(), TextoUsuarios({EnCurso().quien}).c_str());
  }
  return resultado;
}

namespace {

// The shared lock of an opening (AperturaCompartida), with its boxes; whether it was taken.
bool TomaApertura(BloqueoCarpeta &bloqueo, const fs::path &carpeta) {
  return TomaOAvisa(
      bloqueo, carpeta, ModoBloqueoCarpeta::COMPARTIDO,
      TextoNombrado("PROYECTO_GUARDANDOSE_NO_SE_ABRE",
                    "El proyecto:\n\n %s\n\nlo está guardando otro programa%s y no se ha "
                    "podido abrir. Vuelva a abrirlo cuando ese programa termine."),
      TextoNombrado(
          "ABRIR_CON_BLOQUEO_OTRO_EQUIPO",
          "El proyecto:\n\n %s\n\nlo está guardando otro programa%s desde hace %s, o ese programa "
          "terminó sin acabar de guardarlo.\n\nSi ese programa ya no lo está guardando (se cerró o su "
          "equipo se apagó), puede abrirlo. Si todavía lo está guardando, lo que se abra puede tener "
          "ficheros de dos versiones distintas.\n\n¿Desea abrir el proyecto ahora?"),
      nullptr);
}

} // namespace

AperturaCompartida::AperturaCompartida(const fs::path &carpeta) : carpeta_(carpeta.lexically_normal()) {
  tomada_ = TomaApertura(bloqueo_, carpeta_);
}

AperturaCompartida::~AperturaCompartida() = default;

void AperturaCompartida::AnotaProyectoACopiar() { copiada_ = std::make_unique<HuellaProyecto>(LeeHuella(carpeta_)); }

bool AperturaCompartida::VuelveATomar() {
  bloqueo_.Suelta();
  return tomada_ = TomaApertura(bloqueo_, carpeta_);
}

void AperturaCompartida::Abre() {
  if (!tomada_) return;
  otros_ = UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::ABIERTA);
  // The project file the copy brought, not what is there now: a save since is another program's.
  EnDisco() = {carpeta_, copiada_ ? *copiada_ : LeeHuella(carpeta_)};
  MarcaCarpetaAbierta(carpeta_);
}

void AperturaCompartida::Termina() {
  bloqueo_.Suelta();
  if (otros_.empty()) return;
  Avisa(FormateaC(TextoNombrado("PROYECTO_ABIERTO_EN_OTRO_PROGRAMA",
                                "El proyecto:\n\n %s\n\nlo tiene abierto también otro programa%s.\n\nSe abre "
                                "igualmente. Si los dos lo guardan, lo que guarde el último sustituirá lo que "
                                "haya guardado el otro."),
                  carpeta_.c_str(), TextoUsuarios(otros_).c_str()),
        MB_ICONINFORMATION);
  otros_.clear();
}

void OlvidaProyectoAbierto() {
  EnDisco() = {};
  QuitaMarcaCarpetaAbierta();
}

bool GuardaOtroPrograma(BloqueoCarpeta &bloqueo, std::initializer_list<fs::path> carpetas) {
  for (const fs::path &carpeta : carpetas) {
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec)) continue;
    // Another computer's lock file is left to the save that meets it (its user decides).
    const EstadoBloqueoCarpeta estado = bloqueo.Toma(carpeta, ModoBloqueoCarpeta::EXCLUSIVO);
    return estado == EstadoBloqueoCarpeta::OCUPADO || estado == EstadoBloqueoCarpeta::OTRO_EQUIPO;
  }
  return false;
}

void PonEsperaGuardadoAjeno(std::function<bool(int vuelta)> espera) { Espera() = std::move(espera); }
