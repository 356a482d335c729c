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
//
// Results are [[nodiscard]], except those of the connection set-ups (a connection that did not
// open makes the next statement raise ErrorBaseDatos, which its caller handles) and of the
// reference reload (a failed reload keeps the references loaded before).
#pragma once

#include "platform/conexion_base_datos.h"
#include "platform/conexion_carpeta_dbf.h"
#include "core/servicios_gestor_proyectos.h"
#include "core/uuid.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <string>

struct EstructuraCampo;
struct Lista;
struct Plano;
struct ProductoColocado;
struct Proyecto;
struct Punto;
struct ReferenciaCatalogo;
class ConsultaBaseDatos;

// Results shared by the query operations (see above); operations with codes of their own name
// them beside their declaration.
enum ResultadoModuloDatos : int {
  MODULO_DATOS_OK = 0,      // done, or nothing to do
  MODULO_DATOS_CAMBIOS = 1, // something changed
  MODULO_DATOS_FALLO = -1,
  MODULO_DATOS_SIN_CONSULTA = -3,
};
enum EstadoCreaTabla : int {
  CREA_TABLA_OK = 0,
  CREA_TABLA_RECHAZADA = -1, // null argument, or a table of that name exists
  CREA_TABLA_FALLA_TABLA = -2,
  CREA_TABLA_FALLA_INDICE = -3,
};
// RestaUtilizados: the counter was lower than the amount and is now 0.
inline constexpr int RESTA_UTILIZADOS_HASTA_CERO = -2;
enum EstadoModificaNoUbicados : int {
  NO_UBICADOS_OK = 0,
  NO_UBICADOS_SIN_CLAVES = -1,
  NO_UBICADOS_FALLA_LECTURA = -2,
  NO_UBICADOS_FALLA_ESCRITURA = -3,
};
// ActualizaPlanoSiCambia: a null plan.
inline constexpr int ACTUALIZA_PLANO_NULO = -2;
// The marker-light run operations.
enum EstadoTramo : int {
  TRAMO_OK = 0,
  TRAMO_FALLO = -1,
  TRAMO_SIN_REFERENCIA = -2,
  TRAMO_ARGUMENTO_ERRONEO = -4,
};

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
  // Opens ConexionMDB; false after "Error while connecting", or after the box of DirTemporalIntacto
  // when its file lies in the private folder and that folder was deleted or replaced (the
  // connection then refuses every write there too: kErrorBaseDatosCarpetaSustituida).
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
  [[nodiscard]] int BorraTabla(const char *tabla, const char *fichero);
  // Deletes every row of a table of the current database; false when the statement failed.
  [[nodiscard]] bool VaciaTabla(const char *tabla);

  // --- Schema ---
  // 0 created with its indexes; -1 null argument or a table of that name exists; -2 creating the
  // table failed; -3 creating an index failed (the table stays).
  [[nodiscard]] int CreaTabla(const char *tabla, const EstructuraCampo *campos);
  // Brings the current database up to the schema: 1 tables created or rebuilt, 0 it matched, -1
  // failure (the file is then restored byte for byte from its backup). Leaves ConexionMDB closed.
  [[nodiscard]] int ActualizaEsquema();

  // --- Products table and references ---
  // Rebuilds the program-wide reference list from PRODUCTOS and then the sign sheets: -1 failure,
  // 0 when the database file does not exist, else the result of CargaFichasRotulos.
  int CargaReferencias();
  // The CAT_ELEMENTOS rows of one set as a new list of ElementoConjunto; null for a null code.
  Lista *CargaElementosReferencia(const char *codigo);
  [[nodiscard]] bool ExisteReferenciaProducto(const char *nombre);
  [[nodiscard]] bool ExisteCodigoProducto(const char *codigo);
  // Gives the code-less rows of a reference name the code (and a null Catalogo); reloads the
  // references in every case. False for a null argument or a failed update.
  [[nodiscard]] bool PonCodigoReferencia(const char *nombre, const char *codigo);
  // "EUR_000", "ESP_000" or "XXX_000", deduced from the prices of the first row (or, for an empty
  // table, from the user INI's QORVE/PRECIOSENCATALOGO). Query failures reach the caller.
  std::string DeduceCatalogoPorPrecios();
  // Inserts the PRODUCTOS row of a placed product's reference (in a transaction of its own, rolled
  // back on failure) and reloads the references in every case. False for a null record, a failed
  // insert or a failed reload.
  [[nodiscard]] bool InsertaProductoLuminaria(const ProductoColocado *luminaria);
  // Makes sure every project-level product has its PRODUCTOS row: -1 null project; 0 no list or
  // nothing written; else 1 or -1, the outcome of the last insert or code change.
  [[nodiscard]] int GuardaProductosProyecto(Proyecto *proyecto);
  // Refreshes name, code and type of the project-level products from PRODUCTOS: 1 something
  // changed, 0 nothing, -1 null project or no list. Query failures reach the caller.
  [[nodiscard]] int ActualizaProductosProyecto(Proyecto *proyecto);

  // --- Placed products (PRODUCTOSUTILIZADOS) ---
  // A row per placed product, keyed by IdColocado, tied to its plan by IdPlano and to its
  // PRODUCTOS row by CodProd (taken from the reference list: a reference the list does not know is
  // refused). Positions in metres, angles in radians. The insert and the deletes move the usage
  // counters in the same transaction as the rows (one of their own unless the caller holds one).
  // 0 inserted and counted; -1 null argument, unknown reference or failure (nothing stays).
  [[nodiscard]] int InsertaLuminariaColocada(ProductoColocado *luminaria, Plano *plano);
  // Rewrites the row: the rows changed (0 when none matched), -1 on failure. Counters untouched.
  [[nodiscard]] int ActualizaLuminariaColocada(ProductoColocado *luminaria, Plano *plano);
  // Gives the product another reference (code may be null) with its type, texts and sign faces,
  // rewrites its row and moves one unit from the old reference's counter to the new one, all in
  // one transaction. 1 done; 0 the reference is not loaded or the product has no row; -1 null
  // argument or failure. On 0 and -1 the record is left as it was and nothing is stored.
  [[nodiscard]] int CambiaReferenciaLuminaria(ProductoColocado *luminaria, const char *codigo,
                                              const char *nombre, Plano *plano);
  // X and Y of every row of the plan times the factor / minus dx, dy. 0; -1 null plan. Statement
  // failures reach the caller.
  [[nodiscard]] int EscalaLuminariasPlano(Plano *plano, double factor);
  [[nodiscard]] int DesplazaLuminariasPlano(Plano *plano, double dx, double dy);
  // Deletes the row and discounts it: 0; -1 null argument, no such row or failure (nothing changes).
  [[nodiscard]] int BorraLuminariaColocada(ProductoColocado *luminaria, Plano *plano);
  [[nodiscard]] bool ExisteLuminariaColocada(const char *idColocado, Plano *plano);
  // Identifiers of the plan's rows at the luminaire's position (to 0.01 m), provided PRODUCTOS
  // knows its reference name; in the order the query gives them.
  std::vector<std::string> BuscaLuminariasEnPosicion(ProductoColocado *luminaria, Plano *plano);
  // Refreshes the plan's luminaire records from their rows (face masks are kept). MODULO_DATOS_OK;
  // MODULO_DATOS_FALLO for a null plan.
  [[nodiscard]] int LeeLuminariasPlano(Plano *plano);
  // Makes the plan's rows match the list: 1 rows deleted or inserted, 0 nothing done (also when
  // counts match), -1 null argument or the last delete or insert failed. Counters of deleted rows
  // are not touched.
  [[nodiscard]] int SincronizaLuminariasPlano(Lista *luminarias, Plano *plano);
  // Discounts and deletes every row of the plan in one transaction; false (nothing changed) on
  // failure.
  [[nodiscard]] bool BorraLuminariasPlano(const char *idPlano);
  // Counts; statement failures reach the caller (except SumaUnidadesTramosPlano: -1).
  int32_t CuentaRotulosGenericos();
  int32_t CuentaRotulosGenericosPlano(Plano *plano);
  int32_t SumaRotulos();
  int32_t CuentaLuminariasPlano(const char *idPlano);
  int32_t CuentaLuminariasPlanoTipo(const char *idPlano, int8_t tipo);
  int32_t SumaUnidadesTramosPlano(const char *idPlano);
  // Placed rows plus run units of the plan; a negative result of either is returned as it is.
  int32_t CuentaUnidadesPlano(const char *idPlano);
  [[nodiscard]] bool CompruebaProductosLuminariasPlano(const char *idPlano);
  [[nodiscard]] bool CompruebaReferenciasLuminariasPlano(const char *idPlano);
  // Copies the luminaires into the current plan moved by (dx, dy), with new identifiers, rows and
  // counters. 0; -1 null list or the first failure.
  [[nodiscard]] int CopiaLuminariasAPlanoActual(Lista *luminarias, double dx, double dy);

  // --- Refresh of a plan's products from PRODUCTOS ---
  // Luminaires, then (unless they gave -1) stairs: -1 when either gave -1, 1 when either changed
  // something, else 0. Selection failures reach the caller.
  [[nodiscard]] int ActualizaDatosReferenciasPlano(Plano *plano);
  // Refreshes identity and sign state of every placed product of the plan from its PRODUCTOS row
  // and rewrites the changed rows, then checks the sign configurations (warning the user). 1 rows
  // rewritten and the last rewrite succeeded; -1 the last rewrite failed or null plan; 0 nothing
  // to rewrite.
  [[nodiscard]] int ActualizaReferenciasLuminarias(Plano *plano);
  // Refreshes code, name and type of the stairs' marker-light references (nothing is written to
  // the database) and tells the user about references that are no longer marker lights. 1 some
  // stair changed, else 0.
  [[nodiscard]] int ActualizaReferenciasEscaleras(Plano *plano);

  // --- Plans (PLANOS) ---
  // Texts are cut to the sizes of the schema; observations are stored only when given.
  // Rows with that identifier; -1 (after "Error ") when the query failed.
  int32_t CuentaPlanosId(const char *idPlano);
  // Inserts the plan's row; failures reach the caller (ErrorBaseDatos).
  [[nodiscard]] bool RegistraPlano(Plano *plano, const char *observaciones);
  // The same in a transaction; a failure is rolled back and passed on.
  [[nodiscard]] bool InsertaPlano(Plano *plano, const char *observaciones);
  // Rewrites the plan's row in a transaction (true also when no row matched); false for a null
  // plan; a failure is rolled back and passed on.
  [[nodiscard]] bool ActualizaPlano(Plano *plano, const char *observaciones);
  // 1 rewritten, 0 equal (ignoring case), -1 failure, -2 null plan.
  [[nodiscard]] int ActualizaPlanoSiCambia(Plano *plano);
  // Makes sure the plan's row exists and matches, giving the plan a new identifier when another
  // entry of the list or two rows carry it: 1 inserted or updated, 0 nothing to do, -1 failure.
  [[nodiscard]] int SincronizaPlano(Lista *planos, Plano *plano);
  // Deletes the plan's row and, when asked, its placed products and runs first. True when every
  // step succeeded; the steps after a failure still run.
  [[nodiscard]] bool BorraPlano(const char *idPlano, bool conDependientes);
  // Takes the marker lights of the stairs of the plan (open, or held whole by the project) off
  // the usage counters. False when the subtraction failed.
  [[nodiscard]] bool RestaBalizasEscalerasPlano(const char *idPlano);
  // Deletes the rows of plans no longer in the list (with their dependants) and the placed rows
  // without a plan row: 1 something deleted, 0 nothing to do, -1 a step failed ("Error " shown).
  [[nodiscard]] int EliminaPlanosHuerfanos(Lista *planos);
  // The row's observations; nothing when null, empty or no row. Failures reach the caller.
  std::optional<std::string> ObtenObservacionesPlano(const char *idPlano);

  // --- Usage counters of products (Utilizados, NoUbicados) ---
  // A use with a code counts in the rows whose Codigos is that code; a use without a code in the
  // rows whose Codigos is null and whose Referencia is the name. No counter goes below 0: a
  // subtraction larger than the counter leaves 0 (a null counter counts as 0).
  // Adds the signed amount to Utilizados of the matching rows; false when both keys are null or
  // the statement failed.
  [[nodiscard]] bool SumaUtilizados(const char *codigo, const char *nombre, int32_t cantidad);
  // Subtracts: 0 done; -2 the counter was lower than the amount and is now 0; -1 both keys null
  // or a statement failed.
  [[nodiscard]] int RestaUtilizados(const char *codigo, const char *nombre, int32_t cantidad);
  // Utilizados = valor on the matching rows: 0, -1 when the update failed or both keys are null.
  [[nodiscard]] int PonUtilizados(const char *nombre, const char *codigo, int32_t valor);
  // Units held at project level: a positive amount adds to both counters; a negative one removes
  // from both, at most the units not placed (see the .cpp). 0; -1 no keys; -2 read failed; -3
  // update failed.
  [[nodiscard]] int ModificaNoUbicados(const char *nombre, const char *codigo, int32_t cantidad);
  // Utilizados of the first matching row, 0 when none. Read failures reach the caller.
  int32_t ObtenUtilizadosReferencia(const char *nombre, const char *codigo);
  // Adds (signo >= 0) or subtracts (signo < 0) the units (the Utilizados field) of every reference
  // of the list with units > 0: 1 updates made, 0 none, -1 at the first failure (the walk stops).
  [[nodiscard]] int SumaUtilizadosLista(Lista *referencias, int32_t signo);
  // Recomputes every counter from scratch: zero, project-level products, placed products, the
  // stair beacons of the list, runs. 1, or -1 when a step failed (the steps after it are skipped).
  // Connects for the call when the connection was closed and closes it again.
  [[nodiscard]] int RecalculaUtilizados(Proyecto *proyecto, Lista *balizasEscaleras);
  int PonACeroUtilizados();
  [[nodiscard]] int SumaUtilizadosProyecto(Proyecto *proyecto);
  [[nodiscard]] int SumaUtilizadosColocados();
  [[nodiscard]] int SumaUtilizadosTramos();
  // Adds the marker lights of the plan's stairs to the list (ReferenciaCatalogo entries: code,
  // name, type 4, units in Utilizados): a stair with a code adds to the entry with that code, one
  // without to the code-less entry of its name (any letter case); else a new entry is appended.
  // The caller owns the list (element destructor LiberaReferenciaCatalogo). 0.
  int AcumulaReferenciasEscalerasPlano(Plano *plano, Lista *referencias);
  // Makes sure the marker-light reference of every stair of the plan has its PRODUCTOS row (type
  // 4), giving a code-less row of the same name the stair's code when there is one. 0 nothing
  // added; 1 rows added or given a code; -1 at the first failure (the walk stops).
  [[nodiscard]] int AseguraProductosEscalerasPlano(Plano *plano);
  // A PRODUCTOS row with just a reference: 0, -1 when the insert failed.
  [[nodiscard]] int InsertaProductoMinimo(const char *codigo, const char *nombre, int32_t tipo);
  // Makes sure the reference of every run has its PRODUCTOS row: 0, -1 when an insert or code
  // change failed (the walk goes on). Read failures reach the caller.
  [[nodiscard]] int AseguraProductosTramos();
  // Carries names and types of PRODUCTOS into the runs: 0 nothing updated, 1 updated, -1 failure.
  [[nodiscard]] int RefrescaReferenciasTramos();
  // The plans (CabeceraPlano with just the identifier) whose placed products or runs use the
  // reference; a new list owned by the caller; null when out of memory.
  Lista *ObtenPlanosConReferencia(const char *codigo, const char *nombre);
  // Rows of PRODUCTOS in another database file; -1 on failure. Restores file and connection state.
  int32_t CuentaProductosBase(const char *fichero);
  // The PLANOS rows of a database file; nothing when it cannot be opened or read (no box of the
  // module's own). Restores file and connection state.
  std::optional<std::vector<PlanoBaseDatos>> LeePlanosBase(const char *fichero);
  // True when every placed-product row of the plan belongs to a luminaire of its list.
  [[nodiscard]] bool CoincidenColocadasPlano(Plano *plano);

  // --- Marker-light run tables (TRAMOSPRODUCTOS1 and its vertices TRAMOSPRODUCTOSPOLILINEAS) ---
  // Lists of runs hold run codes (zero-ended texts); the operations only read them and put the
  // list's cursor back. Metres. Statuses: 0 ok, -1 a statement failed or a required text is null,
  // -2 no reference, -4 bad argument. Every change of a run's units or reference moves the
  // counters of its reference with it.
  [[nodiscard]] int InsertaTramo(const char *codTramo, const char *idPlano, const char *codRef,
                                 const char *nombreRef, int32_t tipo, int32_t unidades, const char *etiqueta,
                                 double z);
  // Copies a run (its vertices and label position moved by dx, dy) into a plan under a new code
  // written into `nuevoCodigo`. Not atomic: a failed vertex copy leaves the run row.
  [[nodiscard]] int CopiaTramo(const char *codTramo, char nuevoCodigo[kTamIdentificador],
                               const char *idPlano);
  [[nodiscard]] int CopiaTramoDesplazado(const char *codTramo, char nuevoCodigo[kTamIdentificador],
                                         const char *idPlano, double dx, double dy);
  [[nodiscard]] int CopiaTramosDesplazados(Lista *tramos, const char *idPlano, double dx, double dy);
  // Copies every run of a plan into another in one transaction (all or nothing, counters included).
  [[nodiscard]] int CopiaTramosPlano(const char *idOrigen, const char *idDestino);
  // Deletes one run (or, with an empty or null code, every run of the plan) with its vertices and
  // its units, in one transaction.
  [[nodiscard]] int BorraTramos(const char *idPlano, const char *codTramo);
  // Adds / subtracts the units of one run (or of every run of the plan) to / from the counters.
  [[nodiscard]] int SumaUnidadesTramos(const char *idPlano, const char *codTramo);
  [[nodiscard]] int RestaUnidadesTramos(const char *idPlano, const char *codTramo);
  // Read failures of the count reach the caller.
  int32_t CuentaVerticesTramo(const char *codTramo);
  // Inserts a vertex at 0-based position (or -1: after the last), renumbering those from it on.
  // A position beyond the vertex count is refused (-1) so that Orden never has a gap.
  [[nodiscard]] int InsertaVerticeTramo(const char *codTramo, int32_t posicion, double x, double y);
  // Deletes the vertex at a position (or -1: the last), renumbering those after it.
  [[nodiscard]] int BorraVerticeTramo(const char *codTramo, int32_t posicion);
  [[nodiscard]] int MueveVerticeTramo(const char *codTramo, int32_t posicion, double x, double y);
  // A position without a vertex gives (0, 0) and 0; -1 (point untouched) when the read failed.
  [[nodiscard]] int ObtenVerticeTramo(const char *codTramo, int32_t posicion, Punto *punto);
  // Writes x, y of each vertex in order into `vertices`, which holds `maxVertices` pairs; -1 and
  // nothing written when the read failed or the run has more vertices than that.
  [[nodiscard]] int ObtenPuntosTramo(const char *codTramo, double *vertices, int32_t maxVertices);
  // Null when the value is null or the run does not exist. Read failures reach the caller, except
  // for the label (null).
  std::optional<std::string> ObtenCodRefTramo(const char *codTramo);
  std::optional<std::string> ObtenNombreRefTramo(const char *codTramo);
  std::optional<std::string> ObtenEtiquetaTramo(const char *codTramo);
  int32_t ObtenUnidadesTramo(const char *codTramo);
  // 0.0 for a missing run or a null height; -1.0 when the read failed.
  double ObtenAlturaTramo(const char *codTramo);
  int32_t CuentaTramosPlano(const char *idPlano);
  // {left, top, right, bottom} of every vertex of the plan's runs; {0, 0, 0, 0} without vertices.
  // -1 (rectangle {1e6, -1e6, -1e6, 1e6}) when the read failed.
  [[nodiscard]] int ObtenLimitesTramosPlano(const char *idPlano, double rectangulo[4]);
  // Gives a run another reference (known to the reference list, else -1 and nothing changes) and,
  // unless `unidades` is -1, new units; the units move from the old reference's counter to the new.
  [[nodiscard]] int ActualizaReferenciaTramo(const char *codTramo, const char *codRef, const char *nombreRef,
                                             int32_t unidades);
  [[nodiscard]] int ActualizaReferenciaTramos(Lista *tramos, const char *codRef, const char *nombreRef,
                                              int32_t unidades);
  [[nodiscard]] int ActualizaEtiquetaTramo(const char *codTramo, const char *etiqueta);
  [[nodiscard]] int ActualizaEtiquetaTramos(Lista *tramos, const char *etiqueta);
  // Height of the run and of every vertex, in one transaction.
  [[nodiscard]] int PonAlturaTramo(const char *codTramo, double z);
  [[nodiscard]] int DesplazaTramo(const char *codTramo, double dx, double dy);
  [[nodiscard]] int DesplazaTramos(Lista *tramos, double dx, double dy);
  // Moves each run so that its first vertex lies on x = valor (eje 'X'/'x') or y = valor ('Y'/'y').
  [[nodiscard]] int AlineaTramos(Lista *tramos, char eje, double valor);
  // Every vertex of the plan's runs moves by (-dx, -dy), as the plan's placed products do.
  [[nodiscard]] int DesplazaTramosPlano(const char *idPlano, double dx, double dy);
  [[nodiscard]] int EscalaTramosPlano(const char *idPlano, double factor);

  // --- Catalogue elements and sign sheets ---
  // Rebuilds the sign-sheet list: 0 ok (also when the database file does not exist: the list is
  // then left as it was), -1 no memory.
  [[nodiscard]] int CargaFichasRotulos();
  int PreparaConsultaProductos(ConsultaBaseDatos &consulta);
  // Fills and opens the three queries of the preselected-products grid. Always 0.
  int ListaProductosPresupuesto(ConsultaBaseDatos &productos, ConsultaBaseDatos &colocados,
                                const char *idPlano, bool otros, bool balizas, bool luminarias, bool filtrar,
                                ConsultaBaseDatos &tramos);
  // Deletes a catalogue product by code (with its set elements) or, without a code, by name.
  [[nodiscard]] bool BorraProducto(const char *codigo, const char *nombre);
  // Deletes the catalogue rows of products that nothing uses: 0 ok, 1 a statement failed.
  [[nodiscard]] int PurgaProductosNoUsados();
  // Deletes the PRODUCTOS rows foreign to the working catalogue's pricing ("EUR_000": no Price,
  // "ESP_000": no Precio, "XXX_000": any price) that no placed product references, marks the
  // current plan modified when rows went, and sets the references-of-other-catalogues flag from
  // the foreign rows left. 0 (also before any reference list was loaded). Statement failures
  // reach the caller. The reference list is not rebuilt.
  [[nodiscard]] int BorraProductosSinPrecio();

  // --- Catalogue exports and product-row upkeep ---
  // Merges the export table of the current database's folder ("LUMPRES.DBF" in the working
  // folder, else "REFLUM.DBF") into PRODUCTOS: rows the export has are updated, rows it lacks are
  // deleted (an export without rows deletes none that is still in use), new references inserted.
  // Restores the dBASE folder and both open states. False when the table cannot be read or a
  // statement failed (changes already made stay: the caller restores its backup).
  [[nodiscard]] bool ImportaDBF();
  // Removes duplicate reference rows from PRODUCTOS of a database file, or, for a dBASE table
  // (a name holding ".DBF"/".dbf"), from the rows of that table as the import will read them (the
  // file itself is never written). Rows of `catalogo` are preferred. 1 rows removed, 0 none, -1
  // failure. Restores the module's file, dBASE folder and open states.
  [[nodiscard]] int EliminaReferenciasDuplicadas(const char *fichero, const char *catalogo);
  // The Codigos of the PRODUCTOS row of that name (new[]-allocated, the caller frees it with
  // delete[]); null for a null name, no row or a null code.
  char *ObtenCodigoReferencia(const char *nombre);
  // A row of that Referencia with a null Codigos in the table (a dBASE table of the dBASE folder
  // when the name holds ".DBF"/".dbf"); false for a null name or a failed read.
  [[nodiscard]] bool ExisteReferenciaSinCodigo(const char *tabla, const char *nombre);

  // --- Synchronisation of a project database ---
  // Brings the current database in line with the project and plan files of its folder (see
  // sincroniza_proyecto.h); -1 failure, the database then restored byte for byte from its
  // "_AUX" backup; else 1 or 0. Leaves ConexionMDB closed.
  [[nodiscard]] int SincronizaProyecto();
  // 1 the plan's rows (read from its file just now) must be regenerated: its PLANOS row changed,
  // the file was written by another product, or its PRODUCTOSUTILIZADOS rows disagree with its
  // product list or with PRODUCTOS; 0 they agree; -1 failure. Statement failures reach the caller.
  [[nodiscard]] int PlanoRequiereRegenerar(Lista *planos, Plano *plano);
  // Writes the PRODUCTOS rows the plan's luminaires need and their placement rows (giving a
  // luminaire without an identifier the one of a row at its position that no other luminaire
  // carries, else a new one), then drops the rows the list lacks: 1 something written, 0 nothing,
  // -1 failure (a failed insert stops at once; a failed code change is marked and the walk goes
  // on). Statement failures reach the caller.
  [[nodiscard]] int GuardaLuminariasPlano(Plano *plano);
  // Writes a copy of the exchange database into the folder, without plans, placed products and
  // runs, every product's counters at 0 and no AUXILIAR table; the module ends on the exchange
  // database. False on any failure.
  [[nodiscard]] bool CreaBaseSinPlanos(const char *carpeta);

private:
  // Runs the reads of `consulta` on another database file, putting the module's file and open
  // state back after it. False when the file could not be set or put back, or a read failed.
  bool ConsultaOtraBase(const char *fichero, const std::function<void()> &consulta);
  // True when PRODUCTOS has a row with that Referencia and a null Codigos.
  [[nodiscard]] bool HayReferenciaSinCodigo(const char *nombre);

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
