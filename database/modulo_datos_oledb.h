// The data module: the single object through which every database operation of the program
// passes. It owns the connection to one project database file (ConexionMDB: the exchange database
// "proyecto.mdb" of the temporary folder, the working folder's, or another file an operation
// switches to for a moment) and the connection to one folder of dBASE tables (ConexionDBF: the
// catalogue program's exports). It remembers the file and folder each is set to so that an
// operation can switch and restore them.
//
// Conventions of every query operation: it makes its own query object on ConexionMDB for the call
// and frees it on every path; every value is a bound parameter, table and column names come from
// the program's own constants and the schema. Results: bool for connection and single-table
// operations; otherwise 0 success or nothing to do, 1 something changed, -1 failure, other
// negative codes named per operation (-3 no query object). Some operations catch the provider's
// ErrorBaseDatos and turn it into their result, the others let it reach the caller; each says
// which. Main thread only; not reentrant.
#pragma once

#include "platform/conexion_base_datos.h"
#include "platform/conexion_carpeta_dbf.h"

#include <string>

struct EstructuraCampo;
struct Lista;
struct Plano;
struct ProductoColocado;
struct Proyecto;
struct Punto;
struct ReferenciaCatalogo;
class ConsultaBaseDatos;

class TModuloDatosOLEDB {
public:
  TModuloDatosOLEDB();
  // Closes the connection and deletes the exchange database of the temporary folder when the
  // module is set to it; never any other file.
  ~TModuloDatosOLEDB();
  TModuloDatosOLEDB(const TModuloDatosOLEDB &) = delete;
  TModuloDatosOLEDB &operator=(const TModuloDatosOLEDB &) = delete;

  ConexionBaseDatos ConexionMDB;
  ConexionCarpetaDBF ConexionDBF;

  // --- Connections ---
  // Sets ConexionMDB to the file (closed when the file changed); the same file in another letter
  // case changes nothing. False (and "Error while connecting") on failure, or for a null file.
  bool PonBaseDatos(const char *fichero);
  bool ConectaMDB();
  bool DesconectaMDB();
  // The file last set by PonBaseDatos; null when none was ever set. The module keeps ownership.
  const char *ObtenRutaBaseDatos() const;
  bool PonCarpetaDBF(const char *carpeta);
  // Sets ConexionDBF to the folder of a table file (the text before its last '/' or '\') and opens it.
  bool AbreDBF(const char *fichero);
  bool ConectaDBF();
  bool DesconectaDBF();
  const char *ObtenCarpetaDBF() const;

  // --- Table helpers ---
  // Drops a table from a database file (switching to it for the call): 0 done or no such table,
  // -1 failure. Restores the previous file and open state. Shows no message.
  int BorraTabla(const char *tabla, const char *fichero);
  // Deletes every row of a table of the current database; false when the statement failed.
  bool VaciaTabla(const char *tabla);

  // --- Schema ---
  // 0 created with its indexes; -1 null argument or a table of that name exists; -2 creating the
  // table failed; -3 creating an index failed (the table stays).
  int CreaTabla(const char *tabla, const EstructuraCampo *campos);
  // Brings the current database up to the schema: 1 tables created or rebuilt, 0 it matched, -1
  // failure (the file is then restored byte for byte from its backup). Leaves ConexionMDB closed.
  int ActualizaEsquema();

  // --- Products table and references ---
  // Rebuilds the program-wide reference list from PRODUCTOS and then the sign sheets: -1 failure,
  // 0 when the database file does not exist, else the result of CargaFichasRotulos.
  int CargaReferencias();
  // The CAT_ELEMENTOS rows of one set as a new list of ElementoConjunto; null for a null code.
  Lista *CargaElementosReferencia(const char *codigo);
  bool ExisteReferenciaProducto(const char *nombre);
  bool ExisteCodigoProducto(const char *codigo);
  // Gives the code-less rows of a reference name the code (and a null Catalogo); reloads the
  // references in every case. False for a null argument or a failed update.
  bool PonCodigoReferencia(const char *nombre, const char *codigo);
  // "EUR_000", "ESP_000" or "XXX_000", deduced from the prices of the first row (or, for an empty
  // table, from the user INI's QORVE/PRECIOSENCATALOGO). Query failures reach the caller.
  std::string DeduceCatalogoPorPrecios();
  // Inserts the PRODUCTOS row of a placed product's reference (in a transaction of its own, rolled
  // back on failure) and reloads the references in every case. False for a null record, a failed
  // insert or a failed reload.
  bool InsertaProductoLuminaria(const ProductoColocado *luminaria);
  // Makes sure every project-level product has its PRODUCTOS row: -1 null project; 0 no list or
  // nothing written; else 1 or -1, the outcome of the last insert or code change.
  int GuardaProductosProyecto(Proyecto *proyecto);
  // Refreshes name, code and type of the project-level products from PRODUCTOS: 1 something
  // changed, 0 nothing, -1 null project or no list. Query failures reach the caller.
  int ActualizaProductosProyecto(Proyecto *proyecto);

  // --- Catalogue elements and sign sheets ---
  // Rebuilds the sign-sheet list: 0 ok (also when the database file does not exist: the list is
  // then left as it was), -1 no memory.
  int CargaFichasRotulos();
  int PreparaConsultaProductos(ConsultaBaseDatos &consulta);
  // Fills and opens the three queries of the preselected-products grid. Always 0.
  int ListaProductosPresupuesto(ConsultaBaseDatos &productos, ConsultaBaseDatos &colocados, const char *idPlano,
                                bool otros, bool balizas, bool luminarias, bool filtrar, ConsultaBaseDatos &tramos);
  // Deletes a catalogue product by code (with its set elements) or, without a code, by name.
  bool BorraProducto(const char *codigo, const char *nombre);
  // Deletes the catalogue rows of products that nothing uses: 0 ok, 1 a statement failed.
  int PurgaProductosNoUsados();

private:
  // True when PRODUCTOS has a row with that Referencia and a null Codigos.
  bool HayReferenciaSinCodigo(const char *nombre);

  std::string rutaBaseDatos_;
  bool hayRutaBaseDatos_ = false;
  std::string carpetaDBF_;
  bool hayCarpetaDBF_ = false;
};

// The program-wide instance; null outside CreaModuloDatos … DestruyeModuloDatos.
extern TModuloDatosOLEDB *ModuloDatosOLEDB;
void CreaModuloDatos();
void DestruyeModuloDatos();

// Begins a transaction on the project database, deletes the catalogue product
// (TModuloDatosOLEDB::BorraProducto), commits when that succeeded and rolls back otherwise.
bool BorraProductoCatalogo(const char *codigo, const char *nombre);
