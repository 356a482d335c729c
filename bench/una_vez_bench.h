// The check run of every benchmark (bench/una_vez.py, run by the test build's tests): with
// ORBEL_BENCH_UNA_VEZ=1 in the environment each benchmark runs one iteration at its smallest size,
// so that one that errors, hangs or measures nothing is caught without the time a measurement takes.
// Read when the benchmarks register, before main.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

inline bool UnaVez() {
  const char *v = std::getenv("ORBEL_BENCH_UNA_VEZ");
  return v && *v && std::strcmp(v, "0") != 0;
}

// The iterations of a benchmark that fixes them.
inline benchmark::IterationCount Vueltas(benchmark::IterationCount n) { return UnaVez() ? 1 : n; }

// A size of a benchmark's generated input: `minima` in the check run.
template <class T>
T Tamanno(T medida, T minima) {
  return UnaVez() ? minima : medida;
}
