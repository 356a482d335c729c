// Removal of duplicate reference rows, from PRODUCTOS of a project database or from a catalogue
// export table (whose file is only read: the surviving rows are kept for the import, see
// exportacion_dbf.h). Names and codes compare without regard to letter case, as the database's
// text columns do. Of a group of duplicates one row survives, a row of the given catalogue when
// there is one; which one of equals survives is not promised.
#include "database/exportacion_dbf.h"
#include "database/modulo_datos_oledb.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/mayusculas.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct FilaReferencia {
  int64_t id = 0; // rowid in the database, row index in an export table
  std::optional<std::string> referencia, codigos, catalogo;
};

bool EsTablaDBF(const std::string &fichero) {
  return fichero.find(".DBF") != std::string::npos || fichero.find(".dbf") != std::string::npos;
}

std::optional<std::string> TextoDeValor(const ValorBaseDatos &v) {
  if (v.EsNulo()) return std::nullopt;
  if (v.EsTexto()) return v.Texto();
  if (v.EsEntero()) return std::to_string(v.Entero());
  return std::to_string(v.Double());
}

// A dBASE text field has no null: a blank field stands for one.
std::optional<std::string> TextoExportableDeValor(const ValorBaseDatos &v) {
  std::optional<std::string> t = TextoDeValor(v);
  if (t && t->empty()) return std::nullopt;
  return t;
}

// Which rows go, and in which of the steps (for the result rule).
struct Borrado {
  std::vector<int64_t> limpieza;   // rows without a name (and without name and code)
  std::vector<int64_t> duplicados; // surplus rows of a name or code
  std::vector<int64_t> sinCodigo;  // code-less rows of a name that also has coded rows
};

// Keeps one row of the group (one of the catalogue when there is one); the others are returned.
void SobrantesGrupo(const std::vector<const FilaReferencia *> &grupo, const char *catalogo,
                    std::vector<int64_t> &sobrantes) {
  const FilaReferencia *queda = grupo.front();
  if (catalogo)
    for (const FilaReferencia *f : grupo)
      if (f->catalogo && IgualSinMayusculas(*f->catalogo, catalogo)) {
        queda = f;
        break;
      }
  for (const FilaReferencia *f : grupo)
    if (f != queda) sobrantes.push_back(f->id);
}

Borrado CalculaBorrado(const std::vector<FilaReferencia> &filas, bool conCodigos, const char *catalogo) {
  Borrado b;
  std::vector<const FilaReferencia *> vivas;
  for (const FilaReferencia &f : filas) {
    if (!f.referencia)
      b.limpieza.push_back(f.id);
    else
      vivas.push_back(&f);
  }
  if (!conCodigos) {
    std::map<std::string, std::vector<const FilaReferencia *>> porNombre;
    for (const FilaReferencia *f : vivas) porNombre[AMayusculas(*f->referencia)].push_back(f);
    for (auto &[nombre, grupo] : porNombre)
      if (grupo.size() > 1) SobrantesGrupo(grupo, nullptr, b.duplicados);
    return b;
  }
  std::map<std::string, std::vector<const FilaReferencia *>> sinCodigoPorNombre, porCodigo;
  for (const FilaReferencia *f : vivas) {
    if (f->codigos)
      porCodigo[AMayusculas(*f->codigos)].push_back(f);
    else
      sinCodigoPorNombre[AMayusculas(*f->referencia)].push_back(f);
  }
  for (auto &[nombre, grupo] : sinCodigoPorNombre)
    if (grupo.size() > 1) SobrantesGrupo(grupo, catalogo, b.duplicados);
  for (auto &[codigo, grupo] : porCodigo)
    if (grupo.size() > 1) SobrantesGrupo(grupo, catalogo, b.duplicados);
  // A name that still has a coded row loses its code-less rows.
  const std::set<int64_t> ya(b.duplicados.begin(), b.duplicados.end());
  std::map<std::string, int> conCodigo;
  for (const FilaReferencia *f : vivas)
    if (f->codigos && !ya.count(f->id)) ++conCodigo[AMayusculas(*f->referencia)];
  for (const FilaReferencia *f : vivas)
    if (!f->codigos && !ya.count(f->id) && conCodigo.count(AMayusculas(*f->referencia)))
      b.sinCodigo.push_back(f->id);
  return b;
}

