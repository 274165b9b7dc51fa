// The studio benchmarks: a widgets application (shared OpenGL contexts, as in the program).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Platform/Gpu/GpuContext.h"

int main(int argc, char** argv) {
  GpuContext::prepareApplication();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
