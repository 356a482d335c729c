// Small operations on single product rows: the code of a reference and the test for a code-less
// row. The usage counters live with the other counters (contadores_utilizados.cpp).
#include "database/modulo_datos_oledb.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
bool EsNombreTablaDBF(const char *tabla) { return std::strstr(tabla, ".DBF") || std::strstr(tabla, ".dbf"); }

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
    if (EsNombreTablaDBF(tabla)) {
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
    q.PonSQL(std::string("SELECT COUNT(*) AS N FROM \"") + tabla +
             "\" WHERE Referencia = ? AND Codigos IS NULL");
    q.AnnadeParametro(nombre);
    q.Abre();
    return !q.EsFin() && q.Campo("N").ComoEntero() > 0;
  } catch (const ErrorBaseDatos &) {
    return false;
  }
}
