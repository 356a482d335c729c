// The main of the benchmark programs that drive windows: an off-screen application (unless the
// environment names another platform), numbers read and written with a point, `prepara` before
// and `libera` after the benchmarks the command line asks for.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <functional>

inline int EjecutaBenchmarksVentanas(int argc, char **argv, const std::function<void()> &prepara,
                                     const std::function<void()> &libera) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (prepara) prepara();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (libera) libera();
  return 0;
}
