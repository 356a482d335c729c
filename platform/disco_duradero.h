// The file-system steps of a save that must survive a power cut, one system call each: writing,
// flushing a file or a folder to the disk, renaming, deleting and creating a folder. Each step
// that succeeds is reported to a hook, so that a test can follow the order of the steps and stop a
// save after any of them as a power cut would (the hook may throw to stop it there).
//
// A rename or a new entry is only sure to be on the disk once the folder that holds it has been
// flushed; a file's bytes once the file has been flushed. A step that fails leaves the system's
// reason in errno.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

#include <sys/types.h>

enum class PasoDisco {
  ESCRITURA,          // bytes written into an open file
  SINCRONIZA_FICHERO, // a file's bytes flushed to the disk
  SINCRONIZA_CARPETA, // a folder's entries flushed to the disk
  RENOMBRA,           // an entry renamed (a file or a whole folder)
  BORRA,              // a file or an empty folder deleted
  CREA_CARPETA,       // a folder created
};

struct PasoDiscoHecho {
  PasoDisco paso;
  std::filesystem::path ruta;    // the file or folder (for a rename, its old name)
  std::filesystem::path destino; // a rename's new name; empty otherwise
  dev_t dispositivo = 0;         // the file or folder the step touched (0 when it is gone)
  ino_t inodo = 0;
};

using GanchoPasosDisco = std::function<void(const PasoDiscoHecho &paso)>;
// Called after each step that succeeded; an empty function removes the hook.
void PonGanchoPasosDisco(GanchoPasosDisco gancho);

// What the system answers to a rename where no test can make it refuse one (a file held busy on a
// share, a mount point): called before each RenombraEnDisco, a nonzero errno it returns fails that
// rename with that reason. An empty function removes it.
using GanchoFalloRenombra = std::function<int(const std::filesystem::path &origen, const std::filesystem::path &destino)>;
void PonGanchoFalloRenombra(GanchoFalloRenombra gancho);

// Writes every byte (a write cut short by a signal goes on). False on an error.
bool EscribeEnDisco(int fd, const char *datos, size_t tamano);
// fsync of an open file.
bool SincronizaFicheroEnDisco(int fd);
// fsync of a file by its path (opened for reading).
bool SincronizaFicheroEnDisco(const std::filesystem::path &fichero);
// fsync of a folder, so that the entries created, renamed or deleted in it stay.
bool SincronizaCarpetaEnDisco(const std::filesystem::path &carpeta);
// fsync of the folder that holds an entry (the current folder for a bare name): the entry's name
// stays. A folder that may be written but not read (mode 0333) cannot be opened for its fsync: the
// whole file system that holds the entry is flushed instead (syncfs), through the entry.
bool SincronizaCarpetaDe(const std::filesystem::path &entrada);
bool RenombraEnDisco(const std::filesystem::path &origen, const std::filesystem::path &destino);
// A rename that fails (EEXIST) where something is at the new name, never replacing it; EINVAL
// where the file system cannot rename so (as NFS and some FUSE file systems).
bool RenombraSinReemplazarEnDisco(const std::filesystem::path &origen, const std::filesystem::path &destino);
// As RenombraSinReemplazarEnDisco; where the file system cannot rename so, the new name is looked
// at first and the entry renamed when it is free (EEXIST when it is not).
bool RenombraSinSustituirEnDisco(const std::filesystem::path &origen, const std::filesystem::path &destino);
// Deletes a file (or a link), or an empty folder.
bool BorraEnDisco(const std::filesystem::path &ruta);
// Creates one folder (its parent must exist); true also when a folder is already there.
bool CreaCarpetaEnDisco(const std::filesystem::path &carpeta);
