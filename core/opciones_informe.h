// The 44 on/off options that choose the contents of the printed and RTF reports. They are kept per
// user in {user folder}/INFORME.CFG (a copy of DATOS/INFORME.CFG the first time) and in a
// program-wide record that both report drivers read.
//
// INFORME.CFG: the 44 words as little-endian signed 32-bit integers, 176 bytes, no header. A
// shorter file from an older version is accepted (see CargaOpcionesInforme); bytes beyond 176 are
// not read. 1 prints the part, 0 leaves it out, -1 marks a word an older file did not hold.
#pragma once

#include <cstdint>
#include <string>

constexpr int NUM_OPCIONES_INFORME = 44;
constexpr int TAM_FICHERO_OPCIONES_INFORME = NUM_OPCIONES_INFORME * 4;

struct OpcionesInforme {
  int32_t opcion[NUM_OPCIONES_INFORME];
};

// The values the program-wide record starts with.
OpcionesInforme OpcionesInformePorDefecto();

// Copies the program-wide record; no file access.
void ObtenOpcionesInforme(OpcionesInforme *opciones);
// Reads INFORME.CFG of the user folder (copying the installed one there when it is missing) into
// the program-wide record and copies it out. A file that cannot be opened or read (or is empty)
// leaves the program-wide record as it was and gives a copy of it. Of a short file, the words it lacks are filled:
// 13 and 14 from word 8; 15 to 37 and 40 to 43 from the program-wide record; 38 and 39 from word
// 21 when the file held it, else from the program-wide record; 0 to 12 and 21 stay -1.
void CargaOpcionesInforme(OpcionesInforme *opciones);
// Writes the record to INFORME.CFG and makes it the program-wide record (even when the file could
// not be written). False when the file was not written whole.
bool GuardaOpcionesInforme(const OpcionesInforme &opciones);

// The file's bytes for a record, and a record from the first bytes of a file (words the bytes do
// not reach, wholly or in part, keep the bytes 0xFF).
std::string SerializaOpcionesInforme(const OpcionesInforme &opciones);
OpcionesInforme LeeOpcionesInformeBytes(const std::string &bytes);

// The program-wide record back to the defaults (start of a test).
void RestableceOpcionesInforme();
