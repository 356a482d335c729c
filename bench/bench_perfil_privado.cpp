// Reading the user INI at start-up: the program reads a few hundred keys one after another. Each
// run dates the file anew (as a file from an earlier session), so that nothing kept from the
// previous run is reused, and reads 300 keys (found and missing) from an INI of 0, 2 and 20 MB.
// Target: a 20 MB file costs about what reading 20 MB once costs, not once per key.
#include "exige_bench.h"
#include "una_vez_bench.h"

#include "platform/perfil_privado.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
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

void LeeArranque(benchmark::State &state) {
  const fs::path ruta = Ini(state.range(0));
  time_t fecha = ::time(nullptr) - 3600;
  for (auto _ : state) {
    const timespec antes[2] = {{fecha, 0}, {fecha, 0}};
    --fecha;
    Exige(::utimensat(AT_FDCWD, ruta.c_str(), antes, 0) == 0, "fechar el INI");
    for (int i = 0; i < kClaves; ++i)
      benchmark::DoNotOptimize(LeeValorPerfil(ruta, "QORVE", "CLAVE" + std::to_string(i)));
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(ruta)) / 1e6;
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
