// Opening and saving a project whose folder also holds the user's papers: 10,000 small files of
// theirs beside a project of three plans, as a designer's folder holds letters, scans and reports.
// What a save or an opening does with files that are not the project's is what is measured: the
// real project database and the real plan files, through AbreProyecto and GuardaProyectoEnDir
// (the database's synchronisation with a catalogue aside: there is none here).
#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/proyecto_dir_trabajo.h"
#include "database/servicios_reales_gestor_proyectos.h"
#include "proyecto_informe_bench.h"
#include "una_vez_bench.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The projects folder, with the project "Obra" saved in it and `papeles` files of the user's put
// into its folder after; the project then opened, as a designer finds it the next day.
fs::path PreparaObra(int papeles) {
  // The run's folders go with the program.
  static struct Raiz {
    fs::path ruta;
    ~Raiz() {
      std::error_code ec;
      if (!ruta.empty()) fs::remove_all(ruta, ec);
    }
  } raizRun;
  fs::path &raiz = raizRun.ruta;
  if (raiz.empty()) {
    PonServiciosRealesGestorProyectos();
    raiz = PreparaProyectoInforme("bench_guardado_proyecto", "orbel-banco-guardado-XXXXXX", 3);
    // The database's synchronisation with the catalogue is not measured (there is no catalogue
    // here): the database of the working folder is taken as it is, and the exchange database
    // rebuilt as a plain copy of it.
    ServiciosGestorProyectos s = ObtenServiciosGestorProyectos();
    s.preparaBaseDatosProyecto = [](const std::string &) { return 0; };
    s.regeneraBaseIntercambio = [] {
      std::error_code ec;
      fs::copy_file(fs::path(ObtenDirTrabajo()) / "proyecto.mdb", fs::path(ObtenDirTemporal()) / "proyecto.mdb",
                    fs::copy_options::overwrite_existing, ec);
      return ec ? 1 : 0;
    };
    PonServiciosGestorProyectos(std::move(s));
    // The project's database and the exchange database, as an opening leaves them.
    const fs::path trabajo = ObtenDirTrabajo();
    fs::copy_file(raiz / "proyecto.mdb", trabajo / "proyecto.mdb", fs::copy_options::overwrite_existing);
    fs::copy_file(raiz / "proyecto.mdb", fs::path(ObtenDirTemporal()) / "proyecto.mdb",
                  fs::copy_options::overwrite_existing);
  }
  const fs::path proyectos = raiz / ("proyectos " + std::to_string(papeles));
  const fs::path obra = proyectos / "Obra";
  if (!fs::exists(obra)) {
    fs::create_directories(proyectos);
    PonDirUltimoProyecto(proyectos.c_str());
    ObtenProyecto()->carpeta = "Obra";
    Exige(GuardaProyectoEnDir(obra.c_str()) == 0, "the first save of the project");
    for (int i = 0; i < papeles; ++i) {
      std::ofstream f(obra / ("papel " + std::to_string(i) + ".txt"), std::ios::binary);
      f << "Acta de la visita de obra número " << i << ".\n";
      Exige(static_cast<bool>(f), "a paper of the user's");
    }
  }
  PonDirUltimoProyecto(proyectos.c_str());
  const int abierto = AbreProyecto("Obra");
  Exige(abierto == 0, ("the opening of the project (" + std::to_string(abierto) + ")").c_str());
  Exige(ListaObtenNumElementos(ObtenProyecto()->planos) == 3, "the project's three plans");
  return obra;
}

int Papeles() { return Tamanno(10000, 100); }

void BM_AbreProyectoConPapelesDelUsuario(benchmark::State &estado) {
  PreparaObra(static_cast<int>(estado.range(0)));
  for (auto _ : estado) {
    Exige(AbreProyecto("Obra") == 0, "the opening of the project");
    benchmark::DoNotOptimize(ObtenProyecto()->planos);
  }
  estado.counters["papeles"] = static_cast<double>(estado.range(0));
}
BENCHMARK(BM_AbreProyectoConPapelesDelUsuario)->Arg(Papeles())->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GuardaProyectoConPapelesDelUsuario(benchmark::State &estado) {
  const fs::path obra = PreparaObra(static_cast<int>(estado.range(0)));
  for (auto _ : estado) {
    ObtenProyecto()->modificado = 1;
    Exige(GuardaProyectoEnDir(obra.c_str()) == 0, "the save of the project");
  }
  Exige(fs::exists(obra / "papel 0.txt"), "the user's papers after the save");
  estado.counters["papeles"] = static_cast<double>(estado.range(0));
}
BENCHMARK(BM_GuardaProyectoConPapelesDelUsuario)->Arg(Papeles())->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
