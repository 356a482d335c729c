// Import of the catalogue program's export table into PRODUCTOS. The table is read whole (with the
// rows its de-duplication left, exportacion_dbf.h); every value reaches the database as a bound
// parameter. Whole-number columns take the export value rounded with halves to even.
#include "database/exportacion_dbf.h"
#include "database/modulo_datos_oledb.h"
#include "database/nombre_fichero_catalogo.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// How a value is converted before it is bound: rounded to a whole number, kept as a double, passed
// as text, or passed as text only when it is a bare file name.
enum class Lectura {
  Entero,
  Real,
  Texto,
  NombreFichero
};

// Pairs a field of the export table with the PRODUCTOS column it fills. The two names can differ,
// as with CODIGOS and Codigos or ConRotulo and NumRotulos, so neither can be derived from the
// other.
struct ColumnaImportada {
  const char *exportacion;
  const char *productos;
  Lectura lectura;
};

// The eighteen columns, in the order of the statements below.
constexpr ColumnaImportada kColumnas[] = {{"UTILIZADAS", "Utilizados", Lectura::Entero},
                                          {"REFERENCIA", "Referencia", Lectura::Texto},
                                          {"FABRICANTE", "Fabricante", Lectura::Texto},
                                          {"CATALOGO", "Catalogo", Lectura::Texto},
                                          {"CODIGOS", "Codigos", Lectura::Texto},
                                          {"TDpOrbel", "TipoDpOrbel", Lectura::Entero},
                                          {"Lumenemerg", "Lumenemerg", Lectura::Entero},
                                          {"LT", "LT", Lectura::Entero},
                                          {"COBERTURA", "Cobertura", Lectura::Real},
                                          {"PRECIO", "Precio", Lectura::Entero},
                                          {"PRICE", "Price", Lectura::Real},
                                          {"FICHNAREL", "FichNarel", Lectura::NombreFichero},
                                          {"Colocacion", "Colocacion", Lectura::Texto},
                                          {"FlujoRotul", "FactorFlujoAccRotulo", Lectura::Real},
                                          {"ConRotulo", "NumRotulos", Lectura::Entero},
                                          {"LumenP", "LumenP", Lectura::Entero},
                                          {"FICHNARELP", "FichNarelP", Lectura::NombreFichero},
                                          {"NOUBICADAS", "NoUbicados", Lectura::Entero}};
constexpr int kNumColumnas = static_cast<int>(std::size(kColumnas));

// Accepts whatever type the field was read as, text included, which goes through LeeDouble. A null
// gives nothing, and Convierte then picks the column's fallback.
std::optional<double> Numero(const ValorBaseDatos &v) {
  if (v.EsEntero()) return static_cast<double>(v.Entero());
  if (v.EsDouble()) return v.Double();
  if (v.EsTexto()) return LeeDouble(v.Texto());
  return std::nullopt;
}

// Numbers are turned into text so that codes compare alike whatever type a column has: the integer
// 1234 and the double 1234.0 both give "1234". Null stays apart from an empty string here.
std::optional<std::string> Texto(const ValorBaseDatos &v) {
  if (v.EsNulo()) return std::nullopt;
  if (v.EsTexto()) return v.Texto();
  if (v.EsEntero()) return std::to_string(v.Entero());
  return FormateaC("%.15g", v.Double());
}

// A dBASE text field has no null: a blank field stands for one.
std::optional<std::string> TextoExportacion(const ValorBaseDatos &v) {
  std::optional<std::string> t = Texto(v);
  if (t && t->empty()) return std::nullopt;
  return t;
}

// Reads export rows through field positions looked up once, in the order of kColumnas. It keeps a
// reference to the rows, so they must outlive it.
class Exportacion {
public:
  explicit Exportacion(FilasExportacion &e) : e_(e) {
    for (int i = 0; i < kNumColumnas; ++i) indice_[i] = e_.tabla.BuscaCampo(kColumnas[i].exportacion);
  }
  bool Tiene(int columna) const { return indice_[columna] >= 0; }
  // Call only when Tiene(columna) holds: a missing field has a negative position.
  const ValorBaseDatos &Valor(int fila, int columna) const { return e_.tabla.Valor(fila, indice_[columna]); }

