// The version record that starts every project and plan file (a VERS chunk of 84 bytes), and the
// program-wide version state: the program's own record, the record of the last project or plan
// file read, and the switch that lets files of a newer version load.
//
// Layout: u32 size 84 at 0; program date "YYYYMMDD" at 4; oldest reader date "YYYYMMDD" at 12
// (both without terminator); product text, 64 bytes NUL-padded, at 20, last byte always 0.
#pragma once

#include <cstdint>
#include <memory>

struct BloqueFichero;

struct VersionFichero {
  uint32_t tamano;
  char fechaPrograma[8];
  char fechaLectorMinimo[8];
  char producto[64];
};

inline constexpr uint32_t kTamVersionFichero = 84;

// The program's own record: size 84, "20150708", "20121101" and the product text.
const VersionFichero &ObtenVersionPrograma();
// Copies at most 64 characters (cut at a character boundary) into the own record's product text;
// its last byte stays 0.
void PonTextoVersion(const char *texto);
// Writes the record as a VERS chunk (its size set to 84 first); the chunk size or -1.
int32_t EscribeVersionFichero(BloqueFichero &padre, VersionFichero &version);
// Reads a VERS chunk: min(stored size, 84, chunk length) bytes into a zeroed record of size 84.
// Null when the data cannot be read.
std::unique_ptr<VersionFichero> LeeVersionFichero(BloqueFichero &bloque);

void BorraVersionLeida();
void PonVersionLeida(const VersionFichero &version);
const VersionFichero &ObtenVersionLeida();
const char *ObtenTextoVersionLeida();

// True when `version` was written by a program that this one may not read: the own program date is
// smaller, as eight bytes, than the file's oldest reader date.
bool EsVersionNueva(const VersionFichero &version);

void PonToleraVersionNueva(bool tolera);
bool ObtenToleraVersionNueva();

// Back to how the program starts: the own record as built, no record read, newer files refused.
void RestableceVersionesFichero();
