// Opening a saved project: the synchronisation of its database with a project of 20 plan files,
// 5000 placed luminaires (250 per plan) and 200 marker-light runs (10 per plan), the database
// already in agreement with the files (the usual case). Each iteration starts from a fresh copy of
// the folder; only the synchronisation is timed. Target: under two seconds.
#include "database/modulo_datos_oledb.h"

#include "proyecto_sincronizado_bench.h"
#include "una_vez_bench.h"

#include <benchmark/benchmark.h>

namespace {

const int kPlanos = Tamanno(20, 2);
constexpr int kLuminariasPlano = 250, kTramosPlano = 10;

void BM_SincronizaProyecto20Planos(benchmark::State &estado) {
  CarpetaBancoSincronizado();
  CreaModuloDatos();
  const std::filesystem::path original =
      PreparaProyectoSincronizado({kPlanos, kLuminariasPlano, kTramosPlano});
  for (auto _ : estado) {
    estado.PauseTiming();
    CopiaProyectoSincronizado(original);
    estado.ResumeTiming();
    const int r = ModuloDatosOLEDB->SincronizaProyecto();
    if (r != 1) estado.SkipWithError("the synchronisation failed");
  }
  DestruyeModuloDatos();
  estado.counters["luminarias"] = kPlanos * kLuminariasPlano;
}
} // namespace

BENCHMARK(BM_SincronizaProyecto20Planos)->Unit(benchmark::kMillisecond)->Iterations(Vueltas(3));
