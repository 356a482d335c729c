// Start-up and shutdown of the program, with the sample catalogue installed and a projects folder
// set: the whole start-up up to the main window shown (in this process, offscreen), the shutdown
// from the main window to the working folder removed, and the real executable from process start
// to its end (SIGTERM given as soon as its working folder exists: the program keeps a close asked
// for during start-up until its main window is shown, so the run covers start-up, window and
// shutdown; a program that has not started, or not ended, 30 s on is killed and the benchmark fails
// with what it wrote). Targets: start-up under one second, shutdown under 200 ms.
#include "exige_bench.h"
#include "una_vez_bench.h"
#include "main_ventanas_bench.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_fich_config.h"
#include "core/utilidades_sistema.h"
#include "platform/caja_mensaje.h"
#include "platform/carpetas_sistema.h"
#include "shell/form_principal.h"
#include "shell/inicio_programa.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

fs::path g_raiz;
fs::path g_build;

// Folders of one run: fresh ones per iteration would measure the file system's first touch too.
void PreparaEntorno() {
  g_raiz = CarpetaTemporalBanco("orbel-banco-arranque-XXXXXX");
  for (const char *sub : {"datos", "comun", "documentos/proyectos", "tmp", "casa", "run"})
    fs::create_directories(g_raiz / sub);
  fs::permissions(g_raiz / "run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_DATA_HOME", (g_raiz / "datos").c_str(), 1);
  setenv("ORBEL_COMMON_DIR", (g_raiz / "comun").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (g_raiz / "documentos").c_str(), 1);
  setenv("TMPDIR", (g_raiz / "tmp").c_str(), 1);
  setenv("HOME", (g_raiz / "casa").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (g_raiz / "run").c_str(), 1);
  // The program and DATOS are in the build folder, one above the benchmarks.
  g_build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  setenv("ORBEL_DIR_PROGRAMA", g_build.c_str(), 1);
  PonNombreFicheroPrograma("orbel");
  Exige(fs::is_regular_file(g_build / "orbel"), "the program (orbel) in the build folder");
  Exige(EjecutaYEspera({(g_build / "orbel-catalogo").string(), "REGISTRO"}, 60000) == 1,
        "the sample catalogue's installation (orbel-catalogo REGISTRO, 60 s at most)");
  (void)CreaCarpetaUsuario(); // without it the setting below is not written and start-up asks
  Exige(GestorFichConfig(ObtenFicheroIniUsuario())
            .EscribeValor("QORVE", "DIRPROYECTOS", (g_raiz / "documentos/proyectos").c_str()),
        "the projects folder in the user INI");
}

TFormPrincipal *Arranca() {
  IniciaModulosPrograma();
  InicializaPrograma();
  auto *principal = new TFormPrincipal();
  principal->show();
  QApplication::processEvents();
  return principal;
}

void Cierra(TFormPrincipal *principal) {
  delete principal;
  FinalizaPrograma();
}