  // The value that the PRODUCTOS column takes from the row.
  ValorBaseDatos Convierte(int fila, int columna, bool insercion) const {
    const ColumnaImportada &c = kColumnas[columna];
    const bool noUbicados = std::string_view(c.exportacion) == "NOUBICADAS";
    const bool utilizados = std::string_view(c.exportacion) == "UTILIZADAS";
    if (!Tiene(columna)) {
      // A missing field gives null, except NOUBICADAS, which counts as 0. UTILIZADAS needs no such
      // case because ImportaFilas refuses an export without it.
      if (noUbicados) return 0;
      return {};
    }
    const ValorBaseDatos &v = Valor(fila, columna);
    switch (c.lectura) {
    case Lectura::Entero: {
      const std::optional<double> d = Numero(v);
      // The range is tested before rounding, so the cast below fits 32 bits: 2147483647 passes,
      // while 2147483647.4 is rejected. An unusable number becomes 0 in the two usage counts and
      // null in the other whole-number columns.
      if (!d || !std::isfinite(*d) || std::fabs(*d) > 2147483647.0)
        return (noUbicados || utilizados) ? ValorBaseDatos(0) : ValorBaseDatos();
      return static_cast<int64_t>(std::nearbyint(*d)); // the default rounding: halves to even
    }
    case Lectura::Real: {
      const std::optional<double> d = Numero(v);
      if (!d || !std::isfinite(*d)) return {};
      return *d;
    }
    case Lectura::Texto: {
      std::optional<std::string> t = TextoExportacion(v);
      // A new row with no name gets an empty string, not null. An update gets null instead, which
      // ImportaFilas takes as the sign to keep the old name.
      if (!t && insercion && std::string_view(c.exportacion) == "REFERENCIA") return std::string();
      return t;
    }
    case Lectura::NombreFichero: {
      // A name with a folder in it would let a catalogue row reach files outside its folder.
      std::optional<std::string> t = TextoExportacion(v);
      if (t && !EsNombreFicheroSimple(*t)) return {};
      return t;
    }
    }
    return {};
  }

  // One value per column in the order of kColumnas, which is also the order of the question marks
  // in both statements. The parameters are positional, so the two must change together.
  std::vector<ValorBaseDatos> Valores(int fila, bool insercion) const {
    std::vector<ValorBaseDatos> r;
    for (int i = 0; i < kNumColumnas; ++i) r.push_back(Convierte(fila, i, insercion));
    return r;
  }

private:
  FilasExportacion &e_;
  int indice_[kNumColumnas];
};

// Positions within kColumnas, counted from 0; reordering that table means changing these, and the
// literal 0 used for UTILIZADAS.
constexpr int kReferencia = 1;
constexpr int kCodigos = 4;

// The part of a PRODUCTOS row needed to match it and to decide on its deletion. An empty optional
// is a database null, and the WHERE clause treats it differently from an empty string.
struct FilaProducto {
  std::optional<std::string> referencia, codigos;
  double utilizados = 0;
};

// Reads all rows into memory and ends the query, so the caller can update and delete while walking
// the list.
std::vector<FilaProducto> LeeProductos(ConexionBaseDatos &conexion) {
  std::vector<FilaProducto> filas;
  ConsultaBaseDatos q(conexion);
  q.PonSQL("SELECT Referencia, Codigos, Utilizados FROM PRODUCTOS");
  for (q.Abre(); !q.EsFin(); q.Siguiente()) {
    FilaProducto f;
    f.referencia = Texto(q.Campo("Referencia").ObtenValor());
    f.codigos = Texto(q.Campo("Codigos").ObtenValor());
    f.utilizados = q.Campo("Utilizados").ComoDouble();
    filas.push_back(std::move(f));
  }
  return filas;
}

