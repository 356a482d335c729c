// Single instance of the program per user: a named lock held for the whole run. It is an
// exclusive flock on a lock file of that name in the user's private temporary folder, the folder
// that also holds the working folder (ObtenCarpetaTemporalPrivada: owned by the user, mode 0700,
// not a link), so another account cannot take or block it. The kernel drops the lock when the
// process ends in any way, so a crashed instance never blocks the next one.
#pragma once

enum class EstadoInstancia {
  OBTENIDA,      // this process holds the lock (now or from an earlier call)
  OCUPADA,       // another process holds it
  NO_DISPONIBLE, // no lock could be taken (no private folder, no lock file): nothing is known
};

// Takes the named lock without waiting and keeps it until the process ends. The name must be a
// plain file name (no '/'; else NO_DISPONIBLE).
EstadoInstancia TomaBloqueoInstancia(const char *nombre);