void BM_ArranqueHastaVentanaPrincipal(benchmark::State &estado) {
  for (auto _ : estado) {
    TFormPrincipal *principal = Arranca();
    estado.PauseTiming();
    Cierra(principal);
    estado.ResumeTiming();
  }
}
BENCHMARK(BM_ArranqueHastaVentanaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(Vueltas(10));

void BM_Finalizacion(benchmark::State &estado) {
  for (auto _ : estado) {
    estado.PauseTiming();
    TFormPrincipal *principal = Arranca();
    estado.ResumeTiming();
    Cierra(principal);
  }
}
BENCHMARK(BM_Finalizacion)->Unit(benchmark::kMillisecond)->Iterations(Vueltas(10));

// The in-process runs leave their instance lock taken (it lasts the process): released here, or
// the program started below would find "itself" running, show its box and wait for a click nobody
// gives. Every lock file of the private temporary folder this process holds is unlocked; the
// descriptors stay open, so that nothing of the library's own bookkeeping points at a reused one.
void LiberaBloqueosInstancia() {
  const fs::path privada = ObtenCarpetaTemporalPrivada();
  std::error_code ec;
  for (const fs::directory_entry &e : fs::directory_iterator("/proc/self/fd", ec)) {
    const fs::path destino = fs::read_symlink(e.path(), ec);
    if (ec || destino.parent_path() != privada) continue;
    const int fd = std::atoi(e.path().filename().c_str());
    if (fs::is_regular_file(destino, ec)) (void)flock(fd, LOCK_UN);
  }
}

// What a started program wrote to its stdout and stderr (its boxes among them).
std::string LeeSalida(const fs::path &ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return texto.empty() ? "(nothing)" : texto;
}

// Waits at most `limite` for `hecho`, checking every 200 µs; false when the time ran out.
template <class Condicion>
bool EsperaHasta(std::chrono::milliseconds limite, Condicion hecho) {
  const auto fin = std::chrono::steady_clock::now() + limite;
  while (!hecho()) {
    if (std::chrono::steady_clock::now() >= fin) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A started program gets this long to start, and again to end once told to: past it, it is killed
// and the benchmark fails with what the program said. A start takes a quarter of a second.
constexpr std::chrono::seconds kLimitePrograma{30};

void BM_ProcesoCompleto(benchmark::State &estado) {
  const std::string programa = (g_build / "orbel").string();
  const fs::path trabajo = ObtenCarpetaTemporalPrivada() / "PROYTMP";
  const fs::path salida = g_raiz / "salida-programa.txt";
  LiberaBloqueosInstancia();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("ORBEL_CAJAS_STDERR", "1", 1); // a box the program shows is in its output
  // The program's message bus gets a runtime folder of its own, apart from this process's.
  fs::create_directories(g_raiz / "run-programa");
  fs::permissions(g_raiz / "run-programa", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (g_raiz / "run-programa").c_str(), 1);
  for (auto _ : estado) {
    char *argv[] = {const_cast<char *>(programa.c_str()), nullptr};
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&acciones, 1, 2);
    pid_t pid = 0;
    const int lanzado = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acciones);
    if (lanzado != 0) {
      estado.SkipWithError(("the program could not be started: " + programa).c_str());
      return;
    }
    int fin = 0;
    bool terminado = false;
    const auto haTerminado = [&] { return terminado || (terminado = waitpid(pid, &fin, WNOHANG) == pid); };
    const bool arrancado = EsperaHasta(kLimitePrograma, [&] { return fs::exists(trabajo) || haTerminado(); });
    if (arrancado && !terminado) kill(pid, SIGTERM);
    const bool acabado = arrancado && EsperaHasta(kLimitePrograma, haTerminado);
    if (!acabado) {
      kill(pid, SIGKILL);
      waitpid(pid, &fin, 0);
      estado.SkipWithError(((arrancado ? "the program did not end within 30 s of SIGTERM; it said: "
                                       : "the program did not start within 30 s; it said: ") +
                            LeeSalida(salida))
                               .c_str());
      return;
    }
    if (!WIFEXITED(fin) || WEXITSTATUS(fin) != 0 || fs::exists(trabajo)) {
      estado.SkipWithError(("the program did not end cleanly; it said: " + LeeSalida(salida)).c_str());
      return;
    }
  }
}
BENCHMARK(BM_ProcesoCompleto)->Unit(benchmark::kMillisecond)->Iterations(Vueltas(5));

} // namespace

int main(int argc, char **argv) {
  return EjecutaBenchmarksVentanas(
      argc, argv,
      [] {
        PreparaEntorno();
        // A new project has no plan: the main window asks whether to make one. No, as a user who
        // only looks would answer; the box would otherwise wait for a click nobody gives.
        PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDNO; });
      },
      [] {
        std::error_code ec;
        fs::remove_all(g_raiz, ec);
      });
}
