#pragma once
// Whether this run is a test run, and what follows from the launch switches. Decided from the
// launch arguments (Args) and the environment on first use, then fixed.
#include <set>
#include <string>
#include <vector>

namespace ShowStore {
// Switches that do not make a run a test run.
const std::set<std::string>& launchOptions();
// Some argument after the program path begins with "--" and is not a launch option.
bool hookArgs();
// hookArgs, or VL_DATA_DIR set and not empty.
bool testHooks();
bool autosaveOn();
// Why this is a test run, for log lines; empty in a normal run.
std::string testWhy();

// The same decisions as pure functions of given arguments, for tests.
bool hookArgsOf(const std::vector<std::string>& args);
bool autosaveOf(const std::vector<std::string>& args);
}  // namespace ShowStore
