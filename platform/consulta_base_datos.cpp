/*
 * Carries one SQL statement through SQLite. Prepara compiles it and binds the parameters; then
 * Abre leaves it on its first row for Siguiente to advance, or Ejecuta runs it to its end and
 * frees it. LeeFila copies each row into campos_, so fields hold their own values and
 * CampoConsulta converts them on demand. A query stays registered with its connection from
 * constructor to destructor, so the connection must outlive it.
 */
#include "platform/consulta_base_datos.h"

#include "platform/conexion_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/fallo_base_datos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/texto_sin_caso.h"
#include "platform/tipos_jet.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace {
[[noreturn]] void FallaConsulta(sqlite3 *bd, int rc, const std::string &sql) {
  throw ErrorBaseDatos(std::string(sqlite3_errmsg(bd)) + " [" + sql + "]", rc);
}
} // namespace

double CampoConsulta::ComoDouble() const {
  if (valor_.EsNulo()) return 0.0;
  if (valor_.EsEntero()) return static_cast<double>(valor_.Entero());
  if (valor_.EsDouble()) return valor_.Double();
  if (auto d = LeeDouble(valor_.Texto())) return *d;
  throw ErrorBaseDatos("'" + valor_.Texto() + "' no es un número (" + nombre_ + ")");
}

double CampoConsulta::ComoImporte() const {
  // guardado_ is written only for real values, so after an integer or null it may still hold an
  // earlier row's number; EsDouble keeps that from being read.
  if (single_ && valor_.EsDouble()) return guardado_;
  return ComoDouble();
}

int32_t CampoConsulta::ComoEntero() const {
  if (valor_.EsEntero()) {
    const int64_t v = valor_.Entero();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      throw ErrorBaseDatos("valor fuera de rango (" + nombre_ + ")");
    return static_cast<int32_t>(v);
  }
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double d = std::nearbyint(ComoDouble());
  // Written as a negation so that NaN, which fails both comparisons, is refused too; converting it
  // to an integer would be undefined.
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()))
    throw ErrorBaseDatos("valor fuera de rango (" + nombre_ + ")");
  return static_cast<int32_t>(d);
}

std::string CampoConsulta::ComoTexto() const {
  if (valor_.EsNulo()) return {};
  if (valor_.EsTexto()) return valor_.Texto();
  if (valor_.EsEntero()) return std::to_string(valor_.Entero());
  // Shortest form that reads back as the same value (7 digits for a SINGLE, 15 as the system's
  // float-to-text conversion gives otherwise).
  return FormateaC(single_ ? "%.7g" : "%.15g", valor_.Double());
}

ConsultaBaseDatos::ConsultaBaseDatos(ConexionBaseDatos &conexion) : conexion_(&conexion) {
  conexion_->RegistraConsulta(this);
}

ConsultaBaseDatos::~ConsultaBaseDatos() {
  Cierra();
  conexion_->OlvidaConsulta(this);
}

void ConsultaBaseDatos::PonSQL(std::string sql) {
  Cierra();
  sql_ = std::move(sql);
  // Parameters outlive Cierra and Prepara, so the same statement can be run again with the same
  // values.
  parametros_.clear();
}

void ConsultaBaseDatos::Cierra() {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  // A closed query counts as finished, so a loop on EsFin stops. Clearing campos_ invalidates
  // pointers and references got from BuscaCampo, Campo or CampoEn.
  fin_ = true;
  campos_.clear();
}

