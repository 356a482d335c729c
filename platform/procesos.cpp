#include "platform/procesos.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The child's environment: ours, with each given variable replacing one of the same name.
std::vector<std::string> ComponeEntorno(const VariablesEntorno &extra) {
  std::vector<std::string> resultado;
  for (char **e = environ; e && *e; e++) {
    std::string var(*e);
    const std::string nombre = var.substr(0, var.find('='));
    bool sustituida = false;
    for (const std::string &x : extra)
      if (x.substr(0, x.find('=')) == nombre) sustituida = true;
    if (!sustituida) resultado.push_back(std::move(var));
  }
  resultado.insert(resultado.end(), extra.begin(), extra.end());
  return resultado;
}

int CodigoSalida(int estado) {
  if (WIFEXITED(estado)) return WEXITSTATUS(estado);
  if (WIFSIGNALED(estado)) return 128 + WTERMSIG(estado);
  return -1;
}

} // namespace

std::optional<ProcesoHijo> IniciaProceso(const std::vector<std::string> &argumentos, bool minimizado,
                                         const VariablesEntorno &entorno) {
  if (argumentos.empty() || argumentos[0].empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  VariablesEntorno extra = entorno;
  if (minimizado) extra.push_back("ORBEL_MINIMIZADO=1");
  std::vector<std::string> variables = ComponeEntorno(extra);

  std::vector<char *> argv, envp;
  for (const std::string &a : argumentos) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string &v : variables) envp.push_back(const_cast<char *>(v.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t acciones;
  posix_spawnattr_t atributos;
  if (posix_spawn_file_actions_init(&acciones) != 0) return std::nullopt;
  if (posix_spawnattr_init(&atributos) != 0) {
    posix_spawn_file_actions_destroy(&acciones);
    return std::nullopt;
  }
  // No inherited descriptors beyond the standard three (lock files, sockets, databases).
  posix_spawn_file_actions_addclosefrom_np(&acciones, 3);
  sigset_t ninguna, todas;
  sigemptyset(&ninguna);
  sigfillset(&todas);
  posix_spawnattr_setsigmask(&atributos, &ninguna);
  posix_spawnattr_setsigdefault(&atributos, &todas);
  posix_spawnattr_setpgroup(&atributos, 0);
  posix_spawnattr_setflags(&atributos,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const bool buscaEnPath = argumentos[0].find('/') == std::string::npos;
  const int r = buscaEnPath ? posix_spawnp(&pid, argv[0], &acciones, &atributos, argv.data(), envp.data())
                            : posix_spawn(&pid, argv[0], &acciones, &atributos, argv.data(), envp.data());
  posix_spawnattr_destroy(&atributos);
  posix_spawn_file_actions_destroy(&acciones);
  if (r != 0) {
    errno = r; // why, for the caller
    return std::nullopt;
  }
  return ProcesoHijo{pid};
}

std::optional<int> EsperaProceso(ProcesoHijo &hijo, uint32_t milisegundos) {
  if (hijo.pid <= 0) return std::nullopt;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(milisegundos);
  for (;;) {
    int estado = 0;
    const pid_t r = waitpid(hijo.pid, &estado, WNOHANG);
    if (r == hijo.pid) {
      hijo.pid = -1;
      return CodigoSalida(estado);
    }
    if (r < 0 && errno != EINTR) {
      hijo.pid = -1; // not our child any more (reaped elsewhere)
      return -1;
    }
    if (std::chrono::steady_clock::now() >= limite) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::optional<int> TerminaProceso(ProcesoHijo &hijo, uint32_t msGracia) {
  if (hijo.pid <= 0) return std::nullopt;
  // The child leads its own group: the whole group goes, so nothing it started lingers. Asked
  // first, so that it may leave its files as they should be; a stopped group is continued to hear it.
  const auto Envia = [&hijo](int senal) {
    if (kill(-hijo.pid, senal) != 0) kill(hijo.pid, senal);
  };
  Envia(SIGTERM);
  Envia(SIGCONT);
  if (std::optional<int> codigo = EsperaProceso(hijo, PlazoEspera(msGracia))) return codigo;
  Envia(SIGKILL);
  int estado = 0;
  pid_t r;
  while ((r = waitpid(hijo.pid, &estado, 0)) < 0 && errno == EINTR) {}
  hijo.pid = -1;
  return r < 0 ? -1 : CodigoSalida(estado);
}

namespace {

// The state letter of a process ("R", "S", "T", "Z" …): 0 when it has none (no such process), '?'
// when it cannot be read (it answered kill, or there is no /proc).
char EstadoProceso(int64_t pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return 0;
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return 0;
  // The state letter follows the command name, which is in parentheses and may hold any byte.
  char ruta[64];
  std::snprintf(ruta, sizeof ruta, "/proc/%lld/stat", static_cast<long long>(pid));
  const int fd = open(ruta, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT || access("/proc/self/stat", F_OK) != 0 ? '?' : 0; // gone, unless no /proc
  char datos[512];
  ssize_t leidos;
  do {
    leidos = read(fd, datos, sizeof datos - 1);
  } while (leidos < 0 && errno == EINTR);
  close(fd);
  if (leidos <= 0) return '?';
  datos[leidos] = '\0';
  const char *cierre = std::strrchr(datos, ')');
  if (!cierre || cierre[1] != ' ' || cierre[2] == '\0') return '?';
  return cierre[2];
}

} // namespace

bool ProcesoEnMarcha(int64_t pid) {
  const char estado = EstadoProceso(pid);
  return estado != 0 && estado != 'Z' && estado != 'X' && estado != 'x';
}

bool ProcesoDetenido(int64_t pid) {
  const char estado = EstadoProceso(pid);
  return estado == 'T' || estado == 't';
}

namespace {

// Beyond any factor a run needs; a larger number is taken as unreadable.
constexpr long FactorMaximo = 1000;

} // namespace

uint32_t FactorEsperas() {
  if (const char *valor = std::getenv("ORBEL_FACTOR_ESPERAS"); valor && *valor) {
    char *fin = nullptr;
    errno = 0;
    const long f = std::strtol(valor, &fin, 10);
    if (errno == 0 && fin && *fin == '\0' && f >= 1 && f <= FactorMaximo) return static_cast<uint32_t>(f);
  }
  return 1;
}

uint32_t PlazoEspera(uint32_t milisegundos) {
  const uint64_t plazo = uint64_t{milisegundos} * FactorEsperas();
  return plazo > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(plazo);
}
