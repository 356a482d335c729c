// Small operations on single product rows: the code of a reference, the test for a code-less
// row, and the two increments of the usage counter Utilizados (the recount lives with the other
// counters). A use names its row by code, or without a code by name among the code-less rows.
#include "database/modulo_datos_oledb.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
bool EsTablaDBF(const char *tabla) { return std::strstr(tabla, ".DBF") || std::strstr(tabla, ".dbf"); }

// The WHERE clause and its values for the rows of a use.
std::string ClaveUso(const char *codigo, const char *nombre, std::vector<ValorBaseDatos> &valores) {
  if (codigo) {
    valores.emplace_back(codigo);
    return " WHERE Codigos = ?";
  }
  valores.emplace_back(nombre);
  return " WHERE Referencia = ? AND Codigos IS NULL";
}
} // namespace

char *TModuloDatosOLEDB::ObtenCodigoReferencia(const char *nombre) {
  if (!nombre) return nullptr;
  try {
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT Codigos FROM PRODUCTOS WHERE Referencia = ?");
    q.AnnadeParametro(nombre);
    q.Abre();
    if (q.EsFin() || q.Campo("Codigos").EsNulo()) return nullptr;
    const std::string codigo = q.Campo("Codigos").ComoTexto();
    char *r = new char[codigo.size() + 1];
    std::memcpy(r, codigo.c_str(), codigo.size() + 1);
    return r;
  } catch (const ErrorBaseDatos &) {
    return nullptr;
  }
}

bool TModuloDatosOLEDB::ExisteReferenciaSinCodigo(const char *tabla, const char *nombre) {
  if (!tabla || !nombre) return false;
  try {
    if (EsTablaDBF(tabla)) {
      const TablaDBF t = ConexionDBF.LeeTabla(tabla);
      const int ref = t.BuscaCampo("REFERENCIA"), cod = t.BuscaCampo("CODIGOS");
      if (ref < 0) return false;
      for (int f = 0; f < t.ObtenNumFilas(); ++f) {
        const ValorBaseDatos &v = t.Valor(f, ref);
        const ValorBaseDatos &c = cod < 0 ? v : t.Valor(f, cod);
        // A dBASE text field has no null: a blank code stands for none.
        const bool sinCodigo = cod < 0 || c.EsNulo() || (c.EsTexto() && c.Texto().empty());
        if (v.EsTexto() && IgualSinMayusculas(v.Texto(), nombre) && sinCodigo) return true;
      }
      return false;
    }
    ConsultaBaseDatos q(ConexionMDB);
    // The table name is one of the program's own (PRODUCTOS): it cannot be bound.
    if (std::strpbrk(tabla, "\"`[]; ")) return false;
    q.PonSQL(std::string("SELECT COUNT(*) AS N FROM \"") + tabla + "\" WHERE Referencia = ? AND Codigos IS NULL");
    q.AnnadeParametro(nombre);
    q.Abre();
    return !q.EsFin() && q.Campo("N").ComoEntero() > 0;
  } catch (const ErrorBaseDatos &) {
    return false;
  }
}

bool TModuloDatosOLEDB::SumaUtilizados(const char *codigo, const char *nombre, int cantidad) {
  if (!codigo && !nombre) return false;
  std::vector<ValorBaseDatos> valores{ValorBaseDatos(cantidad)};
  const std::string clave = ClaveUso(codigo, nombre, valores);
  try {
    ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = COALESCE(Utilizados, 0) + ?" + clave, valores);
    return true;
  } catch (const ErrorBaseDatos &) {
    return false;
  }
}

int TModuloDatosOLEDB::RestaUtilizados(const char *codigo, const char *nombre, int cantidad) {
  if (!codigo && !nombre) return -1;
  try {
    std::vector<ValorBaseDatos> valores;
    const std::string clave = ClaveUso(codigo, nombre, valores);
    ConsultaBaseDatos q(ConexionMDB);
    q.PonSQL("SELECT Utilizados FROM PRODUCTOS" + clave);
    for (const ValorBaseDatos &v : valores) q.AnnadeParametro(v);
    q.Abre();
    const double actual = q.EsFin() ? 0.0 : q.Campo("Utilizados").ComoDouble();
    q.Cierra();
    if (actual >= cantidad) {
      std::vector<ValorBaseDatos> p{ValorBaseDatos(cantidad)};
      p.insert(p.end(), valores.begin(), valores.end());
      ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = COALESCE(Utilizados, 0) - ?" + clave, p);
      return 0;
    }
    ConexionMDB.Ejecuta("UPDATE PRODUCTOS SET Utilizados = 0" + clave, valores);
    return -2;
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
}
