// Replacing a file safely: the new content is written to a temporary file beside the target and
// takes the target's name only once it is complete and flushed to disk, so that a failed write
// never destroys the previous file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

// Creates a new empty file with a unique name in the folder of `destino` ("{name}.{8 hexadecimal
// digits}.tmp"; read and write for the owner, as the umask allows for others; binary). Returns the open stream and its path in `temporal`; null when it cannot be created.
std::FILE *AbreTemporalJunto(const std::filesystem::path &destino, std::filesystem::path &temporal);

// Flushes and closes `f` and renames `temporal` over `destino`. On any failure the temporary file
// is removed and false is returned; the target is then as it was.
bool ConsolidaTemporal(std::FILE *f, const std::filesystem::path &temporal,
                       const std::filesystem::path &destino);

// Closes `f` (may be null) and removes `temporal`; the target is left untouched.
void DescartaTemporal(std::FILE *f, const std::filesystem::path &temporal);

// True for a name AbreTemporalJunto gives ("INFORME.CFG.1f3a9c0b.tmp"): what a write cut short
// before its rename leaves behind.
bool EsTemporalJunto(std::string_view nombre);

// True for a temporary name that ends in `marca`, a process number, `separador` and a count
// ("Orbel.ini.tmp4242_17" with ".tmp" and '_'), something coming before `marca`; the process
// number in `proceso`.
bool EsTemporalDeProceso(std::string_view nombre, std::string_view marca, char separador,
                         long *proceso = nullptr);
