// Start-up and shutdown of the program, with the sample catalogue installed and a projects folder
// set: the whole start-up up to the main window shown (in this process, offscreen), the shutdown
// from the main window to the working folder removed, and the real executable from process start
// to its end (SIGTERM given as soon as its working folder exists: the program keeps a close asked
// for during start-up until its main window is shown, so the run covers start-up, window and
// shutdown). Targets: start-up under one second, shutdown under 200 ms.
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
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

fs::path g_raiz;
fs::path g_build;

// Folders of one run: fresh ones per iteration would measure the file system's first touch too.
void PreparaEntorno() {
  char plantilla[] = "/tmp/orbel-banco-arranque-XXXXXX";
  g_raiz = mkdtemp(plantilla);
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
  EjecutaYEspera({(g_build / "orbel-catalogo").string(), "REGISTRO"}, 60000);
  (void)CreaCarpetaUsuario(); // without it the setting below is not written and start-up asks
  (void)GestorFichConfig(ObtenFicheroIniUsuario())
      .EscribeValor("QORVE", "DIRPROYECTOS", (g_raiz / "documentos/proyectos").c_str());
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
BENCHMARK(BM_ArranqueHastaVentanaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Finalizacion(benchmark::State &estado) {
  for (auto _ : estado) {
    estado.PauseTiming();
    TFormPrincipal *principal = Arranca();
    estado.ResumeTiming();
    Cierra(principal);
  }
}
BENCHMARK(BM_Finalizacion)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProcesoCompleto(benchmark::State &estado) {
  const std::string programa = (g_build / "orbel").string();
  const fs::path trabajo = ObtenCarpetaTemporalPrivada() / "PROYTMP";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // This process holds the instance lock of its own runs: the program gets a runtime folder (and
  // so a lock) of its own.
  fs::create_directories(g_raiz / "run-programa");
  fs::permissions(g_raiz / "run-programa", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (g_raiz / "run-programa").c_str(), 1);
  for (auto _ : estado) {
    char *argv[] = {const_cast<char *>(programa.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv, environ) != 0) {
      estado.SkipWithError("the program could not be started");
      return;
    }
    while (!fs::exists(trabajo)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(pid, SIGTERM);
    int fin = 0;
    waitpid(pid, &fin, 0);
    if (!WIFEXITED(fin) || WEXITSTATUS(fin) != 0 || fs::exists(trabajo)) {
      estado.SkipWithError("the program did not end cleanly");
      return;
    }
  }
}
BENCHMARK(BM_ProcesoCompleto)->Unit(benchmark::kMillisecond)->Iterations(5);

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
