// Importing a large drawing into a plan, as the plan import does (the reading into drawing
// elements, then their pixels): a generated drawing of about 95 MB (lines, arcs, circles and
// polylines on four layers). The first import of the process is measured on its own, since it
// pays for every fresh page of memory, then later ones; `pico_MB` is the process's peak resident
// memory after the runs. Targets: a peak of at most twice the file's size, and a first import no
// slower than the later ones.
#include "exige_bench.h"

#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "dxf/qorve_dxf.h"
#include "platform/formato.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kEntidades = 760000;

const fs::path &Dibujo() {
  static const fs::path ruta = [] {
    const fs::path r = fs::temp_directory_path() / ("orbel-bench-dibujo-95mb-" + std::to_string(::getpid()) + ".dxf");
    std::ofstream f(r, std::ios::binary | std::ios::trunc);
    auto par = [&f](int codigo, const std::string &valor) {
      f << FormateaC("%3d", codigo) << "\r\n" << valor << "\r\n";
    };
    auto real = [&par](int codigo, double v) { par(codigo, FormateaC("%.4f", v)); };
    par(0, "SECTION"), par(2, "HEADER"), par(9, "$ACADVER"), par(1, "AC1015"), par(0, "ENDSEC");
    par(0, "SECTION"), par(2, "TABLES"), par(0, "TABLE"), par(2, "LAYER"), par(70, "4");
    for (int i = 0; i < 4; ++i)
      par(0, "LAYER"), par(2, "CAPA-" + std::to_string(i)), par(70, "0"), par(62, "7"), par(6, "CONTINUOUS");
    par(0, "ENDTAB"), par(0, "ENDSEC");
    par(0, "SECTION"), par(2, "ENTITIES");
    for (int i = 0; i < kEntidades; ++i) {
      const double x = (i % 1000) * 1.25, y = (i / 1000) * 0.75;
      const std::string capa = "CAPA-" + std::to_string(i % 4);
      const std::string handle = FormateaC("%X", 0x100 + i);
      switch (i % 4) {
      case 0:
        par(0, "LINE"), par(5, handle), par(100, "AcDbEntity"), par(8, capa), par(100, "AcDbLine");
        real(10, x), real(20, y), real(11, x + 3.5), real(21, y + 1.25);
        break;
      case 1:
        par(0, "ARC"), par(5, handle), par(100, "AcDbEntity"), par(8, capa), par(100, "AcDbCircle");
        real(10, x), real(20, y), real(40, 0.5), par(100, "AcDbArc"), real(50, 15), real(51, 195);
        break;
      case 2:
        par(0, "CIRCLE"), par(5, handle), par(100, "AcDbEntity"), par(8, capa), par(100, "AcDbCircle");
        real(10, x), real(20, y), real(40, 0.25);
        break;
      default:
        par(0, "LWPOLYLINE"), par(5, handle), par(100, "AcDbEntity"), par(8, capa), par(100, "AcDbPolyline");
        par(90, "8"), par(70, "1");
        for (int k = 0; k < 8; ++k) real(10, x + (k % 3) * 0.4), real(20, y + (k / 3) * 0.3);
        break;
      }
    }
    par(0, "ENDSEC"), par(0, "EOF");
    Exige(f.good(), "el dibujo");
    return r;
  }();
  return ruta;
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
  state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void BM_PrimeraImportacion(benchmark::State &state) { Importa(state); }
BENCHMARK(BM_PrimeraImportacion)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportacionesSiguientes(benchmark::State &state) { Importa(state); }
BENCHMARK(BM_ImportacionesSiguientes)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
