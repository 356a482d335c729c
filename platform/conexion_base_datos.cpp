/*
 * Wraps one SQLite handle that is opened on demand and fully set up before it is stored in bd_.
 * Statements run through ConsultaBaseDatos objects, which the connection tracks by plain pointer
 * so that it can end them before it closes or rolls back. Whether a transaction is open is asked
 * of SQLite each time, not kept in a flag. Creating an empty database uses a separate handle and
 * leaves no connection open.
 */
#include "platform/conexion_base_datos.h"

#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/fallo_base_datos.h"
#include "platform/instancia_unica.h"
#include "platform/mayusculas.h"
#include "platform/texto_sin_caso.h"
#include "platform/tipos_jet.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace {
// Time a statement waits for a file that another program is writing.
constexpr int kEsperaOcupadoMs = 5000;

// SQLite passes lengths in bytes and does not promise a terminating zero, hence the views. Indexes
// built with this collation are stored in its order, so a change to the comparison would leave
// them inconsistent until rebuilt.
int ComparaColacion(void *, int n1, const void *a, int n2, const void *b) {
  return ComparaSinCaso(std::string_view(static_cast<const char *>(a), static_cast<size_t>(n1)),
                        std::string_view(static_cast<const char *>(b), static_cast<size_t>(n2)));
}

// round(x[, n]) with halves to even, as the system's queries expect.
void RedondeaPar(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
      (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
    sqlite3_result_null(ctx);
    return;
  }
  const double x = sqlite3_value_double(argv[0]);
  // Digits outside 0 to 15 are clamped, so a negative count rounds to a whole number. With n = 0,
  // 2.5 gives 2 and 3.5 gives 4; with n = 2, 0.125 scales to 12.5 and gives 0.12.
  const int n = argc > 1 ? std::clamp(sqlite3_value_int(argv[1]), 0, 15) : 0;
  const double escala = std::pow(10.0, n);
  const double r = std::nearbyint(x * escala) / escala; // the default rounding mode: to even
  // Scaling can overflow: 1e300 with n = 15 becomes infinity, and then x is returned unrounded.
  sqlite3_result_double(ctx, std::isfinite(r) ? r : x);
}

// Must run before the handle is closed, because the message is read from it. Without a handle, the
// text comes from the result code alone.
[[noreturn]] void Falla(sqlite3 *bd, int rc, const std::string &que) {
  std::string m = que + ": " + (bd ? sqlite3_errmsg(bd) : sqlite3_errstr(rc));
  throw ErrorBaseDatos(m, rc);
}
} // namespace

ConexionBaseDatos::~ConexionBaseDatos() { Cierra(); }

void ConexionBaseDatos::PonFichero(const std::filesystem::path &fichero) {
  Cierra();
  fichero_ = fichero;
}

