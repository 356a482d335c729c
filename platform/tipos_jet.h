// The column types of the project database as the system names them (the type names of its table
// definitions) and how each is kept in the SQLite file:
//   TEXT(n)  text compared without regard to case (collation ORBEL_TEXTO), at most n characters;
//   SINGLE   a 32-bit float: stored as a double, read back as the float it was stored as;
//   DOUBLE   a 64-bit float;  LONG  a 32-bit whole number;
//   COUNTER  a whole number given by the database on insert, never reused;
//   BIT      yes/no, true stored as -1, 0 when not given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Name of the text collation registered on every connection.
inline constexpr const char *kColacionTexto = "ORBEL_TEXTO";

// The column definition for a CREATE TABLE statement: quoted name, type and constraints.
// Throws ErrorBaseDatos for a type name the system does not use.
std::string DefineColumnaJet(std::string_view nombre, std::string_view tipo, uint32_t tamano, bool noNulo);

// True when the declared type of a column (as the provider reports it) is a SINGLE column.
bool EsTipoDeclaradoSingle(const char *tipoDeclarado);

// A name quoted for a statement ("a""b"): table and column names come from the program's own
// constants, quoting keeps a name that is also a keyword usable.
std::string EntrecomillaNombre(std::string_view nombre);
