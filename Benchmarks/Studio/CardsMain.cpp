// The studio window's cards (scenes, sources) under Google Benchmark, run under a display with
// OpenGL (Xvfb with llvmpipe works).
// Prints each case's median CPU time as a share of a 60 Hz frame after the table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "Medians.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Medians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double frame = 1000.0 / 60;
  for (const auto& [name, ms] : reporter.cpuMs)
    std::printf("%s: %.3f ms median CPU, %.3f of a 60 Hz frame (16.7 ms)\n", name.c_str(), ms, ms / frame);
  benchmark::Shutdown();
  return 0;
}
