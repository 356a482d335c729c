/*
 * Reads an export table and picks its rows: those recorded by GuardaFilasDepuradas while the
 * file's size and modification time still match, otherwise all. The records live in memory only.
 */
#include "database/exportacion_dbf.h"

#include <chrono>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {
struct Depuracion {
  uintmax_t tamano = 0;
  fs::file_time_type fecha;
  std::vector<int> filas;
};
std::map<fs::path, Depuracion> g_depuradas;

// Different spellings of one path should share a record; if resolving fails, the path serves as
// given.
fs::path Clave(const fs::path &fichero) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(fichero, ec);
  return ec ? fichero : c;
}
} // namespace

bool LeeFilasExportacion(const fs::path &fichero, FilasExportacion &salida) {
  salida.filas.clear();
  if (!salida.tabla.Lee(fichero)) return false;
  std::error_code ec;
  auto it = g_depuradas.find(Clave(fichero));
  const bool vigente = it != g_depuradas.end() && fs::file_size(fichero, ec) == it->second.tamano && !ec &&
                       fs::last_write_time(fichero, ec) == it->second.fecha && !ec;
  if (vigente) {
    // Indexes outside the table are dropped: with 3 rows, {0, 2, 5} leaves {0, 2}.
    for (int f : it->second.filas)
      if (f >= 0 && f < salida.tabla.ObtenNumFilas()) salida.filas.push_back(f);
  } else {
    for (int f = 0; f < salida.tabla.ObtenNumFilas(); ++f) salida.filas.push_back(f);
  }
  return true;
}

void GuardaFilasDepuradas(const fs::path &fichero, const std::vector<int> &filas) {
  std::error_code ec;
  Depuracion d;
  d.tamano = fs::file_size(fichero, ec);
  // Without size and date a record could not be checked later, so none is stored.
  if (ec) return;
  d.fecha = fs::last_write_time(fichero, ec);
  if (ec) return;
  d.filas = filas;
  g_depuradas[Clave(fichero)] = std::move(d);
}

void OlvidaFilasDepuradas() { g_depuradas.clear(); }
