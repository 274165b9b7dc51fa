#pragma once
// The run journal: `runs.log` (one line per notable event) and `run-state.json` (is the run
// alive, what step it is in, did it end cleanly). The next start reports a run that never
// marked itself clean.
#include <nlohmann/json.hpp>
#include <string>

#include "Platform/Dispatch/Dispatch.h"

class RunLog {
 public:
  static RunLog& shared();
  // Files in `folder`; tests make their own journal.
  explicit RunLog(std::string folder);

  void start();
  void note(const std::string& text);
  void step(const std::string& text);
  void done(const std::string& reason);

  const nlohmann::json& current() const { return cur_; }
  const std::string& logPath() const { return file_; }
  const std::string& statePath() const { return state_; }

  static std::string version();
  // "machine linux x86_64 | <cpu> x8 | 24 GB"
  static std::string machineLine();

 private:
  void writeState();
  std::string state_;
  std::string file_;
  nlohmann::json cur_ = nlohmann::json::object();
  Timer beat_;
};

namespace LaunchClock {
// The process's start time in seconds since 1970 (from /proc), read once.
double start();
// Prints and journals "launch: <name> at N.NN s" while the launch is younger than 30 s.
void mark(const std::string& name);
}  // namespace LaunchClock