// A product row with no export row is still needed when something of the project uses it.
bool ProductoEnUso(ConexionBaseDatos &conexion, const FilaProducto &p) {
  if (p.utilizados > 0) return true;
  ConsultaBaseDatos q(conexion);
  // A product with a code is looked up by code alone; one without is looked up by name, and only
  // among uses that have no code either.
  if (p.codigos) {
    q.PonSQL("SELECT (SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS WHERE CodRef = ?) + "
             "(SELECT COUNT(*) FROM TRAMOSPRODUCTOS1 WHERE codRef = ?) AS N");
    q.AnnadeParametro(*p.codigos);
    q.AnnadeParametro(*p.codigos);
  } else {
    q.PonSQL("SELECT (SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS WHERE CodRef IS NULL AND Ref = ?) + "
             "(SELECT COUNT(*) FROM TRAMOSPRODUCTOS1 WHERE codRef IS NULL AND nombreRef = ?) AS N");
    q.AnnadeParametro(p.referencia);
    q.AnnadeParametro(p.referencia);
  }
  q.Abre();
  return !q.EsFin() && q.Campo("N").ComoEntero() > 0;
}

// A missing value matches nothing, not even another missing value, so rows lacking both code and
// name are never paired.
bool Coincide(const std::optional<std::string> &a, const std::optional<std::string> &b) {
  return a && b && IgualSinMayusculas(*a, *b);
}

// Makes PRODUCTOS follow the export in two passes: existing rows are updated or deleted first,
// then export rows with no counterpart are inserted. Database errors pass through as exceptions
// for ImportaDBF to catch.
bool ImportaFilas(ConexionBaseDatos &conexion, FilasExportacion &e) {
  const Exportacion exp(e);
  if (!exp.Tiene(0)) return false; // UTILIZADAS must be there
  const bool hayCodigos = exp.Tiene(kCodigos);

  std::string asignaciones;
  std::string columnas;
  for (int i = 0; i < kNumColumnas; ++i) {
    asignaciones += std::string(i ? ", " : "") + kColumnas[i].productos + " = ?";
    columnas += std::string(i ? ", " : "") + kColumnas[i].productos;
  }

  // Updates and deletions.
  for (const FilaProducto &p : LeeProductos(conexion)) {
    // The first matching export row wins. A product with a code is never matched by name, so if
    // the export has no CODIGOS field it finds no row.
    int encontrada = -1;
    for (int f : e.filas) {
      if (p.codigos ? (hayCodigos && Coincide(p.codigos, TextoExportacion(exp.Valor(f, kCodigos))))
                    : Coincide(p.referencia, TextoExportacion(exp.Valor(f, kReferencia)))) {
        encontrada = f;
        break;
      }
    }
    // The key holds the values as read, before the update changes them. Null needs IS NULL because
    // "= ?" never matches it: a product named "A" without a code gives " WHERE Referencia = ? AND
    // Codigos IS NULL" and a single parameter.
    const std::string clave = std::string(" WHERE Referencia ") + (p.referencia ? "= ?" : "IS NULL") +
                              " AND Codigos " + (p.codigos ? "= ?" : "IS NULL");
    std::vector<ValorBaseDatos> claves;
    if (p.referencia) claves.emplace_back(*p.referencia);
    if (p.codigos) claves.emplace_back(*p.codigos);
    if (encontrada >= 0) {
      std::vector<ValorBaseDatos> valores = exp.Valores(encontrada, false);
      // A row never loses its name: an export row without one leaves the name as it was.
      if (valores[kReferencia].EsNulo()) valores[kReferencia] = ValorBaseDatos(p.referencia);
      // The SET values come first and the key values after them, as in the statement: eighteen,
      // then none, one or two.
      valores.insert(valores.end(), claves.begin(), claves.end());
      conexion.Ejecuta("UPDATE PRODUCTOS SET " + asignaciones + clave, valores);
    } else if (!e.filas.empty() || !ProductoEnUso(conexion, p)) {
      // An export without rows is a failed export, not an empty catalogue: what the project
      // uses stays.
      conexion.Ejecuta("DELETE FROM PRODUCTOS" + clave, claves);
    }
  }

  // Insertions, against the rows as they were before the first insert.
  const std::vector<FilaProducto> antes = LeeProductos(conexion);
  const std::string insercion = "INSERT INTO PRODUCTOS (" + columnas + ") VALUES (" + [] {
    std::string s;
    for (int i = 0; i < kNumColumnas; ++i) s += i ? ", ?" : "?";
    return s;
  }() + ")";
  // The list in antes is not refreshed as rows go in, so two new export rows with the same code
  // would both be inserted. A row with neither code nor name matches nothing and is inserted too.
  for (int f : e.filas) {
    const std::optional<std::string> codigo =
        hayCodigos ? TextoExportacion(exp.Valor(f, kCodigos)) : std::nullopt;
    const std::optional<std::string> nombre = TextoExportacion(exp.Valor(f, kReferencia));
    bool existe = false;
    for (const FilaProducto &p : antes)
      if (codigo ? Coincide(p.codigos, codigo) : Coincide(p.referencia, nombre)) {
        existe = true;
        break;
      }
    if (existe) continue;
    if (!exp.Tiene(kReferencia)) return false;
    conexion.Ejecuta(insercion, exp.Valores(f, true));
  }
  return true;
}
} // namespace