void ConsultaBaseDatos::Prepara() {
  Cierra();
  sqlite3 *bd = conexion_->ObtenManejador();
  CuentaLlamadaBaseDatos();
  sqlite3_stmt *st = nullptr;
  int rc = sqlite3_prepare_v2(bd, sql_.c_str(), static_cast<int>(sql_.size()), &st, nullptr);
  if (rc != SQLITE_OK) FallaConsulta(bd, rc, sql_);
  // SQLite accepts a text that is blank or only a comment, and returns no statement for it.
  if (!st) throw ErrorBaseDatos("consulta vacía");
  // Held in stmt_ from here on, so that Cierra frees it on the failure paths below.
  stmt_ = st;
  // A statement that writes (BEGIN IMMEDIATE included) is refused, before it runs, in a folder
  // that may no longer be written.
  if (!sqlite3_stmt_readonly(st)) {
    try {
      conexion_->CompruebaCarpetaEscritura();
    } catch (...) {
      Cierra();
      throw;
    }
  }
  // Checked beforehand because SQLite would run the statement with NULL in place of a parameter
  // left unbound.
  if (sqlite3_bind_parameter_count(st) != static_cast<int>(parametros_.size())) {
    Cierra();
    throw ErrorBaseDatos("número de parámetros distinto del de la consulta [" + sql_ + "]");
  }
  for (size_t i = 0; i < parametros_.size(); ++i) {
    const ValorBaseDatos &v = parametros_[i];
    // SQLite numbers parameters from 1, the vector from 0.
    const int n = static_cast<int>(i) + 1;
    // Text is bound with SQLITE_TRANSIENT: SQLite takes its own copy, so parametros_ may change
    // while the statement is open.
    if (v.EsNulo())
      rc = sqlite3_bind_null(st, n);
    else if (v.EsEntero())
      rc = sqlite3_bind_int64(st, n, v.Entero());
    else if (v.EsDouble())
      rc = sqlite3_bind_double(st, n, v.Double());
    else
      rc = sqlite3_bind_text(st, n, v.Texto().data(), static_cast<int>(v.Texto().size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
      Cierra();
      FallaConsulta(bd, rc, sql_);
    }
  }
}

void ConsultaBaseDatos::Abre() {
  Prepara();
  const int n = sqlite3_column_count(stmt_);
  campos_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const char *nombre = sqlite3_column_name(stmt_, i);
    campos_[static_cast<size_t>(i)].nombre_ = nombre ? nombre : "";
    // A computed column, such as a sum, has no declared type, and SQLite gives null for it.
    campos_[static_cast<size_t>(i)].single_ = EsTipoDeclaradoSingle(sqlite3_column_decltype(stmt_, i));
  }
  // Must come before Siguiente, which returns at once while fin_ is still true from Cierra.
  fin_ = false;
  Siguiente();
}

int64_t ConsultaBaseDatos::Ejecuta() {
  Prepara();
  sqlite3 *bd = sqlite3_db_handle(stmt_);
  int rc;
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {}
  if (rc != SQLITE_DONE) {
    // Built before Cierra, since finalizing the statement may change the message held by the
    // connection.
    const ErrorBaseDatos e(std::string(sqlite3_errmsg(bd)) + " [" + sql_ + "]", rc);
    Cierra();
    throw e;
  }
  const int64_t cambios = sqlite3_changes64(bd);
  Cierra();
  return cambios;
}

void ConsultaBaseDatos::Siguiente() {
  if (!stmt_ || fin_) return;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_DONE) {
    fin_ = true;
    // Past the last row the columns keep their names but read as null, and the query stays open
    // until Cierra.
    for (CampoConsulta &c : campos_) c.valor_ = ValorBaseDatos();
    return;
  }
  if (rc != SQLITE_ROW) {
    const ErrorBaseDatos e(std::string(sqlite3_errmsg(sqlite3_db_handle(stmt_))) + " [" + sql_ + "]", rc);
    Cierra();
    throw e;
  }
  LeeFila();
}

void ConsultaBaseDatos::LeeFila() {
  for (size_t i = 0; i < campos_.size(); ++i) {
    CampoConsulta &c = campos_[i];
    const int col = static_cast<int>(i);
    // SQLite types each value and not the column, so the type is asked again on every row.
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER:
      c.valor_ = ValorBaseDatos(static_cast<int64_t>(sqlite3_column_int64(stmt_, col)));
      break;
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(stmt_, col);
      // In a SINGLE column a stored 0.1 is read as 0.10000000149, while guardado_ keeps 0.1 for
      // ComoImporte.
      c.valor_ = ValorBaseDatos(c.single_ ? static_cast<double>(static_cast<float>(d)) : d);
      c.guardado_ = d;
      break;
    }
    case SQLITE_NULL: c.valor_ = ValorBaseDatos(); break;
    default: {
      // The text is asked for before its size because fetching it may convert the value and change
      // the byte count. The explicit size keeps zero bytes inside the text.
      const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col));
      c.valor_ =
          ValorBaseDatos(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, col))));
    }
    }
  }
}

const CampoConsulta *ConsultaBaseDatos::BuscaCampo(std::string_view nombre) const {
  // When a join returns two columns of the same name the first one wins; the other is reached by
  // position with CampoEn.
  for (const CampoConsulta &c : campos_)
    if (IgualSinMayusculas(c.nombre_, nombre)) return &c;
  return nullptr;
}

const CampoConsulta &ConsultaBaseDatos::Campo(std::string_view nombre) const {
  if (const CampoConsulta *c = BuscaCampo(nombre)) return *c;
  throw ErrorBaseDatos("no existe la columna " + std::string(nombre) + " [" + sql_ + "]");
}

// The values' copies and moves, out of line (platform/valor_base_datos.h says why).
ValorBaseDatos::ValorBaseDatos(const ValorBaseDatos &otro) = default;
ValorBaseDatos::ValorBaseDatos(ValorBaseDatos &&otro) noexcept = default;
ValorBaseDatos &ValorBaseDatos::operator=(const ValorBaseDatos &otro) = default;
ValorBaseDatos &ValorBaseDatos::operator=(ValorBaseDatos &&otro) noexcept = default;
