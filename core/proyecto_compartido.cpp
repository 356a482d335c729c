#include "core/proyecto_compartido.h"

#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "core/tabla_cadenas.h"
#include "core/texto_nombrado.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/progreso_operacion.h"
#include "platform/ventanas.h"

namespace fs = std::filesystem;

namespace {

// What the project file of a folder was when this program last read or wrote the project there:
// every save writes a new file (a new inode, made while the old one still stands), so a file that
// is not this one was saved by another program meanwhile. Its owner is the account that saved it.
struct HuellaProyecto {
  bool hay = false;
  dev_t dispositivo = 0;
  ino_t inodo = 0;
  off_t tamanno = 0;
  timespec modificado{}, cambiado{};
  uid_t propietario = 0;
};

HuellaProyecto LeeHuella(const fs::path &carpeta) {
  struct stat st {};
  if (::stat((carpeta / "PROY.DAT").c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, st.st_uid};
}

bool MismaHuella(const HuellaProyecto &a, const HuellaProyecto &b) {
  const auto igual = [](const timespec &x, const timespec &y) { return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec; };
  return a.hay == b.hay && a.dispositivo == b.dispositivo && a.inodo == b.inodo && a.tamanno == b.tamanno &&
         igual(a.modificado, b.modificado) && igual(a.cambiado, b.cambiado);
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

// Takes the lock, waiting while another program saves into the folder, the progress form saying
// so; the last try's state.
EstadoBloqueoCarpeta TomaEsperando(BloqueoCarpeta &bloqueo, const fs::path &carpeta, ModoBloqueoCarpeta modo) {
  EstadoBloqueoCarpeta estado = bloqueo.Toma(carpeta, modo);
  if (estado != EstadoBloqueoCarpeta::OCUPADO) return estado;
  constexpr int kPasos = 50;
  MuestraProgresoOperacion(
      kPasos, FormateaC(TextoNombrado("ESPERANDO_GUARDADO_AJENO",
                                      "Esperando a que otro programa%s termine de guardar el proyecto..."),
                        TextoUsuarios(UsuariosConMarcaCarpeta(carpeta, MarcaCarpeta::GUARDANDO)).c_str()));
  const std::function<bool(int)> espera = Espera() ? Espera() : EsperaPropia;
  for (int vuelta = 0; estado == EstadoBloqueoCarpeta::OCUPADO && espera(vuelta); ++vuelta) {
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

// TomaEsperando; when another program still saves into the folder, the box `aviso` (the folder,
// then who saves) says so. Whether the caller may go on.
bool TomaOAvisa(BloqueoCarpeta &bloqueo, const fs::path &carpeta, ModoBloqueoCarpeta modo, const char *aviso) {
  if (TomaEsperando(bloqueo, carpeta, modo) != EstadoBloqueoCarpeta::OCUPADO) return true;
  Avisa(FormateaC(aviso, carpeta.c_str(),
                  TextoUsuarios(UsuariosConMarcaCarpeta(carpeta, MarcaCarpeta::GUARDANDO)).c_str()),
        MB_ICONEXCLAMATION);
  return false;
}

} // namespace

GuardadoCompartido::GuardadoCompartido(const fs::path &carpeta) : carpeta_(carpeta.lexically_normal()) {
  primero_ = EnCurso().anidados++ == 0;
  if (primero_) EnCurso() = {1, false, 0, {}};
  tomado_ = TomaOAvisa(bloqueo_, carpeta_, ModoBloqueoCarpeta::EXCLUSIVO,
                       TextoNombrado("PROYECTO_GUARDANDOSE_EN_OTRO_PROGRAMA",
                                     "El proyecto:\n\n %s\n\nlo está guardando otro programa%s.\n\nNo se ha "
                                     "guardado nada. Vuelva a guardarlo cuando ese programa termine."));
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

AperturaCompartida::AperturaCompartida(const fs::path &carpeta) : carpeta_(carpeta.lexically_normal()) {
  tomada_ = TomaOAvisa(bloqueo_, carpeta_, ModoBloqueoCarpeta::COMPARTIDO,
                       TextoNombrado("PROYECTO_GUARDANDOSE_NO_SE_ABRE",
                                     "El proyecto:\n\n %s\n\nlo está guardando otro programa%s y no se ha "
                                     "podido abrir. Vuelva a abrirlo cuando ese programa termine."));
  if (!tomada_) return;
  otros_ = UsuariosConMarcaCarpeta(carpeta_, MarcaCarpeta::ABIERTA);
  EnDisco() = {carpeta_, LeeHuella(carpeta_)};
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
    return bloqueo.Toma(carpeta, ModoBloqueoCarpeta::EXCLUSIVO) == EstadoBloqueoCarpeta::OCUPADO;
  }
  return false;
}

void PonEsperaGuardadoAjeno(std::function<bool(int vuelta)> espera) { Espera() = std::move(espera); }
