// System services the start-up and the catalogue link need: the single-instance test and running
// another program with a time-out. The machine's native processor and the dispatch of pending
// window events are in platform/arquitectura.h and platform/mensajes_pendientes.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True only when another running process holds the named instance lock. Otherwise this process
// takes the lock (when it can) and keeps it for the rest of its run; a lock left by a process
// that ended, however it ended, is free.
bool HayOtraInstancia(const char *nombreMutex);
// As HayOtraInstancia, telling apart the case where no lock can be taken at all (no private folder
// of the user, no lock file): the program must not run then, as a second copy would share its
// working folder unseen.
enum class EstadoOtraInstancia {
  NINGUNA,     // this process holds the lock
  EN_EJECUCION, // another process holds it
  SIN_BLOQUEO, // no lock could be taken
};
EstadoOtraInstancia CompruebaOtraInstancia(const char *nombreMutex);

// Starts a program from its argument list (argumentos[0] is the program; never through a shell,
// so a path with blanks needs no quoting) and waits up to `milisegundos` for it. 1 when it ended
// in time; 0 when it could not be started or did not end in time, in which case it is killed
// together with anything it started.
int EjecutaYEspera(const std::vector<std::string> &argumentos, uint32_t milisegundos);
