// The studio window's benchmarks. Figures to read are printed after the table as a share of a
// 60 Hz frame (16.7 ms), measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "Kit/Medians.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Medians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double frame = 1000.0 / 60;
  if (double ms = reporter.cpuMs["BM_SourcesRebuild"]; ms > 0)
    std::printf("sources card rebuild, 100 sources (half in folders): %.3f ms median CPU, %.2fx a 60 Hz frame (16.7 ms)\n", ms, ms / frame);
  benchmark::Shutdown();
  return 0;
}
