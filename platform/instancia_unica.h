// Single instance of the program per user: a named lock held for the whole run. It is an
// exclusive flock on a lock file of that name in the user's private temporary folder, the folder
// that also holds the working folder (ObtenCarpetaTemporalPrivada: owned by the user, mode 0700,
// not a link), so another account cannot take or block it. The kernel drops the lock when the
// process ends in any way, so a crashed instance never blocks the next one. The folder is held
// open as well, so that the program can tell when its path no longer names it.
#pragma once

#include <filesystem>
#include <string>

enum class EstadoInstancia {
  OBTENIDA,      // this process holds the lock (now or from an earlier call)
  OCUPADA,       // another process holds it
  NO_DISPONIBLE, // no lock could be taken (no private folder, no lock file): nothing is known
};

// Takes the named lock without waiting and keeps it until the process ends. The name must be a
// plain file name (no '/'; else NO_DISPONIBLE).
EstadoInstancia TomaBloqueoInstancia(const char *nombre);

// Whether `carpeta`, when it is the folder of a lock this process holds, still is that folder:
// the path names the same folder (device and inode) the lock was taken in, a real folder of this
// user that has not been deleted. A temporary-files cleaner may delete it, or another account
// (on a shared folder without the sticky bit) move it away and put a link in its place, while
// the program runs: nothing must then be written there. True for a folder of no lock held.
bool CarpetaBloqueoIntacta(const std::string &carpeta);
// The same for anything to be written at `ruta`: false when the path lies in the folder of a lock
// this process holds (the folder itself, or anything under it by its path as written) and that
// folder is no longer intact; true otherwise. What writes into the private folder (its files,
// the working folder, the databases kept there) asks this before it writes.
bool RutaEnCarpetaBloqueoIntacta(const std::filesystem::path &ruta);
