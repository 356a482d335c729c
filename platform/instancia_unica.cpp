#include "platform/instancia_unica.h"

#include "platform/carpetas_sistema.h"

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock this process holds: the lock file's descriptor and the folder's own, both kept open for
// the run (the folder's so that it can be told apart from anything later found at its path).
struct BloqueoTomado {
  int fichero = -1;
  int carpeta = -1;
};

// The locks this process holds, by lock file path; never closed while their folder stands (the
// lock lasts the run).
std::map<std::string, BloqueoTomado> &BloqueosInstancia() {
  static std::map<std::string, BloqueoTomado> bloqueos;
  return bloqueos;
}

// The folder of the lock files: the user's private temporary folder, the one the working folder
// lives in (a real folder of this user, mode 0700, never a link; another place of the user's own
// when the usual one is taken), so that no other account can hold or remove the lock.
std::string CarpetaBloqueos() { return ObtenCarpetaTemporalPrivada().string(); }

// The path still names the folder held open: a real folder of this user, the same device and
// inode, not deleted.
bool MismaCarpeta(const std::string &ruta, int descriptor) {
  struct stat abierta {}, actual {};
  if (descriptor < 0 || ::fstat(descriptor, &abierta) != 0 || abierta.st_nlink == 0) return false;
  if (::lstat(ruta.c_str(), &actual) != 0 || !S_ISDIR(actual.st_mode) || actual.st_uid != ::getuid())
    return false;
  return actual.st_dev == abierta.st_dev && actual.st_ino == abierta.st_ino;
}

std::string CarpetaDe(const std::string &rutaBloqueo) { return rutaBloqueo.substr(0, rutaBloqueo.rfind('/')); }

} // namespace

EstadoInstancia TomaBloqueoInstancia(const char *nombre) {
  if (!nombre || !*nombre || std::string(nombre).find('/') != std::string::npos)
    return EstadoInstancia::NO_DISPONIBLE;
  const std::string carpeta = CarpetaBloqueos();
  if (carpeta.empty()) return EstadoInstancia::NO_DISPONIBLE;
  const std::string ruta = carpeta + "/" + nombre;
  // Asked again by the process that holds it: still ours (two locks of one process on one file
  // would conflict with each other), while its folder is the one it was taken in.
  if (auto it = BloqueosInstancia().find(ruta); it != BloqueosInstancia().end()) {
    if (MismaCarpeta(carpeta, it->second.carpeta)) return EstadoInstancia::OBTENIDA;
    ::close(it->second.fichero);
    ::close(it->second.carpeta);
    BloqueosInstancia().erase(it);
  }
  // The folder is opened first and the lock file found through it, so that both are the same
  // folder whatever happens to the path meanwhile.
  const int dir = open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return EstadoInstancia::NO_DISPONIBLE;
  // Close-on-exec: a program we start must not inherit (and so prolong) our lock.
  const int fd = openat(dir, nombre, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    close(dir);
    return EstadoInstancia::NO_DISPONIBLE;
  }
  int r;
  do r = flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    const bool ocupada = errno == EWOULDBLOCK;
    close(fd);
    close(dir);
    return ocupada ? EstadoInstancia::OCUPADA : EstadoInstancia::NO_DISPONIBLE;
  }
  BloqueosInstancia()[ruta] = {fd, dir};
  return EstadoInstancia::OBTENIDA;
}

bool RutaEnCarpetaBloqueoIntacta(const std::filesystem::path &ruta) {
  const std::filesystem::path normal = ruta.lexically_normal();
  for (const auto &[bloqueo, tomado] : BloqueosInstancia()) {
    const std::filesystem::path carpeta = std::filesystem::path(CarpetaDe(bloqueo)).lexically_normal();
    // Under the folder: its path, component by component, begins the written one.
    auto c = carpeta.begin(), r = normal.begin();
    for (; c != carpeta.end() && r != normal.end() && *c == *r; ++c, ++r) {}
    const bool dentro = (c == carpeta.end() || (std::next(c) == carpeta.end() && c->empty()));
    if (dentro) return MismaCarpeta(CarpetaDe(bloqueo), tomado.carpeta);
  }
  return true;
}

bool CarpetaBloqueoIntacta(const std::string &carpeta) {
  std::string buscada = carpeta;
  while (buscada.size() > 1 && buscada.back() == '/') buscada.pop_back();
  for (const auto &[ruta, bloqueo] : BloqueosInstancia())
    if (CarpetaDe(ruta) == buscada) return MismaCarpeta(buscada, bloqueo.carpeta);
  return true;
}
