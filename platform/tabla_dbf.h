// Reader of dBASE III/IV table files (".DBF"), as the catalogue program exports them. The whole
// file is read and checked at once; texts are converted to UTF-8 from the code page that the
// language driver byte names (437, 850 or Windows-1252; unknown drivers read as Windows-1252).
// Deleted records are left out. Values: C texts without their trailing blanks; N and F numbers
// (blank = null; whole numbers without decimals as integers); L yes/no as -1 / 0 (blank or '?' =
// null); D dates as "YYYYMMDD" text (blank = null); memo fields are not read (null).
#pragma once

#include "platform/valor_base_datos.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct CampoDBF {
  std::string nombre;
  char tipo = 'C';
  uint8_t longitud = 0;
  uint8_t decimales = 0;
};

class TablaDBF {
public:
  // Reads a table file; false (with the reason in `error`) for a missing or malformed file, in
  // which case the table is left empty.
  bool Lee(const std::filesystem::path &fichero, std::string *error = nullptr);
  // The same on bytes already in memory.
  bool LeeBytes(std::string_view bytes, std::string *error = nullptr);

  const std::vector<CampoDBF> &ObtenCampos() const { return campos_; }
  int ObtenNumFilas() const { return static_cast<int>(filas_.size()); }
  // Windows code page of the texts (437, 850 or 1252).
  int ObtenPaginaCodigos() const { return pagina_; }

  // Index of a column by name, any letter case; -1 when there is none.
  int BuscaCampo(std::string_view nombre) const;
  // The value of a row (0-based) and column; null for a column that does not exist.
  const ValorBaseDatos &Valor(int fila, int campo) const;
  const ValorBaseDatos &Valor(int fila, std::string_view nombre) const;

private:
  std::vector<CampoDBF> campos_;
  std::vector<std::vector<ValorBaseDatos>> filas_;
  int pagina_ = 1252;
};
