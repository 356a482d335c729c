// Importing a large drawing into a plan, as the plan import does (the reading into drawing
// elements, then their pixels): a generated drawing of about 139 MB (lines, arcs, circles and
// polylines on four layers; `fichero_MB` gives its size). The first import of the process is
// measured on its own, since it pays for every fresh page of memory, then later ones; `pico_MB` is
// the process's peak resident memory after the runs (MiB, while `fichero_MB` is in millions of
// bytes), `pico_por_fichero` the one over the other in bytes. Targets: a peak of at most twice the
// file's size, and a first import no slower than the later ones.
//
// Long polylines, as contours and converted curves come: one LWPOLYLINE of 10,000 vertices with a
// bulge on every segment (BM_PolilineaCombada: arcs of 5° to 45°, some 30,000 points drawn); the
// same with every bulge 0, so that the file reads the same pairs and only the arcs' drawing differs,
// as the import read it before it drew them (BM_PolilineaRecta); the same without bulge groups
// (BM_PolilineaSinCombas); and one of 30,000 bulged vertices, past the 32,767 points an element
// holds (BM_PolilineaCombadaCortada). Target: the bulged one within 1.5 times the straight one
// (medians of interleaved repetitions: --benchmark_repetitions=15
// --benchmark_enable_random_interleaving=true).
#include "dibujo_dxf_generado.h"
#include "exige_bench.h"
#include "importa_plano_bench.h"
#include "una_vez_bench.h"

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

// A drawing of one long LWPOLYLINE, its vertices along a wave, bulged or straight (with bulges 0,
// or none given).
struct PolilineaTemporal {
  fs::path ruta;
  enum Combas {
    SIN_GRUPO,
    CERO,
    COMBADA
  };
  PolilineaTemporal(const char *nombre, int vertices, Combas combas)
      : ruta(fs::temp_directory_path() /
             ("orbel-bench-" + std::string(nombre) + "-" + std::to_string(::getpid()) + ".dxf")) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    auto par = [&f](int codigo, const std::string &valor) {
      f << FormateaC("%3d", codigo) << "\r\n" << valor << "\r\n";
    };
    par(0, "SECTION"), par(2, "ENTITIES");
    par(0, "LWPOLYLINE"), par(5, "100"), par(100, "AcDbEntity"), par(8, "CURVAS"), par(100, "AcDbPolyline");
    par(90, std::to_string(vertices)), par(70, "0");
    static constexpr const char *kCombas[] = {"0.02", "0.05", "0.1", "0.2", "-0.1", "-0.05"};
    for (int i = 0; i < vertices; ++i) {
      par(10, FormateaC("%.4f", 1000.0 + i * 0.35));
      par(20, FormateaC("%.4f", 2000.0 + ((i * 37) % 101) * 0.01));
      if (combas != SIN_GRUPO) par(42, combas == COMBADA ? kCombas[i % 6] : "0.0");
    }
    par(0, "ENDSEC"), par(0, "EOF");
    Exige(f.good(), "el dibujo de la polilínea");
  }
  ~PolilineaTemporal() {
    std::error_code error;
    fs::remove(ruta, error);
  }
};

void Importa(benchmark::State &state, const fs::path &ruta) {
  int64_t elementos = 0;
  for (auto _ : state) elementos = ImportaEnPlanoNuevo(ruta).elementos;
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  state.counters["elementos"] = static_cast<double>(elementos);
  state.counters["fichero_MB"] = static_cast<double>(fs::file_size(ruta)) / 1e6;
  state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0; // MiB, as ru_maxrss is in KiB
  // The target in one unit: the peak's bytes over the file's.
  state.counters["pico_por_fichero"] =
      static_cast<double>(uso.ru_maxrss) * 1024.0 / static_cast<double>(fs::file_size(ruta));
}

void BM_PrimeraImportacion(benchmark::State &state) { Importa(state, Dibujo()); }
BENCHMARK(BM_PrimeraImportacion)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportacionesSiguientes(benchmark::State &state) { Importa(state, Dibujo()); }
BENCHMARK(BM_ImportacionesSiguientes)->Iterations(Vueltas(3))->Unit(benchmark::kMillisecond);

void BM_PolilineaRecta(benchmark::State &state) {
  static const PolilineaTemporal dibujo("recta", Tamanno(10000, 200), PolilineaTemporal::CERO);
  Importa(state, dibujo.ruta);
}
BENCHMARK(BM_PolilineaRecta)->Unit(benchmark::kMillisecond);

void BM_PolilineaSinCombas(benchmark::State &state) {
  static const PolilineaTemporal dibujo("sin-combas", Tamanno(10000, 200), PolilineaTemporal::SIN_GRUPO);
  Importa(state, dibujo.ruta);
}
BENCHMARK(BM_PolilineaSinCombas)->Unit(benchmark::kMillisecond);

void BM_PolilineaCombada(benchmark::State &state) {
  static const PolilineaTemporal dibujo("combada", Tamanno(10000, 200), PolilineaTemporal::COMBADA);
  Importa(state, dibujo.ruta);
}
BENCHMARK(BM_PolilineaCombada)->Unit(benchmark::kMillisecond);

void BM_PolilineaCombadaCortada(benchmark::State &state) {
  static const PolilineaTemporal dibujo("cortada", Tamanno(30000, 200), PolilineaTemporal::COMBADA);
  Importa(state, dibujo.ruta);
}
BENCHMARK(BM_PolilineaCombadaCortada)->Unit(benchmark::kMillisecond);

} // namespace
