// The rows of a catalogue export table (a dBASE file of the catalogue program) as the import reads
// them. The program never writes such a file: removing duplicate references from it is kept here,
// as the list of rows that survive, until the table is read for the import. The list belongs to
// the file as it was (same size and modification time); a changed file is read whole again.
#pragma once

#include "platform/tabla_dbf.h"

#include <filesystem>
#include <vector>

struct FilasExportacion {
  TablaDBF tabla;
  std::vector<int> filas; // indexes of the rows that count, in file order
};

// Reads the table file with the rows left by its last de-duplication (all rows when none). False
// when the file cannot be read as a table.
bool LeeFilasExportacion(const std::filesystem::path &fichero, FilasExportacion &salida);
// Records the rows that survive a de-duplication of that file.
void GuardaFilasDepuradas(const std::filesystem::path &fichero, const std::vector<int> &filas);
// Forgets every recorded de-duplication.
void OlvidaFilasDepuradas();
