// Importing a drawing of many layers into a plan, as the plan import does (the reading into layers
// and drawing elements, then their pixels): a LAYER table of 5,000 and of 20,000 layers, one LINE
// on each, the entities naming their layer in capitals where the table spells it "Capa-…", so that
// every one is found without regard to letter case. Beside it python3-ezdxf reads the same file
// and walks its model space, each entity's layer looked up in the document's table, timed inside
// Python in processor time (the interpreter's start-up is not counted): BM_ImportaCapas's CPU
// column against BM_EzdxfLeeCapas's time. Target: the import faster than ezdxf at both sizes, its
// time growing with the layers, not with their square.
#include "exige_bench.h"
#include "importa_plano_bench.h"
#include "una_vez_bench.h"

#include "platform/formato.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The drawing of `capas` layers, written once per process and size and removed when it ends.
struct DibujoCapas {
  fs::path ruta;
  explicit DibujoCapas(int capas)
      : ruta(fs::temp_directory_path() /
             ("orbel-bench-capas-" + std::to_string(capas) + "-" + std::to_string(::getpid()) + ".dxf")) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    auto par = [&f](int codigo, const std::string &valor) {
      f << FormateaC("%3d", codigo) << "\r\n" << valor << "\r\n";
    };
    par(0, "SECTION"), par(2, "HEADER"), par(9, "$ACADVER"), par(1, "AC1015"), par(0, "ENDSEC");
    par(0, "SECTION"), par(2, "TABLES"), par(0, "TABLE"), par(2, "LAYER"), par(70, std::to_string(capas));
    for (int i = 0; i < capas; ++i)
      par(0, "LAYER"), par(5, FormateaC("%X", 0x100 + i)), par(100, "AcDbSymbolTableRecord"),
          par(100, "AcDbLayerTableRecord"), par(2, FormateaC("Capa-%05d", i)), par(70, "0"),
          par(62, std::to_string(1 + i % 255)), par(6, "CONTINUOUS");
    par(0, "ENDTAB"), par(0, "ENDSEC");
    par(0, "SECTION"), par(2, "ENTITIES");
    for (int i = 0; i < capas; ++i) {
      const double x = (i % 100) * 2.0, y = (i / 100) * 2.0;
      par(0, "LINE"), par(5, FormateaC("%X", 0x100 + capas + i)), par(100, "AcDbEntity"),
          par(8, FormateaC("CAPA-%05d", i)), par(100, "AcDbLine");
      par(10, FormateaC("%.4f", x)), par(20, FormateaC("%.4f", y)), par(11, FormateaC("%.4f", x + 1.5)),
          par(21, FormateaC("%.4f", y + 0.5));
    }
    par(0, "ENDSEC"), par(0, "EOF");
    Exige(f.good(), "el dibujo de capas");
  }
  ~DibujoCapas() {
    std::error_code error;
    fs::remove(ruta, error);
  }
};

const fs::path &Dibujo(int capas) {
  static std::map<int, std::unique_ptr<DibujoCapas>> dibujos;
  auto &d = dibujos[capas];
  if (!d) d = std::make_unique<DibujoCapas>(capas);
  return d->ruta;
}

void BM_ImportaCapas(benchmark::State &state) {
  const int capas = static_cast<int>(state.range(0));
  const fs::path &ruta = Dibujo(capas);
  ImportacionBanco hecha;
  for (auto _ : state) hecha = ImportaEnPlanoNuevo(ruta);
  // Each entity on its table's layer: no layer made twice for another spelling.
  if (hecha.elementos != capas || hecha.capas != capas)
    state.SkipWithError(
        FormateaC("%d elements on %d layers, not %d on %d", hecha.elementos, hecha.capas, capas, capas)
            .c_str());
  state.counters["capas"] = hecha.capas;
  state.counters["MB"] = static_cast<double>(fs::file_size(ruta)) / 1e6;
}

// ezdxf on the same file, in processor time measured by Python itself.
void BM_EzdxfLeeCapas(benchmark::State &state) {
  const int capas = static_cast<int>(state.range(0));
  const fs::path &ruta = Dibujo(capas);
  const fs::path salida =
      fs::temp_directory_path() / ("orbel-bench-capas-ezdxf-" + std::to_string(::getpid()) + ".txt");
  const std::string orden =
      "/usr/bin/python3 -c \"import sys,time,ezdxf\n"
      "t = time.process_time()\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "n = sum(1 for e in doc.modelspace() if doc.layers.get(e.dxf.layer) is not None)\n"
      "t = time.process_time() - t\n"
      "open(sys.argv[2], 'w').write('%d %d %r' % (n, len(doc.layers), t))\" '" +
      ruta.string() + "' '" + salida.string() + "'";
  int64_t leidas = 0, capasEzdxf = 0;
  for (auto _ : state) {
    std::error_code error;
    fs::remove(salida, error);
    if (std::system(orden.c_str()) != 0) {
      state.SkipWithError("python3-ezdxf (/usr/bin/python3) did not read the drawing");
      break;
    }
    std::ifstream f(salida);
    double segundos = -1;
    f >> leidas >> capasEzdxf >> segundos;
    if (!f || segundos < 0) {
      state.SkipWithError("no time from python3-ezdxf");
      break;
    }
    state.SetIterationTime(segundos);
  }
  std::error_code error;
  fs::remove(salida, error);
  // ezdxf's table adds its own "0" and "Defpoints" to the file's layers.
  if (leidas != capas || capasEzdxf < capas)
    state.SkipWithError("python3-ezdxf did not find every entity on its layer");
  state.counters["capas"] = static_cast<double>(capasEzdxf);
}

// Both sizes in the measurement; in the check run, the smaller once.
void Medidas(benchmark::internal::Benchmark *b) {
  if (UnaVez()) {
    b->Arg(5000)->Iterations(1);
    return;
  }
  b->Arg(5000)->Arg(20000);
}
BENCHMARK(BM_ImportaCapas)->Apply(Medidas)->Unit(benchmark::kMillisecond);
// Each run starts the interpreter: three of them at each size.
BENCHMARK(BM_EzdxfLeeCapas)
    ->Apply(Medidas)
    ->Iterations(Vueltas(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
