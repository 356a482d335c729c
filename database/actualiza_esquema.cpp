// Creating tables from the schema and bringing a project database up to it. The upgrade works on
// a backup copy taken first ("proyecto_AUX.mdb" beside the file): any failure puts the backup back
// in place, so the file is either fully upgraded or exactly as it was.
#include "core/utilidades_ficheros.h"
#include "database/estructura_base_datos.h"
#include "database/modulo_datos_oledb.h"

#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"
#include "platform/tipos_jet.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace {
bool TieneColumna(const std::vector<std::string> &columnas, const char *nombre) {
  return std::any_of(columnas.begin(), columnas.end(),
                     [&](const std::string &c) { return IgualSinMayusculas(c, nombre); });
}

// Older databases hold two PRODUCTOS columns under other names.
const char *NombreAntiguo(const char *tabla, const char *columna) {
  if (!IgualSinMayusculas(tabla, "PRODUCTOS")) return nullptr;
  if (IgualSinMayusculas(columna, "NumRotulos")) return "conRotulo";
  if (IgualSinMayusculas(columna, "FactorFlujoAccRotulo")) return "flujoRotulo";
  return nullptr;
}

std::string ListaComas(const std::vector<std::string> &nombres) {
  std::string r;
// GCC 12 at -O3 takes the standard library's insertion of the text before a string (the
// "text" + string that follows) for a copy beyond the address space, overlapping itself: a false
// alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
  for (const std::string &n : nombres) r += (r.empty() ? "" : ",") + EntrecomillaNombre(n);
#pragma GCC diagnostic pop
  return r;
}

// "dir/proyecto.mdb" → "dir/proyecto_AUX.mdb".
fs::path RutaCopiaSeguridad(const fs::path &fichero) {
  const std::string nombre = fichero.filename().string();
  const size_t punto = nombre.rfind('.');
  const std::string aux =
      punto == std::string::npos ? nombre + "_AUX" : nombre.substr(0, punto) + "_AUX" + nombre.substr(punto);
  return fichero.parent_path() / aux;
}
} // namespace

int TModuloDatosOLEDB::CreaTabla(const char *tabla, const EstructuraCampo *campos) {
  if (!tabla || !campos) return -1;
  try {
    if (ConexionMDB.ExisteTabla(tabla)) return -1;
  } catch (const ErrorBaseDatos &) {
    return -2;
  }
  std::string sql = "CREATE TABLE " + EntrecomillaNombre(tabla) + " (";
  try {
// GCC 12 at -O3 takes the standard library's insertion of the text before a string (the
// "text" + string that follows) for a copy beyond the address space, overlapping itself: a false
// alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
    for (const EstructuraCampo *c = campos; c->nombre; ++c)
      sql += (c == campos ? "" : ",") + DefineColumnaJet(c->nombre, c->tipo, c->tamano, c->noNulo != 0);
#pragma GCC diagnostic pop
    sql += ")";
    ConexionMDB.Ejecuta(sql);
  } catch (const ErrorBaseDatos &) {
    return -2;
  }
  // Index names are per database here, not per table: the table's name keeps them apart.
  for (const EstructuraCampo *c = campos; c->nombre; ++c) {
    if (!c->indice) continue;
    try {
      ConexionMDB.Ejecuta("CREATE INDEX " + EntrecomillaNombre(std::string(tabla) + "_" + c->nombre) +
                          " ON " + EntrecomillaNombre(tabla) + " (" + EntrecomillaNombre(c->nombre) + ")");
    } catch (const ErrorBaseDatos &) {
      return -3;
    }
  }
  return 0;
}

int TModuloDatosOLEDB::ActualizaEsquema() {
  if (!hayRutaBaseDatos_) return -1;
  const fs::path fichero = rutaBaseDatos_;
  const fs::path copia = RutaCopiaSeguridad(fichero);
  ConexionMDB.Cierra(); // nothing pending while the file is copied
  std::error_code ec;
  if (!fs::is_regular_file(fichero, ec) || CopiaFichero(fichero, copia) != COPIA_OK) {
    fs::remove(copia, ec); // a half-written backup is no backup
    return -1;
  }

  int resultado = ConectaMDB() ? 0 : -1;
  for (const EstructuraTabla *t = EstructuraBaseDatos; t->nombre && resultado != -1; ++t) {
    try {
      if (!ConexionMDB.ExisteTabla(t->nombre)) {
        resultado = CreaTabla(t->nombre, t->campos) < 0 ? -1 : 1;
        continue;
      }
      const std::vector<std::string> columnas = ConexionMDB.ListaColumnas(t->nombre);
      std::vector<std::string> origen, destino;
      bool incompleta = false;
      for (const EstructuraCampo *c = t->campos; c->nombre; ++c) {
        if (TieneColumna(columnas, c->nombre)) {
          origen.push_back(c->nombre);
          destino.push_back(c->nombre);
          continue;
        }
        incompleta = true;
        // The old name is carried over only when the old column is there; otherwise the new
        // column starts null like any other missing one.
        const char *antiguo = NombreAntiguo(t->nombre, c->nombre);
        if (antiguo && TieneColumna(columnas, antiguo)) {
          origen.push_back(antiguo);
          destino.push_back(c->nombre);
        }
      }
      if (!incompleta) continue;

      const std::string nueva = std::string(t->nombre) + "_NUEVA";
      if (CreaTabla(nueva.c_str(), t->campos) < 0) {
        resultado = -1;
        continue;
      }
      if (!destino.empty()) {
        try {
          ConexionMDB.Ejecuta("INSERT INTO " + EntrecomillaNombre(nueva) + " (" + ListaComas(destino) +
                              ") SELECT " + ListaComas(origen) + " FROM " + EntrecomillaNombre(t->nombre));
        } catch (const ErrorBaseDatos &) {
          resultado = -1;
        }
      }
      if (BorraTabla(t->nombre, rutaBaseDatos_.c_str()) != MODULO_DATOS_OK) {
        resultado = -1;
        continue;
      }
      if (CreaTabla(t->nombre, t->campos) < 0) {
        resultado = -1;
        continue;
      }
      try {
        ConexionMDB.Ejecuta("INSERT INTO " + EntrecomillaNombre(t->nombre) + " SELECT * FROM " +
                            EntrecomillaNombre(nueva));
      } catch (const ErrorBaseDatos &) {
        resultado = -1;
      }
      if (resultado != -1)
        resultado = BorraTabla(nueva.c_str(), rutaBaseDatos_.c_str()) != MODULO_DATOS_OK ? -1 : 1;
    } catch (const ErrorBaseDatos &) {
      resultado = -1;
    }
  }
  ConexionMDB.Cierra();

  if (resultado == -1) {
    fs::remove(fichero, ec);
    fs::rename(copia, fichero, ec);
  } else {
    fs::remove(copia, ec);
  }
  return resultado;
}
