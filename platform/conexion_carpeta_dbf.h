// A connection to one folder of dBASE table files (the catalogue program's exports). Opening it
// checks that the folder exists; tables are read by file name in any letter case ("reflum.dbf"
// finds "REFLUM.DBF"; the extension may be left out). Failures raise ErrorBaseDatos.
#pragma once

#include "platform/tabla_dbf.h"

#include <filesystem>
#include <string_view>

class ConexionCarpetaDBF {
public:
  // Sets the folder; an open connection is closed first.
  void PonCarpeta(const std::filesystem::path &carpeta);
  const std::filesystem::path &ObtenCarpeta() const { return carpeta_; }
  void Abre();
  void Cierra() { abierta_ = false; }
  bool EstaAbierta() const { return abierta_; }
  // Reads a table of the folder (opening the connection when it is closed).
  TablaDBF LeeTabla(std::string_view nombre);

private:
  std::filesystem::path carpeta_;
  bool abierta_ = false;
};
