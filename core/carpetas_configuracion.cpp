/*
 * Settles where the per-user and common settings live, and which of two brands applies, from the
 * program file name and the system's data folders. The name comes first, since it picks the folder
 * pair under each base. Folders are computed on first need and kept in shared strings until
 * released, and the getters return pointers into those strings.
 */
#include "core/carpetas_configuracion.h"

#include "core/utilidades_ficheros.h"
#include "platform/carpetas_sistema.h"
#include "platform/fichero_seguro.h"
#include "platform/mayusculas.h"
#include "platform/perfil_privado.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Unset means not asked for yet, which differs from a name that is empty.
std::optional<std::string> g_nombre_programa;
std::string g_carpeta_usuario;
std::string g_fichero_ini_usuario;
std::string g_carpeta_compartida;
std::string g_fichero_catalogos;

const std::string &NombrePrograma() {
  if (!g_nombre_programa) g_nombre_programa = ObtenNombreFicheroEjecutable();
  return *g_nombre_programa;
}

// The maker's folder pair under a base folder; when the machine gives no base folder, the
// variable windir stands for it (the system's rule), and failing that the home folder.
fs::path CarpetaMarca(fs::path base) {
  if (base.empty())
    base = LeeVariableEntorno("windir").value_or(LeeVariableEntorno("USERPROFILE").value_or(""));
  return EsConfiguracionKemro() ? base / "Kemro" / "Kemro" : base / "Travenio" / "Orbel";
}

// No process of that number runs (this one's own number counts as gone: nothing of its own is
// being written when the leftovers are removed).
bool ProcesoTerminado(long proceso) {
  if (proceso <= 0 || proceso == static_cast<long>(::getpid())) return true;
  // Signal 0 sends nothing and only probes. ESRCH alone proves the process is gone: one owned by
  // another user gives EPERM and counts as running.
  return ::kill(static_cast<pid_t>(proceso), 0) != 0 && errno == ESRCH;
}
} // namespace

bool EsNombreProgramaKemro(std::string_view nombre) {
  return IgualSinMayusculas(nombre, "kemro") || IgualSinMayusculas(nombre, "kemro.exe");
}

bool EsConfiguracionKemro() { return EsNombreProgramaKemro(NombrePrograma()); }

const char *ObtenNombreFicheroPrograma() { return NombrePrograma().c_str(); }

// Folders already computed keep the brand they were built with, while the INI file name follows
// the new name at its next request.
void PonNombreFicheroPrograma(const char *nombre) {
  if (nombre)
    g_nombre_programa = nombre;
  else
    g_nombre_programa.reset();
}

// Pointers handed out earlier by the getters must not be used after this.
void LiberaCarpetasConfiguracion() {
  g_nombre_programa.reset();
  g_carpeta_usuario.clear();
  g_fichero_ini_usuario.clear();
  g_carpeta_compartida.clear();
  g_fichero_catalogos.clear();
}

int CreaCarpetaUsuario() {
  NombrePrograma();
  const fs::path carpeta = CarpetaMarca(ObtenCarpetaDatosAplicacion());
  g_carpeta_usuario = carpeta.string();
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  // Judged by the folder being there, because create_directories also returns false when it
  // already existed.
  return fs::is_directory(carpeta, ec) ? CARPETA_USUARIO_OK : CARPETA_USUARIO_NO_SE_CREA;
}

const char *ObtenCarpetaUsuario() {
  if (g_carpeta_usuario.empty()) g_carpeta_usuario = CarpetaMarca(ObtenCarpetaDatosAplicacion()).string();
  return g_carpeta_usuario.c_str();
}

int BorraRestosEscrituraCarpetaUsuario() {
  std::error_code ec;
  int borrados = 0;
  for (fs::directory_iterator i(ObtenCarpetaUsuario(), ec), fin; !ec && i != fin; i.increment(ec)) {
    // is_regular_file follows links, so the second test is what leaves a link to a file alone.
    if (!i->is_regular_file(ec) || i->is_symlink(ec)) continue;
    const std::string nombre = i->path().filename().string();
    long proceso = 0;
    const bool resto = EsTemporalJunto(nombre) ||
                       ((EsTemporalPerfil(nombre, &proceso) || EsTemporalCopia(nombre, &proceso)) &&
                        ProcesoTerminado(proceso));
    std::error_code ec_borrado;
    // A file that cannot be removed is not counted, and the pass goes on.
    if (resto && fs::remove(i->path(), ec_borrado)) ++borrados;
  }
  return borrados;
}

const char *ObtenFicheroIniUsuario() {
  g_fichero_ini_usuario =
      (fs::path(ObtenCarpetaUsuario()) / (EsConfiguracionKemro() ? "Kemro.ini" : "Orbel.ini")).string();
  return g_fichero_ini_usuario.c_str();
}

void CalculaCarpetaCompartida() { g_carpeta_compartida = CarpetaMarca(ObtenCarpetaDatosComunes()).string(); }

const char *ObtenCarpetaCompartida() {
  if (g_carpeta_compartida.empty()) CalculaCarpetaCompartida();
  return g_carpeta_compartida.c_str();
}

const char *ObtenFicheroCatalogosIni() {
  g_fichero_catalogos = (fs::path(ObtenCarpetaCompartida()) / "Catalogos.ini").string();
  return g_fichero_catalogos.c_str();
}
