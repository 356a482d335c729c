// Locks on a folder that programs of several accounts share (a project folder in a shared projects
// folder), taken on the folder's own directory: no file is made in it, and any account that can
// read the folder can take them. Two kinds, independent of each other:
//  - the lock of the folder's contents (flock on the directory): exclusive while a program writes
//    the folder's files (a save), shared while one reads them (an opening copies them). Taking it
//    never blocks: a caller that must wait tries again.
//  - marks that tell the other programs what this one does with the folder: it has it open, or it
//    is saving it. Each is a read lock (an open file description lock, which never excludes
//    anybody) on one byte of the directory, at an offset made of the mark and the account's user
//    id, so that another program learns whose it is from the lock itself.
// Every lock is tied to a descriptor this process holds: the kernel drops it when the process
// ends in any way, so a killed program blocks nobody. A lock is on the folder the path names when
// it is taken: a folder moved away meanwhile is let go and the one now at the path taken instead.
// On network file systems (NFS, SMB) no marks are made: there flock is made of the same kind of
// locks, and a mark held for as long as a project is open would stand in the way of every save.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

enum class ModoBloqueoCarpeta {
  COMPARTIDO, // reading the folder's files: many at once, never while one writes them
  EXCLUSIVO,  // writing them: one at a time
};

enum class EstadoBloqueoCarpeta {
  TOMADO,        // this process holds it
  OCUPADO,       // another program holds it in a mode that excludes this one
  NO_DISPONIBLE, // no folder at the path, or it cannot be opened or locked: nothing is known
};

// The lock of a folder's contents, held by this object until it is let go or destroyed. Within
// this process a folder's lock is taken once and shared by every holder that asks for it again
// (a save inside a save): it is let go with the last of them. A process that holds the shared
// lock of a folder gets NO_DISPONIBLE when it asks for the exclusive one.
class BloqueoCarpeta {
public:
  BloqueoCarpeta() = default;
  ~BloqueoCarpeta();
  BloqueoCarpeta(BloqueoCarpeta &&) noexcept;
  BloqueoCarpeta &operator=(BloqueoCarpeta &&) noexcept;
  BloqueoCarpeta(const BloqueoCarpeta &) = delete;
  BloqueoCarpeta &operator=(const BloqueoCarpeta &) = delete;

  // Tries once, without waiting (a lock held here already is let go first). The exclusive lock
  // also marks the folder as being saved by this account (UsuariosConMarcaCarpeta).
  EstadoBloqueoCarpeta Toma(const std::filesystem::path &carpeta, ModoBloqueoCarpeta modo);
  void Suelta();
  bool Tomado() const { return static_cast<bool>(tomado_); }

  struct Abierto;

private:
  std::shared_ptr<Abierto> tomado_;
};

enum class MarcaCarpeta {
  ABIERTA,   // a program has the folder's project open
  GUARDANDO, // a program is saving into it (held with the exclusive lock)
};

// The user ids of the accounts whose programs other than this one mark the folder so, each once,
// in increasing order; empty when none does or nothing can be known.
std::vector<uid_t> UsuariosConMarcaCarpeta(const std::filesystem::path &carpeta, MarcaCarpeta marca);

// Marks the folder as open in this program, until another folder is marked, the mark is removed
// or the process ends; one folder at a time. False when no mark could be made (no folder, a
// network file system, no locks there).
bool MarcaCarpetaAbierta(const std::filesystem::path &carpeta);
void QuitaMarcaCarpetaAbierta();

// The login name of an account; its number as text when the system knows no name for it.
std::string NombreUsuario(uid_t usuario);
