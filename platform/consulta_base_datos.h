// A query object on a ConexionBaseDatos: one statement with positional parameters (?), either
// opened (a SELECT: its rows are walked one by one, columns read by name without regard to letter
// case) or executed (any other statement: the number of rows affected). Values are always bound,
// never written into the statement text. Failures raise ErrorBaseDatos. The query is closed and
// its statement freed by Cierra, by PonSQL, by its destructor and when its connection closes.
#pragma once

#include "platform/valor_base_datos.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;
class ConexionBaseDatos;

// One column of the current row.
class CampoConsulta {
public:
  const std::string &ObtenNombre() const { return nombre_; }
  const ValorBaseDatos &ObtenValor() const { return valor_; }
  bool EsNulo() const { return valor_.EsNulo(); }
  // Conversions as the system's data components make them: null gives 0, 0.0 or ""; a number
  // read as an integer is rounded with halves to even; a text read as a number is parsed in the C
  // locale (a text that is no number raises ErrorBaseDatos, as does an integer out of 32 bits).
  double ComoDouble() const;
  // A money amount (a price): the number as stored, never rounded to a SINGLE column's precision,
  // so that sums and prints are right to the cent (12.4 € read through single precision is
  // 12.3999996 €, 4,000,000,000 units of it 1,525.88 € short). Otherwise as ComoDouble.
  double ComoImporte() const;
  int32_t ComoEntero() const;
  std::string ComoTexto() const;
  bool ComoBool() const { return ComoDouble() != 0.0; }

private:
  friend class ConsultaBaseDatos;
  std::string nombre_;
  bool single_ = false; // a SINGLE column: values come back as the 32-bit float stored
  ValorBaseDatos valor_;
  double guardado_ = 0.0; // a real number as stored, before a SINGLE column's rounding
};

// The field's text; absent for a null field.
inline std::optional<std::string> CampoTextoOpcional(const CampoConsulta &c) {
  if (c.EsNulo()) return std::nullopt;
  return c.ComoTexto();
}

class ConsultaBaseDatos {
public:
  explicit ConsultaBaseDatos(ConexionBaseDatos &conexion);
  ~ConsultaBaseDatos();
  ConsultaBaseDatos(const ConsultaBaseDatos &) = delete;
  ConsultaBaseDatos &operator=(const ConsultaBaseDatos &) = delete;

  // Sets the statement text; closes the query and clears its parameters.
  void PonSQL(std::string sql);
  const std::string &ObtenSQL() const { return sql_; }
  void AnnadeParametro(ValorBaseDatos valor) { parametros_.push_back(std::move(valor)); }
  void LimpiaParametros() { parametros_.clear(); }

  // Opens a row-returning statement and reads its first row (EsFin when there is none).
  void Abre();
  // Runs a statement that returns no rows; the result is the number of rows affected.
  int64_t Ejecuta();
  void Cierra();
  bool EstaAbierta() const { return stmt_ != nullptr; }

  bool EsFin() const { return fin_; }
  void Siguiente();

  int ObtenNumCampos() const { return static_cast<int>(campos_.size()); }
  const CampoConsulta &CampoEn(int i) const { return campos_.at(static_cast<size_t>(i)); }
  // The column of that name, any letter case: null when the result has no such column.
  const CampoConsulta *BuscaCampo(std::string_view nombre) const;
  // The same, for a column that must exist: raises ErrorBaseDatos when it is missing.
  const CampoConsulta &Campo(std::string_view nombre) const;

private:
  friend class ConexionBaseDatos;
  void Prepara();
  void LeeFila();

  ConexionBaseDatos *conexion_;
  std::string sql_;
  std::vector<ValorBaseDatos> parametros_;
  sqlite3_stmt *stmt_ = nullptr;
  bool fin_ = true;
  std::vector<CampoConsulta> campos_;
};
