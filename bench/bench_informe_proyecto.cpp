// The printed project report of a project of 10 plans to a PDF file, as the main window's print
// action runs it: the options and print dialogs answered at once, every plan made current and
// calculated (a 20 × 15 m room with 6 luminaires of the batwing sample file), the project data
// page, the plans' sections as far as they print, the index. Counter: pages of the document.
#include "una_vez_bench.h"
#include "core/opciones_informe.h"
#include "proyecto_informe_bench.h"
#include "platform/dialogo_impresion.h"
#include "report/imprime_informe.h"
#include "report/form_config_informe_2.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kPlanos = 10;
fs::path g_raiz;

void PreparaEntorno() {
  g_raiz = PreparaProyectoInforme("bench_informe_proyecto", "orbel-banco-informe-XXXXXX", kPlanos);

  OpcionesInforme o{};
  for (int palabra : {0, 2, 7, 8, 17, 24, 18, 3, 4, 19, 5, 37}) o.opcion[palabra] = 1;
  PonGanchoConfigInforme([o](TFormConfigInforme_2 &d) {
    d.Opciones() = o;
    return true;
  });
  PonGanchoDialogoImpresion([](EleccionImpresora &e, uint32_t, uint32_t *) {
    e.fichero = g_raiz / "informe.pdf";
    return true;
  });
}

void InformeProyecto(benchmark::State &estado) {
  PreparaEntorno();
  const fs::path pdf = g_raiz / "informe.pdf";
  for (auto _ : estado) {
    fs::remove(pdf);
    Exige(ImprimeInformeProyecto(nullptr) == INFORME_HECHO, "el informe");
  }
  Exige(fs::exists(pdf), "el documento");
  estado.counters["paginas"] = CuentaMarcasDocumento(LeeDocumentoInforme(pdf), "/Type /Page", "/Type /Pages");
  estado.counters["planos"] = kPlanos;
  PonGanchoConfigInforme(nullptr);
  PonGanchoDialogoImpresion(nullptr);
  std::error_code ec;
  fs::remove_all(g_raiz, ec);
}
BENCHMARK(InformeProyecto)->Unit(benchmark::kMillisecond)->Iterations(Vueltas(3));

} // namespace
