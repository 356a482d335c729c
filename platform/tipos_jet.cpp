/*
 * Builds the text of a SQLite column definition from a name, a type matched in any letter case and
 * a size, throwing on a type outside the known set.
 */
#include "platform/tipos_jet.h"

#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"
#include "platform/texto_sin_caso.h"

std::string EntrecomillaNombre(std::string_view nombre) {
  std::string r = "\"";
  for (char c : nombre) {
    r += c;
    if (c == '"') r += '"';
  }
  return r + "\"";
}

std::string DefineColumnaJet(std::string_view nombre, std::string_view tipo, uint32_t tamano, bool noNulo) {
  const std::string n = EntrecomillaNombre(nombre);
  std::string d = n + " ";
  const std::string t = AMayusculas(tipo);
  if (t == "TEXT") {
    d += "TEXT(" + std::to_string(tamano) + ") COLLATE " + kColacionTexto;
    // A size of 0 adds no length check; with 40, a text of 41 characters is refused.
    if (tamano > 0) d += " CHECK(length(" + n + ")<=" + std::to_string(tamano) + ")";
  } else if (t == "SINGLE") {
    // FLOAT gives the column REAL affinity in SQLite, while the leading SINGLE is the prefix
    // EsTipoDeclaradoSingle tests for.
    d += "SINGLE FLOAT";
  } else if (t == "DOUBLE") {
    d += "DOUBLE";
  } else if (t == "LONG") {
    d += "LONG INTEGER";
  } else if (t == "COUNTER") {
    d += "INTEGER PRIMARY KEY AUTOINCREMENT";
  } else if (t == "BIT") {
    d += "BIT DEFAULT 0";
  } else {
    throw ErrorBaseDatos("tipo de columna desconocido: " + std::string(tipo));
  }
  d += noNulo ? " NOT NULL" : " NULL";
  return d;
}

bool EsTipoDeclaradoSingle(const char *tipoDeclarado) {
  if (!tipoDeclarado) return false;
  const std::string t = AMayusculas(tipoDeclarado);
  return t.rfind("SINGLE", 0) == 0;
}
