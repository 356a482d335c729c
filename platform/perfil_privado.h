// Private-profile (INI) files with the rules the system's INI files were written under: sections
// and keys compare without regard to letter case; keys and values are trimmed of blanks; a value
// between matching quotes loses them; the first section and the first key of a name win; lines that
// are not "key=value" inside a section (comments, blank lines) are kept untouched on write.
//
// Files are stored as UTF-8, and only UTF-8 is written to them. A file written elsewhere that is not
// valid UTF-8 is read line by line: each line that is not valid UTF-8 is read as Windows-1252 (and
// the whole file is rewritten as UTF-8 the first time a value is written to it).
// Writes replace the file through a temporary file in the same folder ("{name}.tmp{process}_{n}"),
// so a failed write never leaves half a file behind; through a link, the file the link leads to is
// written. An existing file the user may not write, a folder or anything but an ordinary file is
// never written (nor waited on when read).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value of a key; `defecto` when the file, the section or the key is missing.
std::string LeeValorPerfil(const std::filesystem::path &fichero, std::string_view seccion,
                           std::string_view clave, std::string_view defecto = {});

// Writes one key, creating the file and the section when needed; the line of an existing key is
// replaced in place (other lines of the file are kept). A null value deletes the key. A value that
// reads the same as the one there (a key already missing, for a deletion) leaves the file untouched.
// False when the file cannot be written, for an empty section or key name, and for a section, key
// or value that is not valid UTF-8 (a path of such bytes is refused rather than changed: read back
// in another encoding it would name another file).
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
// not be written, each such file then added to `fallos` with the system's error (errno).
struct FalloEscrituraPerfil {
  std::filesystem::path fichero;
  int error = 0;
};
bool CierraLotePerfiles(std::vector<FalloEscrituraPerfil> *fallos = nullptr);

// What keeps a settings file from being read and written as one.
enum class EstadoFicheroPerfil {
  UTILIZABLE,    // an ordinary file the user may read, or none yet (the first write creates it)
  CARPETA,       // a folder of that name
  ENLACE_ROTO,   // a link to a file that does not exist (`destino`)
  BUCLE_ENLACES, // links that lead round in a loop
  NO_ORDINARIO,  // a pipe, a device or a socket
  ILEGIBLE,      // it cannot be read (`error`, the system's errno)
};
struct DiagnosticoFicheroPerfil {
  EstadoFicheroPerfil estado = EstadoFicheroPerfil::UTILIZABLE;
  std::filesystem::path destino; // the file itself, or where its links lead
  int error = 0;
};
DiagnosticoFicheroPerfil DiagnosticaFicheroPerfil(const std::filesystem::path &fichero);

// True for the name of a temporary file of this writer ("Orbel.ini.tmp4242_17"), with the process
// that wrote it; a temporary file left by a process that is gone is a write cut short.
bool EsTemporalPerfil(std::string_view nombre, long *proceso = nullptr);

// A reading of a file is kept (and the file not opened again) while the file keeps its identity,
// size and change times; it is kept only once the file's last change is older than any time the
// kernel can still stamp a change with. These are the clocks and the stamps that is judged by; a
// test puts its own, an empty member keeps the system's.
struct RelojPerfiles {
  std::function<timespec()> grueso;    // the clock the kernel stamps changes with (CLOCK_REALTIME_COARSE)
  std::function<timespec()> fino;      // the fine clock (CLOCK_REALTIME)
  std::function<int64_t()> tic;        // the coarse clock's tick, in nanoseconds (clock_getres)
  std::function<void(int64_t)> duerme; // sleeps that many nanoseconds
  // The change times of a file as its stat gives them (modified, changed), to be replaced.
  std::function<void(const std::filesystem::path &, timespec &, timespec &)> sellos;
};
// Puts the clocks (and forgets every reading kept).
void PonRelojPerfiles(RelojPerfiles reloj);
