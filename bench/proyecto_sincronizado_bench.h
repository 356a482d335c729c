// The saved project the synchronisation benchmarks open: `planos` plan files, each with
// `luminarias` placed luminaires (of 40 references of the project's database, one in ten a marker
// light) and `tramos` marker-light runs in the database, the database already in agreement with the
// files (a first synchronisation brought it there: the usual case). Made once per run in a private
// scratch folder, removed when the run ends, which also holds the program's temporary folder.
#pragma once

#include "core/fichero_plano.h"
#include "core/fichero_proyecto.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/producto_colocado.h"
#include "core/proyecto.h"
#include "core/uuid.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"

#include "exige_bench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct MedidaProyectoSincronizado {
  int planos, luminarias, tramos;
};

// The run's scratch folder (made at the first call; TMPDIR and XDG_DATA_HOME point inside it).
inline std::filesystem::path CarpetaBancoSincronizado() {
  static struct CarpetaTemporal {
    std::filesystem::path ruta;
    ~CarpetaTemporal() {
      std::error_code ec;
      if (!ruta.empty()) std::filesystem::remove_all(ruta, ec);
    }
  } carpeta;
  if (carpeta.ruta.empty()) {
    carpeta.ruta = CarpetaTemporalBanco("orbel-banco-XXXXXX");
    setenv("TMPDIR", carpeta.ruta.c_str(), 1);
    setenv("XDG_DATA_HOME", (carpeta.ruta / "datos").c_str(), 1);
  }
  return carpeta.ruta;
}

// The saved project's folder (made at the first call; the data module must exist).
inline std::filesystem::path PreparaProyectoSincronizado(const MedidaProyectoSincronizado &medida) {
  namespace fs = std::filesystem;
  const fs::path carpeta = CarpetaBancoSincronizado() / "original";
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
  for (int p = 0; p < medida.planos; ++p) {
    Plano *plano = CreaPlano();
    IniciaPlano(nullptr, plano);
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "PLN%06d", p + 1);
    plano->nombre = std::string("Planta ") + std::to_string(p);
    plano->nombreFichero = nombre;
    for (int i = 0; i < medida.luminarias; ++i) {
      ProductoColocado *l = CreaProductoColocado(plano->productos);
      const int r = i % 40;
      l->referencia = "LUM-" + std::to_string(r);
      l->codigoReferencia = std::string("C").append(std::to_string(r));
      l->x = i % 50;
      l->y = i / 50;
      ListaAnnade(plano->productos, l);
    }
    plano->numProductos = medida.luminarias;
    Exige(GuardaPlano(plano, carpeta / nombre) == GUARDA_PLANO_OK, "plano");
    ModuloDatosOLEDB->ConectaMDB();
    for (int t = 0; t < medida.tramos; ++t) {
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

// A fresh copy of the saved project, `PROYTMP` in the scratch folder, the data module's database.
inline void CopiaProyectoSincronizado(const std::filesystem::path &original) {
  namespace fs = std::filesystem;
  const fs::path copia = CarpetaBancoSincronizado() / "PROYTMP";
  fs::remove_all(copia);
  fs::copy(original, copia, fs::copy_options::recursive);
  ModuloDatosOLEDB->PonBaseDatos((copia / "proyecto.mdb").c_str());
}
