// Reading the user INI at start-up: the program reads a few hundred keys one after another. Each
// run reads 300 keys (found and missing) from an INI of 0, 2 and 20 MB, the reading kept by the
// previous run forgotten first (PonRelojPerfiles), so that each run reads the file anew.
// Target: a 20 MB file costs about what reading 20 MB once costs, not once per key.
//
// The reader waits out the coarse clock's tick for a file changed a moment before (a few
// milliseconds, rather than reading it again for each key): the file is written and settled
// before the measurement, so that what is measured is the reading, not that wait. `esperas` counts
// the waits of each run, `espera_ms` the time they took: a run that waits is an error.
#include "exige_bench.h"
#include "una_vez_bench.h"

#include "platform/perfil_privado.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kClaves = 300;

fs::path Ini(int64_t megas) {
  const fs::path ruta = fs::temp_directory_path() /
                        ("orbel-bench-ini-" + std::to_string(::getpid()) + "-" + std::to_string(megas) + ".ini");
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f << "[QORVE]\n";
  for (int i = 0; i < kClaves / 2; ++i) f << "CLAVE" << i << "=valor " << i << "\n";
  // Sections a user's INI gathers over the years: recent projects, printers, window places.
  const int64_t bytes = megas * 1000 * 1000;
  for (int64_t s = 0; static_cast<int64_t>(f.tellp()) < bytes; ++s) {
    f << "[HISTORIA" << s << "]\n";
    for (int k = 0; k < 20; ++k) f << "PROYECTO" << k << "=/home/usuario/Proyectos/Obra " << s << "-" << k << "\n";
  }
  Exige(f.good(), "el INI");
  return ruta;
}

// The system's clocks, with the reader's waits counted: they sleep as the reader asks.
int64_t g_esperas = 0, g_nanosegundosEspera = 0;
RelojPerfiles RelojQueCuentaEsperas() {
  RelojPerfiles reloj;
  reloj.duerme = [](int64_t nanosegundos) {
    ++g_esperas;
    g_nanosegundosEspera += nanosegundos;
    timespec t{static_cast<time_t>(nanosegundos / 1000000000), static_cast<long>(nanosegundos % 1000000000)};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {}
  };
  return reloj;
}

void LeeArranque(benchmark::State &state) {
  const fs::path ruta = Ini(state.range(0));
  // One reading settles the file: the reader waits, once, for the tick of its writing to pass.
  PonRelojPerfiles(RelojQueCuentaEsperas());
  Exige(LeeValorPerfil(ruta, "QORVE", "CLAVE0") == "valor 0", "leer el INI");
  g_esperas = g_nanosegundosEspera = 0;
  for (auto _ : state) {
    PonRelojPerfiles(RelojQueCuentaEsperas()); // forgets the reading the previous run kept
    for (int i = 0; i < kClaves; ++i)
      benchmark::DoNotOptimize(LeeValorPerfil(ruta, "QORVE", "CLAVE" + std::to_string(i)));
  }
  PonRelojPerfiles({});
  // A file that never settles (its stamps ahead of the clock) would have the wait measured.
  if (g_esperas > 0) state.SkipWithError("the INI did not settle: the reader waited in the measured runs");
  state.counters["MB"] = static_cast<double>(fs::file_size(ruta)) / 1e6;
  state.counters["esperas"] =
      benchmark::Counter(static_cast<double>(g_esperas), benchmark::Counter::kAvgIterations);
  state.counters["espera_ms"] =
      benchmark::Counter(static_cast<double>(g_nanosegundosEspera) / 1e6, benchmark::Counter::kAvgIterations);
  fs::remove(ruta);
}
// In the check run, the smallest file once.
void Medidas(benchmark::internal::Benchmark *b) {
  if (UnaVez()) {
    b->Arg(0)->Iterations(1);
    return;
  }
  b->Arg(0)->Arg(2)->Arg(20)->MinTime(0.5);
}
BENCHMARK(LeeArranque)->Apply(Medidas)->Unit(benchmark::kMillisecond);

} // namespace
