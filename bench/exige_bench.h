// What the benchmarks' set-up shares: a step that fails stops the run.
#pragma once

#include <cstdio>
#include <cstdlib>

// A set-up step that fails would make the measurement meaningless: the run stops, naming it.
inline void Exige(bool hecho, const char *paso) {
  if (hecho) return;
  std::fprintf(stderr, "no se pudo preparar la medida: %s\n", paso);
  std::exit(1);
}
