#include "platform/instancia_unica.h"

#include "platform/carpetas_sistema.h"

#include <cerrno>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Descriptors of the locks this process holds, by lock file path; never closed (the lock lasts
// the run).
std::map<std::string, int> &BloqueosTomados() {
  static std::map<std::string, int> bloqueos;
  return bloqueos;
}

// The folder of the lock files: the user's private temporary folder, the one the working folder
// lives in (a real folder of this user, mode 0700, never a link; another place of the user's own
// when the usual one is taken), so that no other account can hold or remove the lock.
std::string CarpetaBloqueos() { return ObtenCarpetaTemporalPrivada().string(); }

} // namespace

EstadoInstancia TomaBloqueoInstancia(const char *nombre) {
  if (!nombre || !*nombre || std::string(nombre).find('/') != std::string::npos)
    return EstadoInstancia::NO_DISPONIBLE;
  const std::string carpeta = CarpetaBloqueos();
  if (carpeta.empty()) return EstadoInstancia::NO_DISPONIBLE;
  const std::string ruta = carpeta + "/" + nombre;
  // Asked again by the process that holds it: still ours (two locks of one process on one file
  // would conflict with each other).
  if (BloqueosTomados().count(ruta)) return EstadoInstancia::OBTENIDA;
  // Close-on-exec: a program we start must not inherit (and so prolong) our lock.
  const int fd = open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return EstadoInstancia::NO_DISPONIBLE;
  int r;
  do r = flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    const bool ocupada = errno == EWOULDBLOCK;
    close(fd);
    return ocupada ? EstadoInstancia::OCUPADA : EstadoInstancia::NO_DISPONIBLE;
  }
  BloqueosTomados()[ruta] = fd;
  return EstadoInstancia::OBTENIDA;
}