bool TModuloDatosOLEDB::ImportaDBF() {
  if (!hayRutaBaseDatos_) return false;
  const std::string ruta = rutaBaseDatos_;
  // The folder decides the table: "x/PROYTMP/proyecto.mdb" reads "x/LUMPRES.DBF", and a path
  // without that exact upper-case text reads REFLUM.DBF.
  const std::string tabla = ruta.find("PROYTMP") != std::string::npos ? "LUMPRES.DBF" : "REFLUM.DBF";
  const size_t barra = ruta.find_last_of("/\\");
  const std::string carpeta = barra == std::string::npos ? std::string() : ruta.substr(0, barra);
  const std::string fichero = carpeta.empty() ? tabla : carpeta + "/" + tabla;

  // Folder and connection states are noted before AbreDBF, which can change them, so that the end
  // of the method can restore them.
  const std::string carpetaAntes = hayCarpetaDBF_ ? carpetaDBF_ : std::string();
  const bool dbfAbierta = ConexionDBF.EstaAbierta();
  const bool mdbAbierta = ConexionMDB.EstaAbierta();
  bool resultado = AbreDBF(fichero.c_str());
  if (resultado) {
    try {
      // The table is looked for in any letter case, as the folder connection does.
      FilasExportacion exp;
      fs::path real = fs::path(carpeta) / tabla;
      std::error_code ec;
      if (!fs::exists(real, ec))
        for (const auto &entrada : fs::directory_iterator(carpeta, ec))
          if (IgualSinMayusculas(entrada.path().filename().string(), tabla)) real = entrada.path();
      // Nothing in PRODUCTOS is touched unless the export was read successfully.
      resultado = LeeFilasExportacion(real, exp) && ImportaFilas(ConexionMDB, exp);
    } catch (const ErrorBaseDatos &) {
      // The error stops here, so the restoring steps below run after a failure as well.
      resultado = false;
    }
  }
  // The earlier folder is set again only if it really changed, letter case aside. With no earlier
  // folder, the connection is just closed.
  if (!IgualSinMayusculas(carpetaAntes, hayCarpetaDBF_ ? carpetaDBF_ : std::string())) {
    DesconectaDBF();
    if (!carpetaAntes.empty()) PonCarpetaDBF(carpetaAntes.c_str());
  }
  if (dbfAbierta)
    ConectaDBF();
  else
    DesconectaDBF();
  // The database connection is left open only if the caller had it open.
  if (!mdbAbierta) DesconectaMDB();
  return resultado;
}
