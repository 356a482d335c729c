// Writing and reading back a project of 50 plans with 500 placed products each (the project file
// and the 50 plan files), as a save and an open of a large project do.
#include "exige_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPlanos = 50;
constexpr int kProductos = 500;

// The process id keeps two simultaneous runs apart. The path is fixed on the first call, but the
// folder is created again on every call, so it is back after BM_LeeProyecto50Planos has removed
// it.
fs::path Carpeta() {
  static fs::path c = fs::temp_directory_path() / ("orbel-bench-" + std::to_string(::getpid()));
  fs::create_directories(c);
  return c;
}

std::vector<Plano *> CreaPlanos() {
  std::vector<Plano *> planos;
  for (int i = 0; i < kPlanos; ++i) {
    Plano *p = CreaPlano();
    IniciaPlano(nullptr, p);
    p->nombre = "Planta " + std::to_string(i);
    // Names run from PLN100000 to PLN100049. The reading loop rebuilds them from the same formula
    // instead of taking them from the project, so both must change together.
    p->nombreFichero = "PLN" + std::to_string(100000 + i);
    for (int k = 0; k < kProductos; ++k) {
      ProductoColocado *q = CreaProductoColocado(p->productos);
      q->referencia = "LUM-" + std::to_string(k % 20);
      q->codigoReferencia = std::string("C").append(std::to_string(k % 20));
      q->x = k * 0.5;
      q->y = i;
      q->z = 2.5;
      // k = 0, 4, … 496 get a sign table: 125 of the 500 products in each plan, so the files hold
      // products with and without one.
      if (k % 4 == 0) {
        q->tablaRotulos = CreaTablaCarasRotulo();
        q->tablaRotulos->caras[1].codigoRotulo = 12;
        q->tablaRotulos->caras[1].nombreRotulo = "SALIDA";
      }
      ListaAnnade(p->productos, q);
    }
    // ListaAnnade is given only the list, so the plan's own count is set here to match it.
    p->numProductos = kProductos;
    planos.push_back(p);
  }
  return planos;
}

void Escribe(Proyecto &proyecto, const std::vector<Plano *> &planos) {
  Exige(GuardaProyecto(Carpeta() / "PROY.DAT", &proyecto) == GUARDA_PROYECTO_OK, "PROY.DAT");
  for (Plano *p : planos) Exige(GuardaPlano(p, Carpeta() / p->nombreFichero) == GUARDA_PLANO_OK, "plano");
}

void BM_EscribeProyecto50Planos(benchmark::State &state) {
  Proyecto proyecto;
  PonValoresDefectoProyecto(&proyecto);
  std::vector<Plano *> planos = CreaPlanos();
  // The plans are built before the loop and stay out of the timing; each iteration writes the same
  // 51 files again.
  for (auto _ : state) Escribe(proyecto, planos);
  for (Plano *p : planos) LiberaPlano(p);
  LiberaContenidoProyecto(&proyecto);
}

void BM_LeeProyecto50Planos(benchmark::State &state) {
  {
    Proyecto proyecto;
    PonValoresDefectoProyecto(&proyecto);
    std::vector<Plano *> planos = CreaPlanos();
    Escribe(proyecto, planos);
    // The written plans are freed before the timing starts, so the loop works only on what it
    // loads from disk.
    for (Plano *p : planos) LiberaPlano(p);
    LiberaContenidoProyecto(&proyecto);
  }
  for (auto _ : state) {
    Proyecto proyecto;
    Exige(CargaProyecto(Carpeta() / "PROY.DAT", &proyecto) == CARGA_PROYECTO_OK, "lectura de PROY.DAT");
    std::vector<Plano *> planos;
    for (int i = 0; i < kPlanos; ++i) {
      auto *p = new Plano;
      Exige(CargaPlano(p, Carpeta() / ("PLN" + std::to_string(100000 + i))) == CARGA_PLANO_OK,
            "lectura de plano");
      planos.push_back(p);
    }
    benchmark::DoNotOptimize(planos.back()->numProductos);
    // All 50 plans are held together until here, as in an open project; releasing them is part of
    // the measured time.
    for (Plano *p : planos) LiberaPlano(p);
    LiberaContenidoProyecto(&proyecto);
  }
  struct rusage uso {};
  ::getrusage(RUSAGE_SELF, &uso);
  // Linux gives ru_maxrss in KiB, hence the 1024. It is the peak of the whole process, so the
  // set-up above and any benchmark run earlier count too.
  state.counters["pico_memoria_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
  std::error_code ec;
  fs::remove_all(Carpeta(), ec);
  LiberaObjetivoIluminacionDefecto();
}

} // namespace

BENCHMARK(BM_EscribeProyecto50Planos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeeProyecto50Planos)->Unit(benchmark::kMillisecond);
