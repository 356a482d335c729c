// Replacing a file safely: the new content is written to a temporary file beside the target and
// takes the target's name only once it is complete and flushed to disk, so that a failed write
// never destroys the previous file.
#pragma once

#include <cstdio>
#include <filesystem>

// Creates a new empty file with a unique name in the folder of `destino` (owner read and write,
// binary). Returns the open stream and its path in `temporal`; null when it cannot be created.
std::FILE *AbreTemporalJunto(const std::filesystem::path &destino, std::filesystem::path &temporal);

// Flushes and closes `f` and renames `temporal` over `destino`. On any failure the temporary file
// is removed and false is returned; the target is then as it was.
bool ConsolidaTemporal(std::FILE *f, const std::filesystem::path &temporal,
                       const std::filesystem::path &destino);

// Closes `f` (may be null) and removes `temporal`; the target is left untouched.
void DescartaTemporal(std::FILE *f, const std::filesystem::path &temporal);