void ConexionBaseDatos::Abre() {
  if (bd_) return;
  CuentaLlamadaBaseDatos();
  if (fichero_.empty()) throw ErrorBaseDatos("no se ha indicado la base de datos");
  CompruebaCarpetaEscritura();
  // Kept in a local until everything below has succeeded, so a failure leaves the connection
  // closed and a later call can try again.
  sqlite3 *bd = nullptr;
  int rc = sqlite3_open_v2(fichero_.c_str(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  try {
    if (rc != SQLITE_OK) Falla(bd, rc, "no se puede abrir " + fichero_.string());
    // From here on, error codes carry SQLite's extended detail; the low byte is still the primary
    // code.
    sqlite3_extended_result_codes(bd, 1);
    sqlite3_busy_timeout(bd, kEsperaOcupadoMs);
    // Collations and functions belong to the connection, not to the file, so they are registered
    // at each opening. The two round() calls replace the built-in function for one and for two
    // arguments separately.
    rc = sqlite3_create_collation_v2(bd, kColacionTexto, SQLITE_UTF8, nullptr, ComparaColacion, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_create_function_v2(bd, "round", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      RedondeaPar, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_create_function_v2(bd, "round", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      RedondeaPar, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Falla(bd, rc, "no se puede preparar la conexión");
    // Reading the schema fails here for a file that is not a database; the journal mode is
    // forced back to a rollback journal whatever the file was left in.
    rc = sqlite3_exec(bd, "SELECT count(*) FROM sqlite_master; PRAGMA journal_mode=DELETE;", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) Falla(bd, rc, "no se puede abrir " + fichero_.string());
  } catch (...) {
    // SQLite usually hands back a handle even when opening fails, and it must be released; closing
    // a null one does nothing.
    sqlite3_close_v2(bd);
    throw;
  }
  bd_ = bd;
}

void ConexionBaseDatos::CompruebaCarpetaEscritura() const {
  if (!RutaEnCarpetaBloqueoIntacta(fichero_))
    throw ErrorBaseDatos("the folder of " + fichero_.string() +
                             " was deleted or replaced since the program started: nothing is written there",
                         kErrorBaseDatosCarpetaSustituida);
}

void ConexionBaseDatos::Cierra() {
  if (!bd_) return;
  // Closing a query must not change consultas_, or this loop's iterator would become invalid. The
  // queries stay registered, so they are still tracked if the connection is opened again.
  for (ConsultaBaseDatos *c : consultas_) c->Cierra();
  if (!sqlite3_get_autocommit(bd_)) sqlite3_exec(bd_, "ROLLBACK", nullptr, nullptr, nullptr);
  // If a statement were still unfinished, this call would put off the release until it ends
  // instead of failing.
  sqlite3_close_v2(bd_);
  bd_ = nullptr;
}

// The list does not own its queries. One destroyed without being removed here would leave Cierra
// calling a dead object.
void ConexionBaseDatos::OlvidaConsulta(ConsultaBaseDatos *c) {
  consultas_.erase(std::remove(consultas_.begin(), consultas_.end(), c), consultas_.end());
}

// Never returns null, since Abre either sets the handle or throws. The pointer is good only until
// Cierra.
sqlite3 *ConexionBaseDatos::ObtenManejador() {
  Abre();
  return bd_;
}

// Autocommit is off between BEGIN and its end. SQLite can roll back by itself after some errors,
// such as a full disk, and asking it keeps the answer right.
bool ConexionBaseDatos::EstaEnTransaccion() const { return bd_ && !sqlite3_get_autocommit(bd_); }

void ConexionBaseDatos::IniciaTransaccion() {
  if (EstaEnTransaccion()) throw ErrorBaseDatos("ya hay una transacción abierta");
  // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not at the
  // first change inside the transaction.
  Ejecuta("BEGIN IMMEDIATE");
}

void ConexionBaseDatos::ConfirmaTransaccion() {
  if (!EstaEnTransaccion()) throw ErrorBaseDatos("no hay ninguna transacción abierta");
  // When COMMIT fails because the file is busy, SQLite keeps the transaction open, so it can be
  // retried or rolled back.
  Ejecuta("COMMIT");
}

void ConexionBaseDatos::AnulaTransaccion() {
  if (!EstaEnTransaccion()) throw ErrorBaseDatos("no hay ninguna transacción abierta");
  // Pending reads would keep the rollback from undoing everything; they end with the transaction.
  for (ConsultaBaseDatos *c : consultas_) c->Cierra();
  Ejecuta("ROLLBACK");
}

std::vector<std::string> ConexionBaseDatos::ListaTablas() {
  std::vector<std::string> r;
  ConsultaBaseDatos q(*this);
  // An unescaped underscore in LIKE matches any character and would also hide a user table named,
  // say, "sqlitedatos".
  q.PonSQL("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
           "ORDER BY name");
  for (q.Abre(); !q.EsFin(); q.Siguiente()) r.push_back(q.CampoEn(0).ComoTexto());
  return r;
}

std::vector<std::string> ConexionBaseDatos::ListaColumnas(std::string_view tabla) {
  std::vector<std::string> r;
  ConsultaBaseDatos q(*this);
  q.PonSQL("SELECT name FROM pragma_table_info(?) ORDER BY cid");
  q.AnnadeParametro(std::string(tabla));
  for (q.Abre(); !q.EsFin(); q.Siguiente()) r.push_back(q.CampoEn(0).ComoTexto());
  return r;
}

bool ConexionBaseDatos::ExisteTabla(std::string_view tabla) {
  for (const std::string &t : ListaTablas())
    if (IgualSinMayusculas(t, tabla)) return true;
  return false;
}

int64_t ConexionBaseDatos::Ejecuta(std::string_view sql, const std::vector<ValorBaseDatos> &parametros) {
  ConsultaBaseDatos q(*this);
  q.PonSQL(std::string(sql));
  // Values bind by position: the first one goes to the first ?.
  for (const ValorBaseDatos &v : parametros) q.AnnadeParametro(v);
  return q.Ejecuta();
}

void ConexionBaseDatos::CreaBaseDatosVacia(const std::filesystem::path &fichero) {
  CuentaLlamadaBaseDatos();
  std::error_code ec;
  // A path whose existence cannot be determined is refused as well, with the same message.
  if (std::filesystem::exists(fichero, ec) || ec) throw ErrorBaseDatos("ya existe " + fichero.string());
  sqlite3 *bd = nullptr;
  int rc = sqlite3_open_v2(fichero.c_str(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // A table made and dropped writes the file header, so the new file is a complete database.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(bd, "PRAGMA journal_mode=DELETE; CREATE TABLE orbel_vacia(a); DROP TABLE orbel_vacia;",
                      nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // The text from sqlite3_errmsg belongs to the handle, so it is copied before closing.
    std::string m =
        "no se puede crear " + fichero.string() + ": " + (bd ? sqlite3_errmsg(bd) : sqlite3_errstr(rc));
    sqlite3_close_v2(bd);
    throw ErrorBaseDatos(m, rc);
  }
  sqlite3_close_v2(bd);
}
