#include "platform/procesos.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(Procesos, CodigoDeSalidaYSenal) {
  auto hijo = IniciaProceso({"/bin/sh", "-c", "exit 7"});
  ASSERT_TRUE(hijo);
  EXPECT_EQ(EsperaProceso(*hijo, 60000), 7);
  EXPECT_EQ(hijo->pid, -1);
  EXPECT_EQ(EsperaProceso(*hijo, 0), std::nullopt); // already reaped

  auto lento = IniciaProceso({"sleep", "600"});
  ASSERT_TRUE(lento);
  EXPECT_EQ(EsperaProceso(*lento, 0), std::nullopt); // still running
  TerminaProceso(*lento);
  EXPECT_EQ(lento->pid, -1);
  TerminaProceso(*lento); // nothing left to do

  EXPECT_FALSE(IniciaProceso({}));
  EXPECT_FALSE(IniciaProceso({""}));
  EXPECT_FALSE(IniciaProceso({"orbel-programa-que-no-existe"}));
}

// A process that ended is no longer running, also while nobody has reaped it (a zombie still
// answers kill(pid, 0)).
TEST(Procesos, EnMarchaHastaQueTermina) {
  EXPECT_TRUE(ProcesoEnMarcha(getpid()));
  EXPECT_FALSE(ProcesoEnMarcha(0));
  EXPECT_FALSE(ProcesoEnMarcha(-1));
  EXPECT_FALSE(ProcesoEnMarcha(int64_t{std::numeric_limits<pid_t>::max()} + 1));

  auto hijo = IniciaProceso({"sleep", "600"});
  ASSERT_TRUE(hijo);
  const pid_t pid = hijo->pid;
  EXPECT_TRUE(ProcesoEnMarcha(pid));
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  // Waits for its end and leaves it unreaped.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
  ASSERT_EQ(kill(pid, 0), 0); // the zombie is still there
  EXPECT_FALSE(ProcesoEnMarcha(pid));
  EXPECT_EQ(EsperaProceso(*hijo, 60000), 128 + SIGKILL);
  EXPECT_FALSE(ProcesoEnMarcha(pid));
}

// A stopped process (a stop signal) is still running, and stopped until it is continued.
TEST(Procesos, DetenidoHastaQueContinua) {
  EXPECT_FALSE(ProcesoDetenido(getpid()));
  EXPECT_FALSE(ProcesoDetenido(0));
  auto hijo = IniciaProceso({"sleep", "600"});
  ASSERT_TRUE(hijo);
  const pid_t pid = hijo->pid;
  EXPECT_FALSE(ProcesoDetenido(pid));
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  // Waits for the stop to be delivered, and leaves it unreported.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT), 0);
  EXPECT_TRUE(ProcesoDetenido(pid));
  EXPECT_TRUE(ProcesoEnMarcha(pid));
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WCONTINUED | WNOWAIT), 0);
  EXPECT_FALSE(ProcesoDetenido(pid));
  TerminaProceso(*hijo);
  EXPECT_FALSE(ProcesoDetenido(pid));
}

// Ending a child asks it first (SIGTERM), so that it may leave things as they should be, and kills
// it only when it does not end in the grace time: one that hears the request ends on its own; a
// stopped one is continued to hear it; one that ignores it is killed. Its whole group goes, and it
// is reaped.
TEST(Procesos, TerminaPideAntesDeMatar) {
  const fs::path listo = CarpetaPrueba() / "listo", dicho = CarpetaPrueba() / "dicho";
  const std::string oye = "trap 'echo SIGTERM > \"$2\"; exit 3' TERM; echo > \"$1\"; while :; do sleep 0.05; done";
  const struct {
    const char *nombre;
    std::string orden;
    bool detenido;
    int codigo;
  } casos[] = {
      {"hears it", oye, false, 3},
      {"stopped", oye, true, 3},
      {"ignores it", "trap '' TERM; echo > \"$1\"; while :; do sleep 0.05; done", false, 128 + SIGKILL},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove(listo);
    fs::remove(dicho);
    auto hijo = IniciaProceso({"/bin/sh", "-c", c.orden, "sh", listo.string(), dicho.string()});
    ASSERT_TRUE(hijo);
    const pid_t pid = hijo->pid;
    // Its trap set before it is asked.
    for (int i = 0; i < 60000 && !fs::exists(listo); ++i) usleep(1000);
    ASSERT_TRUE(fs::exists(listo));
    if (c.detenido) {
      ASSERT_EQ(kill(pid, SIGSTOP), 0);
      siginfo_t info{};
      ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT), 0);
    }
    // The grace time only matters to the one that ignores the request.
    EXPECT_EQ(TerminaProceso(*hijo, c.codigo == 3 ? 600000 : 100), c.codigo);
    if (c.codigo == 3) {
      EXPECT_EQ(LeeFicheroPrueba(dicho), "SIGTERM\n");
    }
    EXPECT_EQ(hijo->pid, -1);
    errno = 0;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }
}

