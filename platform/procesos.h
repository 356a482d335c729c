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
// the program cannot be started, errno then saying why.
std::optional<ProcesoHijo> IniciaProceso(const std::vector<std::string> &argumentos, bool minimizado = false,
                                         const VariablesEntorno &entorno = {});

// Waits at most `milisegundos` for the child to end. When it has ended, returns its exit code
// (128 + signal when a signal ended it) and the child is reaped; nothing while it still runs.
std::optional<int> EsperaProceso(ProcesoHijo &hijo, uint32_t milisegundos);

// Ends the child and everything in its process group, and reaps it: asked first (SIGTERM, and
// SIGCONT so that a stopped group takes it), killed (SIGKILL) when it has not ended within
// `msGracia` (stretched by the run's factor, PlazoEspera). Its exit code as EsperaProceso gives it;
// nothing for a child already reaped.
std::optional<int> TerminaProceso(ProcesoHijo &hijo, uint32_t msGracia = 2000);

// True while the process of that number runs: false for a number no process has and for a
// process that has ended but is not reaped yet (a zombie, which still answers kill(pid, 0)). A
// process of another user counts as running.
bool ProcesoEnMarcha(int64_t pid);
// True while the process of that number is stopped (a stop signal, or a tracer holds it): it
// runs nothing until it is continued.
bool ProcesoDetenido(int64_t pid);

// How long the program waits on others (another program to start, answer or end): its time-outs
// are a user's, and only a test run stretches them. A test run shares the machine with many other
// processes, so that a catalogue program that starts in a second for a user may need several; the
// test run then sets ORBEL_FACTOR_ESPERAS, and every time-out, the program's and the tests' own,
// is that many times longer. A time-out only costs time when what is awaited never comes, so a
// generous factor slows no run that passes. The factor: the environment variable ORBEL_FACTOR_ESPERAS when it holds a
// whole number from 1 to 1000; else 1 (a user's run, or a value that is not such a number).
uint32_t FactorEsperas();

// A time-out of `milisegundos` stretched by that factor, at most UINT32_MAX.
uint32_t PlazoEspera(uint32_t milisegundos);
