// Importing a large drawing into a plan, as the plan import does (the reading into drawing
// elements, then their pixels): a generated drawing of about 139 MB (lines, arcs, circles and
// polylines on four layers; `fichero_MB` gives its size). The first import of the process is
// measured on its own, since it pays for every fresh page of memory, then later ones; `pico_MB` is
// the process's peak resident memory after the runs (MiB, while `fichero_MB` is in millions of
// bytes), `pico_por_fichero` the one over the other in bytes. Targets: a peak of at most twice the
// file's size, and a first import no slower than the later ones.
#include "dibujo_dxf_generado.h"
#include "exige_bench.h"
#include "una_vez_bench.h"

#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "dxf/qorve_dxf.h"
#include "platform/formato.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const int kEntidades = Tamanno(760000, 10000);

// The drawing, written once per process and removed when it ends.
struct DibujoTemporal {
  fs::path ruta;
  DibujoTemporal()
      : ruta(fs::temp_directory_path() / ("orbel-bench-dibujo-" + std::to_string(::getpid()) + ".dxf")) {
    std::vector<std::pair<double, double>> contorno;
    for (int k = 0; k < 8; ++k) contorno.emplace_back((k % 3) * 0.4, (k / 3) * 0.3);
    EscribeDibujoDXFGenerado(ruta, kEntidades, contorno);
  }
  ~DibujoTemporal() {
    std::error_code error;
    fs::remove(ruta, error);
  }
};

const fs::path &Dibujo() {
  static const DibujoTemporal dibujo;
  return dibujo.ruta;
}

void Importa(benchmark::State &state) {
  const fs::path &ruta = Dibujo();
  int64_t elementos = 0;
  for (auto _ : state) {
    Plano *plano = CreaPlano();
    Exige(plano != nullptr && IniciaPlano(nullptr, plano) == 0, "el plano");
    {
      QorveDXF lector(ruta, plano);
      Exige(lector.Procesa() == 0, "la lectura del dibujo");
      elementos = lector.ObtenElementosImportados();
    }
    ActualizaPixelesPlano(plano);
    LiberaPlano(plano);
  }
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  state.counters["elementos"] = static_cast<double>(elementos);
  state.counters["fichero_MB"] = static_cast<double>(fs::file_size(ruta)) / 1e6;
  state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0; // MiB, as ru_maxrss is in KiB
  // The target in one unit: the peak's bytes over the file's.
  state.counters["pico_por_fichero"] =
      static_cast<double>(uso.ru_maxrss) * 1024.0 / static_cast<double>(fs::file_size(ruta));
}

void BM_PrimeraImportacion(benchmark::State &state) { Importa(state); }
BENCHMARK(BM_PrimeraImportacion)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportacionesSiguientes(benchmark::State &state) { Importa(state); }
BENCHMARK(BM_ImportacionesSiguientes)->Iterations(Vueltas(3))->Unit(benchmark::kMillisecond);

} // namespace
