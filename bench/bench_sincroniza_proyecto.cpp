// Opening a saved project: the synchronisation of its database with a project of 20 plan files,
// 5000 placed luminaires (250 per plan) and 200 marker-light runs (10 per plan), the database
// already in agreement with the files (the usual case). Each iteration starts from a fresh copy of
// the folder; only the synchronisation is timed. Target: under two seconds.
#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/uuid.h"
#include "database/modulo_datos_oledb.h"
#include "database/sincroniza_proyecto.h"
#include "platform/conexion_base_datos.h"

#include "exige_bench.h"
#include "una_vez_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const int kPlanos = Tamanno(20, 2);
constexpr int kLuminariasPlano = 250, kTramosPlano = 10;

// A private scratch folder for the run, removed when the run ends: the program's temporary folder
// lives inside it.
struct CarpetaTemporal {
  fs::path ruta;
  ~CarpetaTemporal() {
    std::error_code ec;
    if (!ruta.empty()) fs::remove_all(ruta, ec);
  }
} g_carpeta;

fs::path CarpetaBanco() {
  if (g_carpeta.ruta.empty()) {
    g_carpeta.ruta = CarpetaTemporalBanco("orbel-banco-XXXXXX");
    setenv("TMPDIR", g_carpeta.ruta.c_str(), 1);
    setenv("XDG_DATA_HOME", (g_carpeta.ruta / "datos").c_str(), 1);
  }
  return g_carpeta.ruta;
}

// The saved project: files and a database that a first synchronisation brought into agreement.
fs::path PreparaProyecto() {
  const fs::path carpeta = CarpetaBanco() / "original";
  if (fs::exists(carpeta / "proyecto.mdb")) return carpeta;
  fs::create_directories(carpeta);
  const fs::path bd = carpeta / "proyecto.mdb";
  ConexionBaseDatos::CreaBaseDatosVacia(bd);
  ModuloDatosOLEDB->PonBaseDatos(bd.c_str());
  Exige(ModuloDatosOLEDB->ActualizaEsquema() != MODULO_DATOS_FALLO, "esquema");
  auto &c = ModuloDatosOLEDB->ConexionMDB;
  for (int r = 0; r < 40; ++r) {
    const std::string n = std::to_string(r);
    c.Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpOrbel, Price) VALUES (?, ?, ?, 10)",
              {std::string("LUM-") + n, std::string("C") + n, r % 10 == 9 ? 4 : 0});
  }
  Proyecto proyecto;
  PonValoresDefectoProyecto(&proyecto);
  proyecto.nombre = "Banco";
  Exige(GuardaProyecto(carpeta / "PROY.DAT", &proyecto) == GUARDA_PROYECTO_OK, "PROY.DAT");
  LiberaContenidoProyecto(&proyecto);
  for (int p = 0; p < kPlanos; ++p) {
    Plano *plano = CreaPlano();
    IniciaPlano(nullptr, plano);
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "PLN%06d", p + 1);
    plano->nombre = std::string("Planta ") + std::to_string(p);
    plano->nombreFichero = nombre;
    for (int i = 0; i < kLuminariasPlano; ++i) {
      ProductoColocado *l = CreaProductoColocado(plano->productos);
      const int r = i % 40;
      l->referencia = "LUM-" + std::to_string(r);
      l->codigoReferencia = std::string("C").append(std::to_string(r));
      l->x = i % 50;
      l->y = i / 50;
      ListaAnnade(plano->productos, l);
    }
    plano->numProductos = kLuminariasPlano;
    Exige(GuardaPlano(plano, carpeta / nombre) == GUARDA_PLANO_OK, "plano");
    ModuloDatosOLEDB->ConectaMDB();
    for (int t = 0; t < kTramosPlano; ++t) {
      char codigo[kTamIdentificador];
      GeneraUuid(codigo);
      Exige(ModuloDatosOLEDB->InsertaTramo(codigo, plano->identificador, "C9", "LUM-9", 4, 12, "", 2.5) ==
                TRAMO_OK,
            "tramo");
      Exige(ModuloDatosOLEDB->InsertaVerticeTramo(codigo, -1, 0, 0) == TRAMO_OK, "vértice");
      Exige(ModuloDatosOLEDB->InsertaVerticeTramo(codigo, -1, 10, 0) == TRAMO_OK, "vértice");
    }
    LiberaPlano(plano);
  }
  ModuloDatosOLEDB->DesconectaMDB();
  // The first opening regenerates every plan; the saved project is what it leaves.
  Exige(ModuloDatosOLEDB->SincronizaProyecto() != MODULO_DATOS_FALLO, "primera sincronización");
  return carpeta;
}

void BM_SincronizaProyecto20Planos(benchmark::State &estado) {
  CarpetaBanco();
  CreaModuloDatos();
  const fs::path original = PreparaProyecto();
  const fs::path copia = CarpetaBanco() / "PROYTMP";
  for (auto _ : estado) {
    estado.PauseTiming();
    fs::remove_all(copia);
    fs::copy(original, copia, fs::copy_options::recursive);
    ModuloDatosOLEDB->PonBaseDatos((copia / "proyecto.mdb").c_str());
    estado.ResumeTiming();
    const int r = ModuloDatosOLEDB->SincronizaProyecto();
    if (r != 1) estado.SkipWithError("the synchronisation failed");
  }
  DestruyeModuloDatos();
  estado.counters["luminarias"] = kPlanos * kLuminariasPlano;
}
} // namespace

BENCHMARK(BM_SincronizaProyecto20Planos)->Unit(benchmark::kMillisecond)->Iterations(Vueltas(3));
