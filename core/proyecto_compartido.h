// A project folder shared with other programs (other accounts' or this one's, on this computer or
// on others where the file system keeps their locks): one save at a time into it, an opening that
// waits for a save under way, a box at the opening when another program has the project open, and
// a box when a save replaced what another program had saved since this one opened the project.
// The locks are the folder's own (platform/bloqueo_carpeta.h): flock on the folder, which a program
// that ends in any way lets go, and the lock file, which names its holder and which this computer
// takes over when its holder has ended. Another computer's lock file still there after a few
// seconds is named (user, computer, how long ago) and the user decides; a folder that cannot be
// locked in any way is said before a save. Only the boxes and the progress form are shown here; the saves and the opening are the
// project manager's (proyecto_dir_trabajo.h), which takes these objects at the top of its steps.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <sys/types.h>

#include "platform/bloqueo_carpeta.h"

// Holds the exclusive lock of a project folder for a save (and for finishing a save cut short).
// While another program is saving into the folder, a progress form says that this one waits for
// it, up to a bounded time (EsperaGuardadoAjeno); when the other is still saving then, a box says
// that the project is being saved by another program (whose user, where known) and that nothing
// was saved, and Tomado() is false. Another computer's lock file, or one whose holder cannot be
// told: a question names its holder and its age (unknown where its time cannot be one); Yes takes
// it over (or a box says why it cannot), No saves nothing. A folder that is not there yet, or where
// nothing can be written, is saved as before, unlocked (the save says what it cannot write); one
// that can be written but not locked in any way is saved unlocked only when the user says so. An
// entry of the user's at the lock file's name is left alone: the save has the folder's flock alone
// and a box names the entry once a run (where flock is not had either, the question of a folder
// with no lock names it). Objects for one folder nest within this process: the first holds the
// lock and tells what the last save did once the lock is let go.
class GuardadoCompartido {
public:
  explicit GuardadoCompartido(const std::filesystem::path &carpeta);
  ~GuardadoCompartido();
  GuardadoCompartido(const GuardadoCompartido &) = delete;
  GuardadoCompartido &operator=(const GuardadoCompartido &) = delete;

  bool Tomado() const { return tomado_; }
  // After the save, with its result (0 saved), which it returns. A save that landed makes the
  // folder the one the open project is in (the record of what it holds on the disk, the mark that
  // tells other programs it is open here); when another program had saved the project since this
  // one opened it or last saved it, a box says that this version replaced that one.
  int Termina(int resultado);

private:
  std::filesystem::path carpeta_;
  BloqueoCarpeta bloqueo_;
  bool tomado_ = false;
  bool primero_ = false;
};

// Holds the shared lock of a project folder while an opening copies its files: a save under way
// by another program is waited for as GuardadoCompartido waits; when it does not end in time a box
// says that the project is being saved by another program and could not be opened, and Tomada()
// is false. The opening makes no lock file: it waits while a program of this computer holds one,
// removes one left by a program of this computer that has ended, and asks about another
// computer's (Yes opens the project without touching that lock file; No opens nothing). Taking the
// lock changes nothing of the project open in this program: only Abre, once the opening goes
// ahead, records the project on the disk and marks the folder open here.
struct HuellaProyecto;
class AperturaCompartida {
public:
  explicit AperturaCompartida(const std::filesystem::path &carpeta);
  ~AperturaCompartida();
  AperturaCompartida(const AperturaCompartida &) = delete;
  AperturaCompartida &operator=(const AperturaCompartida &) = delete;

  bool Tomada() const { return tomada_; }
  // For another copy, when the folder changed during one: the lock is let go and taken again as
  // the constructor takes it (waiting, asking). False when it is not taken.
  bool VuelveATomar();
  // Notes what the folder's project file is now, for the copy about to be made: the opening calls
  // it after the look its copy is checked against and before the copy, so that a save landing
  // after the note either changes that look (the files are copied again, the note taken again) or
  // lands after the checked copy, and is told by the next save.
  void AnotaProyectoACopiar();
  // The opening goes ahead (the project open before is let go): the project on the disk (the
  // project file as the last note found it, the one the checked copy brought) is recorded as the
  // one open here, and the folder marked open in this program.
  void Abre();
  // The copy is done: the lock is let go, then a box says so when other programs (whose users are
  // named) have the project open too. The project opens all the same.
  void Termina();

private:
  std::filesystem::path carpeta_;
  BloqueoCarpeta bloqueo_;
  bool tomada_ = false;
  std::vector<uid_t> otros_;
  std::unique_ptr<HuellaProyecto> copiada_;
};

// No project of a folder is open in this program any more (a new project, a failed opening).
void OlvidaProyectoAbierto();

// What the recovery of saves cut short asks before it touches a project: whether another program
// is saving it now (its save is no cut save). The lock is taken on the first of the folders that
// exists, without waiting, and kept in `bloqueo`.
bool GuardaOtroPrograma(BloqueoCarpeta &bloqueo, std::initializer_list<std::filesystem::path> carpetas);

// Test seam: how long a save or an opening waits for another program's save. Called before each
// new try with the number of tries made so far (0 first); false ends the wait. An empty function
// gives back the program's own: a tenth of a second between tries, two minutes in all.
void PonEsperaGuardadoAjeno(std::function<bool(int vuelta)> espera);
