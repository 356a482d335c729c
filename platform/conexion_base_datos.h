// A connection to one project database file ("proyecto.mdb", an SQLite 3 database). It is set to a
// file while closed, opened on demand (a query on a closed connection opens it, as the system's
// data components do) and closed again; it never creates the file it is set to.
//
// Every connection registers the text collation ORBEL_TEXTO (case-insensitive, accented letters
// included) and round() with halves to even. The file keeps a rollback journal, never a
// write-ahead log, so that between statements it is complete on its own: it is copied, renamed,
// restored from backups and opened by the catalogue program at the same time. A busy file is
// waited for a few seconds. Every failure of the provider is raised as ErrorBaseDatos.
#pragma once

#include "platform/valor_base_datos.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
class ConsultaBaseDatos;

class ConexionBaseDatos {
public:
  ConexionBaseDatos() = default;
  ~ConexionBaseDatos();
  ConexionBaseDatos(const ConexionBaseDatos &) = delete;
  ConexionBaseDatos &operator=(const ConexionBaseDatos &) = delete;

  // Sets the file; an open connection is closed first.
  void PonFichero(const std::filesystem::path &fichero);
  const std::filesystem::path &ObtenFichero() const { return fichero_; }

  // Opens the file (nothing when open already). Fails for a missing file or one that is not a
  // database, and (kErrorBaseDatosCarpetaSustituida) for a file of the program's private folder
  // once that folder was deleted or replaced: every statement that would write is refused so too,
  // before it touches the file or makes a journal beside it. Cierra closes every query of the connection and rolls back an open transaction.
  void Abre();
  void Cierra();
  bool EstaAbierta() const { return bd_ != nullptr; }

  void IniciaTransaccion();
  void ConfirmaTransaccion();
  void AnulaTransaccion();
  bool EstaEnTransaccion() const;

  // User tables (the provider's own tables left out), in name order; and a table's columns in
  // their declared order (empty for a missing table).
  std::vector<std::string> ListaTablas();
  std::vector<std::string> ListaColumnas(std::string_view tabla);
  bool ExisteTabla(std::string_view tabla);

  // Runs one statement that returns no rows, with positional parameters (?), and returns the
  // number of rows it inserted, changed or deleted.
  int64_t Ejecuta(std::string_view sql, const std::vector<ValorBaseDatos> &parametros = {});

  // The open handle, opening the connection when it is closed. For the query objects.
  sqlite3 *ObtenManejador();
  // Raises the refusal above when the file's folder may no longer be written.
  void CompruebaCarpetaEscritura() const;

  // Creates a database file without tables (fails when the file exists).
  static void CreaBaseDatosVacia(const std::filesystem::path &fichero);

private:
  friend class ConsultaBaseDatos;
  void RegistraConsulta(ConsultaBaseDatos *c) { consultas_.push_back(c); }
  void OlvidaConsulta(ConsultaBaseDatos *c);

  std::filesystem::path fichero_;
  sqlite3 *bd_ = nullptr;
  std::vector<ConsultaBaseDatos *> consultas_;
};
