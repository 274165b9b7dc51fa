#pragma once
// The shared main of the kit's benchmark programs: Qt without a screen unless one is asked for,
// the usual table, then `report` with each benchmark's median CPU time in milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>
#include <map>
#include <string>

namespace KitBench {
class Medians : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> cpuMs;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs)
      if (r.aggregate_name == "median") cpuMs[r.run_name.function_name] = r.GetAdjustedCPUTime() / 1000.0;
  }
};

inline int run(int argc, char** argv, const std::function<void(std::map<std::string, double>&)>& report) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Medians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(reporter.cpuMs);
  benchmark::Shutdown();
  return 0;
}
}  // namespace KitBench
