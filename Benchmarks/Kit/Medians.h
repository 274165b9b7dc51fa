#pragma once
// A console reporter that also keeps each benchmark's median CPU time in milliseconds, so a
// program can print its comparison after the usual table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class Medians : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> cpuMs;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs)
      if (r.aggregate_name == "median") cpuMs[r.run_name.function_name] = r.GetAdjustedCPUTime() / 1000.0;
  }
};