TEST(Procesos, EntornoYMinimizado) {
  const fs::path salida = CarpetaPrueba() / "entorno";
  auto hijo = IniciaProceso(
      {"/bin/sh", "-c", "printf '%s|%s' \"$ORBEL_X\" \"$ORBEL_MINIMIZADO\" > \"$1\"", "sh", salida.string()},
      true, {"ORBEL_X=valor con blancos"});
  ASSERT_TRUE(hijo);
  EXPECT_EQ(EsperaProceso(*hijo, 60000), 0);
  EXPECT_EQ(LeeFicheroPrueba(salida), "valor con blancos|1");
}

TEST(Procesos, NoHeredaDescriptores) {
  // A descriptor opened without close-on-exec, as a library might leave one.
  const fs::path fichero = CarpetaPrueba() / "abierto";
  const int fd = open(fichero.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 3);
  // And a copy where the shell keeps its own, from 10 up.
  const int copia = fcntl(fd, F_DUPFD, 10);
  ASSERT_GE(copia, 10);
  const fs::path salida = CarpetaPrueba() / "fds";
  // What each of the child's descriptors names: the shell keeps descriptors of its own (a copy of a
  // redirected output, from 10 up), so a number alone could be the shell's and not an inherited one.
  auto hijo = IniciaProceso({"/bin/sh", "-c", "for f in /proc/$$/fd/*; do echo \"${f##*/} $(readlink \"$f\")\"; done > \"$1\"",
                             "sh", salida.string()});
  close(fd);
  close(copia);
  ASSERT_TRUE(hijo);
  EXPECT_EQ(EsperaProceso(*hijo, 60000), 0);
  std::set<int> abiertos;
  const std::string nombre = fs::canonical(fichero).string();
  std::istringstream s(LeeFicheroPrueba(salida));
  for (std::string linea; std::getline(s, linea);) {
    const auto blanco = linea.find(' ');
    ASSERT_NE(blanco, std::string::npos) << linea;
    abiertos.insert(std::stoi(linea.substr(0, blanco)));
    EXPECT_NE(linea.substr(blanco + 1), nombre) << "descriptor " << linea.substr(0, blanco) << " was inherited";
  }
  EXPECT_TRUE(abiertos.count(0) && abiertos.count(1) && abiertos.count(2));
}

// The test run's factor on every time-out: read from ORBEL_FACTOR_ESPERAS, a user's run (unset or
// unreadable) waits as written.
namespace {

// ORBEL_FACTOR_ESPERAS for the life of the object (null: unset), as it was afterwards.
class FactorDePrueba {
public:
  explicit FactorDePrueba(const char *factor) {
    if (const char *antes = std::getenv("ORBEL_FACTOR_ESPERAS")) antes_ = antes;
    if (factor)
      setenv("ORBEL_FACTOR_ESPERAS", factor, 1);
    else
      unsetenv("ORBEL_FACTOR_ESPERAS");
  }
  ~FactorDePrueba() {
    if (antes_)
      setenv("ORBEL_FACTOR_ESPERAS", antes_->c_str(), 1);
    else
      unsetenv("ORBEL_FACTOR_ESPERAS");
  }
  FactorDePrueba(const FactorDePrueba &) = delete;
  FactorDePrueba &operator=(const FactorDePrueba &) = delete;

private:
  std::optional<std::string> antes_;
};

} // namespace

TEST(FactorEsperas, ElEntornoEstiraCadaPlazoYSinElSeEsperaLoEscrito) {
  const struct {
    const char *valor;
    uint32_t factor;
  } casos[] = {
      {nullptr, 1}, {"", 1},    {"1", 1},  {"3", 3},    {"1000", 1000}, {"0", 1},
      {"-2", 1},    {"2.5", 1}, {"3 ", 1}, {"tres", 1}, {"1001", 1},    {"99999999999999999999", 1},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.valor ? c.valor : "(unset)");
    FactorDePrueba factor(c.valor);
    EXPECT_EQ(FactorEsperas(), c.factor);
    EXPECT_EQ(PlazoEspera(7000), 7000u * c.factor);
    EXPECT_EQ(PlazoEspera(0), 0u);
  }
  // A stretched time-out that would not fit stays the longest there is.
  FactorDePrueba factor("1000");
  EXPECT_EQ(PlazoEspera(std::numeric_limits<uint32_t>::max() / 2), std::numeric_limits<uint32_t>::max());
}
