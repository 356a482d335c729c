// Another program beside the one under test: a child process that, as the unprivileged user when
// the tests run as root (another account), does one thing (takes a folder's lock, marks it open,
// writes a file) and holds what it took until it is told to end or is killed. The child does no
// more than that: no Qt, no program state.
#pragma once

#include <algorithm>
#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include "core/sin_privilegios_prueba.h"

class OtroPrograma {
public:
  explicit OtroPrograma(const std::function<bool()> &hace) {
    int ida[2], vuelta[2];
    if (::pipe(ida) != 0) return;
    if (::pipe(vuelta) != 0) {
      ::close(ida[0]);
      ::close(ida[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only its own ends of its pipes: another child's, or the test's locks, would outlive them.
      const unsigned a = static_cast<unsigned>(std::min(ida[0], vuelta[1]));
      const unsigned b = static_cast<unsigned>(std::max(ida[0], vuelta[1]));
      ::close_range(3, a - 1, 0);
      ::close_range(a + 1, b - 1, 0);
      ::close_range(b + 1, ~0U, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(GrupoSinPrivilegios()) != 0 ||
                               ::setuid(UsuarioSinPrivilegios()) != 0))
        ::_exit(2);
      const char r = hace() ? 's' : 'n';
      if (::write(vuelta[1], &r, 1) != 1) ::_exit(3);
      char fin;
      while (::read(ida[0], &fin, 1) > 0) {}
      ::_exit(0);
    }
    ::close(ida[0]);
    ::close(vuelta[1]);
    orden_ = ida[1];
    char r = 0;
    hecho_ = pid_ > 0 && ::read(vuelta[0], &r, 1) == 1 && r == 's';
    ::close(vuelta[0]);
  }
  ~OtroPrograma() { Termina(); }
  OtroPrograma(const OtroPrograma &) = delete;
  OtroPrograma &operator=(const OtroPrograma &) = delete;

  // Whether it did what it was given to do.
  bool Hecho() const { return hecho_; }
  // Ends as a program ends; killed, as one that crashes or is killed.
  void Termina(bool matado = false) {
    if (pid_ <= 0) return;
    if (matado) ::kill(pid_, SIGKILL);
    ::close(orden_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

private:
  pid_t pid_ = -1;
  int orden_ = -1;
  bool hecho_ = false;
};
