// Reading speed of the DXF reader: the real floor plan fixture, and a generated drawing of about
// 20 MB (200000 entities), in megabytes per second. The same generated file is read by
// python3-ezdxf in the same run for comparison (skipped when it is not installed).
#include "exige_bench.h"
#include "una_vez_bench.h"
#include "dibujo_dxf_generado.h"
#include "dxf/parser_dxf.h"

#include "platform/formato.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Takes every callback and does nothing with it, so only the reading is measured.
class LectorMudo : public ParserDXF {
public:
  using ParserDXF::ParserDXF;
  int64_t entidades = 0;

protected:
  int InicioSeccionHeader() override { return 0; }
  int FinSeccionHeader() override { return 0; }
  int VariableHeader(const std::string &, const std::string &) override { return 0; }
  int InicioSeccionTables() override { return 0; }
  int FinSeccionTables() override { return 0; }
  int TablaOmitida(const char *, const char *) override { return 0; }
  int InicioTablaLayer(int32_t) override { return 0; }
  int FinTablaLayer(int32_t) override { return 0; }
  int Capa(const DatosCapaDXF &) override { return 0; }
  int InicioSeccionBlocks() override { return 0; }
  int FinSeccionBlocks() override { return 0; }
  int InicioSeccionEntities() override { return 0; }
  int FinSeccionEntities() override { return 0; }
  int Arco(const DatosArcoDXF &) override { return ++entidades, 0; }
  int Circulo(const DatosCirculoDXF &) override { return ++entidades, 0; }
  int Linea(const DatosLineaDXF &) override { return ++entidades, 0; }
  int InicioLWPolyline() override { return 0; }
  int PuntoLWPolyline(const DatosLWPolylineDXF &) override { return 0; }
  int FinLWPolyline(const DatosLWPolylineDXF &, int32_t) override { return ++entidades, 0; }
  int Punto(const DatosPuntoDXF &) override { return ++entidades, 0; }
  int InicioPolilinea() override { return 0; }
  int FinPolilinea(const DatosPolilineaDXF &, int32_t) override { return ++entidades, 0; }
  int Vertice(const DatosVerticeDXF &) override { return 0; }
};


// The generated drawing, written once per run.
const fs::path &DibujoGenerado() {
  static const fs::path ruta = [] {
    const fs::path r = fs::temp_directory_path() / "orbel_bench_dibujo_20mb.dxf";
    EscribeDibujoDXFGenerado(r, Tamanno(200000, 10000), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return r;
  }();
  return ruta;
}

void Lee(benchmark::State &state, const fs::path &ruta) {
  const auto bytes = static_cast<int64_t>(fs::file_size(ruta));
  int64_t entidades = 0;
  for (auto _ : state) {
    LectorMudo lector(ruta);
    if (lector.Procesa() != 0) state.SkipWithError("the drawing was not read whole");
    entidades = lector.entidades;
  }
  if (entidades == 0) state.SkipWithError(("no entity read from " + ruta.string()).c_str());
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["entidades"] = static_cast<double>(entidades);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_LeeFloorplan(benchmark::State &state) { Lee(state, Floorplan()); }
BENCHMARK(BM_LeeFloorplan)->Unit(benchmark::kMillisecond);

void BM_LeeDibujo20MB(benchmark::State &state) { Lee(state, DibujoGenerado()); }
BENCHMARK(BM_LeeDibujo20MB)->Unit(benchmark::kMillisecond);

// ezdxf reads the same file; the time is measured inside Python, so the interpreter's start-up
// is not counted.
void BM_EzdxfLeeDibujo20MB(benchmark::State &state) {
  const fs::path ruta = DibujoGenerado();
  const fs::path salida = fs::temp_directory_path() / "orbel_bench_ezdxf_tiempo.txt";
  const std::string orden =
      "/usr/bin/python3 -c \"import sys,time,ezdxf; t=time.perf_counter(); "
      "ezdxf.readfile(sys.argv[1]); open(sys.argv[2],'w').write(repr(time.perf_counter()-t))\" '" +
      ruta.string() + "' '" + salida.string() + "' 2>/dev/null";
  for (auto _ : state) {
    fs::remove(salida);
    if (std::system(orden.c_str()) != 0) {
      state.SkipWithError("python3-ezdxf is not available");
      break;
    }
    std::ifstream f(salida);
    std::string texto;
    std::getline(f, texto);
    state.SetIterationTime(LeeDouble(texto).value_or(0.0));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(ruta)));
}
BENCHMARK(BM_EzdxfLeeDibujo20MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
