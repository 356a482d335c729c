// What the benchmarks' set-up shares: a step that fails stops the run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// A set-up step that fails would make the measurement meaningless: the run stops, naming it.
inline void Exige(bool hecho, const char *paso) {
  if (hecho) return;
  std::fprintf(stderr, "no se pudo preparar la medida: %s\n", paso);
  std::exit(1);
}

// A file of the source tree the benchmark reads (a fixture), by its path under the sources: found
// from the source folder the build was configured from (ORBEL_DIR_FUENTES), wherever the build
// folder is. A missing one stops the run, naming it.
inline std::filesystem::path FicheroFuentes(const char *relativa) {
  const std::filesystem::path ruta = std::filesystem::path(ORBEL_DIR_FUENTES) / relativa;
  std::error_code ec;
  Exige(std::filesystem::is_regular_file(ruta, ec), ("the fixture " + ruta.string()).c_str());
  return ruta;
}

// The largest real floor plan of the fixtures, the one the drawing benchmarks measure.
inline std::filesystem::path Floorplan() {
  return FicheroFuentes("tests/fixtures/dxf/jscad__sample-files__floorplan.dxf");
}

// A new temporary folder of the run, from the mkdtemp pattern `plantilla` under the system's
// temporary folder.
inline std::filesystem::path CarpetaTemporalBanco(const char *plantilla) {
  std::string ruta = (std::filesystem::temp_directory_path() / plantilla).string();
  Exige(mkdtemp(ruta.data()) != nullptr, "the benchmark's temporary folder");
  return ruta;
}
