// Child processes: started from an argument list (never through a shell, so blanks and quotes in
// a path or an argument are plain characters), waited for with a time-out, terminated.
// A child starts in its own process group with no descriptor of ours but stdin/stdout/stderr,
// so terminating it ends whatever it started too, and it holds none of our locks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

struct ProcesoHijo {
  pid_t pid = -1;
};

// Variables added to (or replacing in) the child's environment, as "NAME=value".
using VariablesEntorno = std::vector<std::string>;

// Starts argumentos[0] with the whole list as its arguments. A program name without '/' is looked
// up in PATH. `minimizado` asks for the program's window to start minimised (passed to programs
// of ours as the environment variable ORBEL_MINIMIZADO=1). Nothing when the list is empty or
// the program cannot be started.
std::optional<ProcesoHijo> IniciaProceso(const std::vector<std::string> &argumentos, bool minimizado = false,
                                         const VariablesEntorno &entorno = {});

// Waits at most `milisegundos` for the child to end. When it has ended, returns its exit code
// (128 + signal when a signal ended it) and the child is reaped; nothing while it still runs.
std::optional<int> EsperaProceso(ProcesoHijo &hijo, uint32_t milisegundos);

// Kills the child and everything in its process group, and reaps it. Nothing happens for a
// child already reaped.
void TerminaProceso(ProcesoHijo &hijo);
