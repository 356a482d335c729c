// Private-profile (INI) files with the rules the system's INI files were written under: sections
// and keys compare without regard to letter case; keys and values are trimmed of blanks; a value
// between matching quotes loses them; the first section and the first key of a name win; lines that
// are not "key=value" inside a section (comments, blank lines) are kept untouched on write.
//
// Files are stored as UTF-8; a file written elsewhere that is not valid UTF-8 is read as
// Windows-1252 (and rewritten as UTF-8 the first time a value is written to it).
// Writes replace the file through a temporary file in the same folder, so a failed write never
// leaves half a file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The value of a key; `defecto` when the file, the section or the key is missing.
std::string LeeValorPerfil(const std::filesystem::path &fichero, std::string_view seccion,
                           std::string_view clave, std::string_view defecto = {});

// Writes one key, creating the file and the section when needed; the line of an existing key is
// replaced in place (other lines of the file are kept). A null value deletes the key. A value that
// reads the same as the one there (a key already missing, for a deletion) leaves the file untouched.
// False when the file cannot be written, or for an empty section or key name.
[[nodiscard]] bool EscribeValorPerfil(const std::filesystem::path &fichero, std::string_view seccion,
                                      std::string_view clave, std::optional<std::string_view> valor);

// Deletes a whole section (its header and every line up to the next section). True when the file
// was rewritten or there was nothing to delete.
[[nodiscard]] bool BorraSeccionPerfil(const std::filesystem::path &fichero, std::string_view seccion);

// The program's start-up reads a few hundred values and writes a dozen, most of them unchanged.
// Between AbreLotePerfiles and CierraLotePerfiles each file is read once, on its first use: its
// values are that reading's with the batch's own writes applied, whatever happens to the file
// meanwhile. What the batch writes reaches the file when it closes, once per file whose values
// changed, applied onto the file as it is then, so that what another program changed meanwhile is
// kept. A write in the batch is false only for an invalid section, key or value.
void AbreLotePerfiles();
// Writes what the batch changed and ends it (nothing when none is open); false when a file could
// not be written.
bool CierraLotePerfiles();
