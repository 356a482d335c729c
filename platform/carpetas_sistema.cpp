#include "platform/carpetas_sistema.h"

#include "platform/mayusculas.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Entorno(const char *nombre) {
  const char *v = std::getenv(nombre);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

fs::path CarpetaCasa() {
  if (auto h = Entorno("HOME")) return *h;
  if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

// A folder of this user that no one else can enter: created 0700 when missing; an existing one
// must be a real folder (not a link) owned by the user, and is made private when it is not.
bool PreparaCarpetaPrivada(const fs::path &ruta) {
  if (::mkdir(ruta.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(ruta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  if ((st.st_mode & 077) != 0 && ::chmod(ruta.c_str(), 0700) != 0) return false;
  return true;
}

} // namespace

fs::path ObtenCarpetaDatosAplicacion() {
  if (auto v = Entorno("XDG_DATA_HOME")) return *v;
  fs::path casa = CarpetaCasa();
  if (casa.empty()) return {};
  return casa / ".local" / "share";
}

fs::path ObtenCarpetaDatosComunes() {
  if (auto v = Entorno("ORBEL_COMMON_DIR")) return *v;
  return ObtenCarpetaDatosAplicacion();
}

fs::path ObtenCarpetaDocumentos() {
  if (auto v = Entorno("XDG_DOCUMENTS_DIR")) return *v;
  fs::path casa = CarpetaCasa();
  if (casa.empty()) return {};
  return casa / "Documents";
}

fs::path ObtenCarpetaTemporalHabitual() {
  return fs::path(Entorno("TMPDIR").value_or("/tmp")) / ("orbel-" + std::to_string(::getuid()));
}

fs::path ObtenCarpetaTemporalPrivada() {
  const std::string nombre = "orbel-" + std::to_string(::getuid());
  fs::path ruta = ObtenCarpetaTemporalHabitual();
  if (PreparaCarpetaPrivada(ruta)) return ruta;
  // The shared place is taken (another user's folder, a link): the user's cache folder is private
  // and stable across runs, which the recovery of an unsaved project needs.
  fs::path cache = Entorno("XDG_CACHE_HOME")
                       .value_or(CarpetaCasa().empty() ? std::string() : (CarpetaCasa() / ".cache").string());
  if (cache.empty()) return {};
  std::error_code ec;
  fs::create_directories(cache, ec);
  ruta = cache / nombre;
  if (PreparaCarpetaPrivada(ruta)) return ruta;
  return {};
}

bool PonCarpetaEjecucionPrivada() {
  if (auto actual = Entorno("XDG_RUNTIME_DIR")) {
    struct stat st {};
    if (::lstat(actual->c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 077) == 0)
      return true;
  }
  const fs::path privada = ObtenCarpetaTemporalPrivada();
  if (privada.empty()) return false;
  return ::setenv("XDG_RUNTIME_DIR", privada.c_str(), 1) == 0;
}

std::optional<std::string> LeeVariableEntorno(std::string_view nombre) {
  if (nombre == "TEMP" || nombre == "TMP") {
    fs::path t = ObtenCarpetaTemporalPrivada();
    if (t.empty()) return std::nullopt;
    return t.string();
  }
  if (nombre == "USERPROFILE") {
    fs::path casa = CarpetaCasa();
    if (casa.empty()) return std::nullopt;
    return casa.string();
  }
  return Entorno(std::string(nombre).c_str());
}

fs::path ObtenRutaPrograma() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // The name the program was started under decides the brand, so a link named "kemro" must not be
  // resolved to the file it points at: the first word of the command line keeps it.
  std::ifstream cmd("/proc/self/cmdline", std::ios::binary);
  std::string arg0;
  std::getline(cmd, arg0, '\0');
  if (!arg0.empty()) {
    fs::path p = arg0;
    if (p.has_parent_path()) return fs::absolute(p, ec);
    if (!exe.empty()) return exe.parent_path() / p;
  }
  return exe;
}

std::string ObtenNombreFicheroEjecutable() { return ObtenRutaPrograma().filename().string(); }

fs::path ObtenCarpetaPrograma() {
  if (auto v = Entorno("ORBEL_DIR_PROGRAMA")) return *v;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return exe.parent_path();
}

fs::path ObtenCarpetaDatosPrograma() { return ObtenCarpetaPrograma() / "DATOS"; }

fs::path BuscaFicheroSinMayusculas(const fs::path &carpeta, const fs::path &nombre) {
  fs::path actual = carpeta;
  std::error_code ec;
  for (const fs::path &parte : nombre.relative_path()) {
    const std::string buscado = parte.string();
    if (buscado.empty() || buscado == ".") continue;
    if (buscado == ".." || fs::exists(actual / parte, ec)) {
      actual /= parte;
      continue;
    }
    bool hallado = false;
    for (fs::directory_iterator it(actual, ec), fin; !ec && it != fin; it.increment(ec)) {
      const std::string n = it->path().filename().string();
      if (IgualSinMayusculas(n, buscado)) {
        actual /= n;
        hallado = true;
        break;
      }
    }
    if (!hallado) return carpeta / nombre;
  }
  return actual;
}
