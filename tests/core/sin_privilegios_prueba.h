// Runs a piece of a test in a child process that, when the tests run as root, first becomes the
// unprivileged user "nobody": folders without write permission then refuse it as they refuse an
// ordinary user, so the tests of unwritable folders run whoever runs them. The test programs are
// single-threaded, so a bare fork is safe. The child hands its findings back as text.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "comun/entorno_pruebas.h"

// The user the child runs as.
inline uid_t UsuarioSinPrivilegios() { return ::geteuid() == 0 ? 65534 : ::getuid(); }
inline gid_t GrupoSinPrivilegios() { return ::geteuid() == 0 ? 65534 : ::getgid(); }

// Lets the child reach the test's folder (mkdtemp makes it private to its owner).
inline void AbreCarpetaPruebaAlHijo() {
  if (::geteuid() == 0) ::chmod(CarpetaPrueba().c_str(), 0755);
}

// A folder that belongs to the child's user, with the given mode.
inline void PreparaCarpetaDelHijo(const std::filesystem::path &carpeta, mode_t modo) {
  std::filesystem::create_directories(carpeta);
  if (::geteuid() == 0 && ::chown(carpeta.c_str(), UsuarioSinPrivilegios(), GrupoSinPrivilegios()) != 0)
    return;
  ::chmod(carpeta.c_str(), modo);
}

// What f returned; nullopt when the child could not drop its privileges or did not end normally.
inline std::optional<std::string> EjecutaSinPrivilegios(const std::function<std::string()> &f) {
  int tubo[2];
  if (::pipe(tubo) != 0) return std::nullopt;
  const pid_t hijo = ::fork();
  if (hijo < 0) return std::nullopt;
  if (hijo == 0) {
    ::close(tubo[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(GrupoSinPrivilegios()) != 0 ||
                             ::setuid(UsuarioSinPrivilegios()) != 0))
      ::_exit(2);
    const std::string texto = f();
    for (size_t hecho = 0; hecho < texto.size();) {
      const ssize_t n = ::write(tubo[1], texto.data() + hecho, texto.size() - hecho);
      if (n <= 0) ::_exit(3);
      hecho += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(tubo[1]);
  std::string texto;
  char bloque[512];
  for (ssize_t n; (n = ::read(tubo[0], bloque, sizeof bloque)) > 0;)
    texto.append(bloque, static_cast<size_t>(n));
  ::close(tubo[0]);
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return std::nullopt;
  return texto;
}
