// Replacing a file safely: the new content is written to a temporary file beside the target and
// takes the target's name only once it is complete and flushed to disk, so that a failed write
// never destroys the previous file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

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

// A document written whole or not at all. Its bytes go into a file without a name in the target's
// folder (a process killed meanwhile leaves nothing behind), written through Ruta(); Consolida
// flushes it to the disk, gives it its name and flushes the folder, so that the name holds either
// the previous file or the whole new one. Where the file system has no unnamed files, a short
// named one stands in (".orbel.tmp<process>_<n>", whatever the target's length), which a later
// writing into the same folder removes once its process has ended. A file system without hard
// links (FAT and exFAT sticks, many network shares) has no unnamed files either: the named one
// takes its free name by a rename that never replaces, or, where the file system lacks that too,
// by an empty file created exclusively at the name and then replaced by the content.
class FicheroEntero {
public:
  FicheroEntero() = default;
  ~FicheroEntero(); // discards what was not consolidated
  FicheroEntero(const FicheroEntero &) = delete;
  FicheroEntero &operator=(const FicheroEntero &) = delete;

  // Prepares the writing of `destino`. False, with the system's reason in `causa`, when it cannot
  // be written there: the folder missing or not writable, a folder at the name (EISDIR), a name
  // longer than the file system allows (ENAMETOOLONG).
  bool Abre(const std::filesystem::path &destino, std::error_code &causa);
  // The path the content is written through (and read back); valid until Consolida or Descarta.
  const std::filesystem::path &Ruta() const { return ruta_; }
  // The open descriptor of the content.
  int Descriptor() const { return fd_; }

  enum class Sustitucion {
    REEMPLAZA,    // the file at the name is replaced (its permissions kept), never a read-only one
    NOMBRE_LIBRE, // the name when free, else the first free "<name> (2)<ext>", "(3)" …
  };
  // Puts the content in place under the name (or a free one): the path it took; nothing on a
  // failure, with the reason in `causa` (EACCES for a read-only file at the name, which is kept;
  // EOPNOTSUPP where the file system cannot give the content a name). On a failure the file at
  // the name is as it was; once the content has its name, success (the folder's flush that
  // follows cannot undo the replacement, so it is no failure). The content is gone after it
  // either way.
  std::optional<std::filesystem::path> Consolida(Sustitucion sustitucion, std::error_code &causa);
  void Descarta();

private:
  std::filesystem::path destino_, ruta_, nombrado_;
  int fd_ = -1;
};

// True for a file at `ruta` that its owner may not write (a file the user made read-only).
bool EsFicheroSoloLectura(const std::filesystem::path &ruta);

// What a file system may lack, as FAT and exFAT sticks and many network shares do: unnamed files
// (O_TMPFILE, refused with EOPNOTSUPP), hard links (EPERM), a rename that never replaces
// (RENAME_NOREPLACE, EINVAL). A test sets them to try FicheroEntero as it works there where no
// such file system can be mounted; the default lacks nothing.
struct CarenciasSistemaFicheros {
  bool sinFicherosSinNombre = false;
  bool sinEnlaces = false;
  bool sinRenombreExclusivo = false;
};
void PonCarenciasSistemaFicheros(const CarenciasSistemaFicheros &carencias);