// The de-duplication of an export table: the surviving rows are recorded for the import.
int DepuraTablaDBF(const fs::path &fichero, const char *catalogo) {
  FilasExportacion exp;
  if (!LeeFilasExportacion(fichero, exp)) return -1;
  const int iRef = exp.tabla.BuscaCampo("REFERENCIA");
  const int iCod = exp.tabla.BuscaCampo("CODIGOS");
  const int iCat = exp.tabla.BuscaCampo("CATALOGO");
  if (iRef < 0) return -1;
  std::vector<FilaReferencia> filas;
  for (int f : exp.filas) {
    FilaReferencia r;
    r.id = f;
    r.referencia = TextoExportableDeValor(exp.tabla.Valor(f, iRef));
    if (iCod >= 0) r.codigos = TextoExportableDeValor(exp.tabla.Valor(f, iCod));
    if (iCat >= 0) r.catalogo = TextoExportableDeValor(exp.tabla.Valor(f, iCat));
    filas.push_back(std::move(r));
  }
  const Borrado b = CalculaBorrado(filas, iCod >= 0, catalogo);
  std::set<int64_t> fuera(b.limpieza.begin(), b.limpieza.end());
  fuera.insert(b.duplicados.begin(), b.duplicados.end());
  fuera.insert(b.sinCodigo.begin(), b.sinCodigo.end());
  std::vector<int> quedan;
  for (int f : exp.filas)
    if (!fuera.count(f)) quedan.push_back(f);
  GuardaFilasDepuradas(fichero, quedan);
  // The blind walk of a table without codes does not count as a change.
  const bool cambio = !b.limpieza.empty() || (iCod >= 0 && (!b.duplicados.empty() || !b.sinCodigo.empty()));
  return cambio ? 1 : 0;
}

int DepuraProductos(ConexionBaseDatos &conexion, const char *catalogo) {
  std::vector<FilaReferencia> filas;
  bool conCodigos = false;
  try {
    for (const std::string &c : conexion.ListaColumnas("PRODUCTOS"))
      if (IgualSinMayusculas(c, "Codigos")) conCodigos = true;
    ConsultaBaseDatos q(conexion);
    q.PonSQL(std::string("SELECT rowid AS Fila, Referencia, Catalogo") + (conCodigos ? ", Codigos" : "") +
             " FROM PRODUCTOS ORDER BY rowid");
    for (q.Abre(); !q.EsFin(); q.Siguiente()) {
      FilaReferencia r;
      r.id = q.Campo("Fila").ObtenValor().EsEntero() ? q.Campo("Fila").ObtenValor().Entero() : 0;
      r.referencia = TextoDeValor(q.Campo("Referencia").ObtenValor());
      r.catalogo = TextoDeValor(q.Campo("Catalogo").ObtenValor());
      if (conCodigos) r.codigos = TextoDeValor(q.Campo("Codigos").ObtenValor());
      filas.push_back(std::move(r));
    }
  } catch (const ErrorBaseDatos &) {
    return -1;
  }
  const Borrado b = CalculaBorrado(filas, conCodigos, catalogo);
  int resultado = 0;
  auto borra = [&](const std::vector<int64_t> &ids, bool cuenta) {
    for (int64_t id : ids) {
      try {
        if (conexion.Ejecuta("DELETE FROM PRODUCTOS WHERE rowid = ?", {ValorBaseDatos(id)}) > 0 && cuenta)
          resultado = 1;
      } catch (const ErrorBaseDatos &) {
        if (resultado != 1) resultado = -1;
      }
    }
  };
  borra(b.limpieza, true);
  borra(b.duplicados, conCodigos);
  borra(b.sinCodigo, true);
  return resultado;
}
} // namespace

int TModuloDatosOLEDB::EliminaReferenciasDuplicadas(const char *fichero, const char *catalogo) {
  if (!fichero) return -1;
  const std::string ruta = fichero;
  if (EsTablaDBF(ruta)) {
    // Only the file is read; the connection is opened and put back as the caller left it.
    const std::string carpetaAntes = hayCarpetaDBF_ ? carpetaDBF_ : std::string();
    const bool habiaCarpeta = hayCarpetaDBF_;
    const bool abierta = ConexionDBF.EstaAbierta();
    if (!AbreDBF(fichero)) return -1;
    const int resultado = DepuraTablaDBF(ruta, catalogo);
    if (habiaCarpeta && !IgualSinMayusculas(carpetaAntes, carpetaDBF_)) {
      DesconectaDBF();
      PonCarpetaDBF(carpetaAntes.c_str());
    }
    if (abierta)
      ConectaDBF();
    else
      DesconectaDBF();
    return resultado;
  }
  const bool abierta = ConexionMDB.EstaAbierta();
  const bool habiaRuta = hayRutaBaseDatos_;
  const std::string rutaAntes = rutaBaseDatos_;
  const bool cambia = !habiaRuta || !IgualSinMayusculas(rutaAntes, ruta);
  if (cambia) {
    DesconectaMDB();
    if (!PonBaseDatos(fichero)) return -1;
  }
  const int resultado = DepuraProductos(ConexionMDB, catalogo);
  if (cambia) {
    DesconectaMDB();
    if (habiaRuta) {
      PonBaseDatos(rutaAntes.c_str());
      if (abierta) ConectaMDB();
    }
  } else if (!abierta) {
    DesconectaMDB();
  }
  return resultado;
}
