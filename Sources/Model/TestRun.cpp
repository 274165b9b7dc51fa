#include "Model/TestRun.h"

#include <algorithm>
#include <cstdlib>

#include "Helpers/Args.h"

namespace ShowStore {

namespace {
const std::string* firstHook(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i].rfind("--", 0) == 0 && !launchOptions().count(args[i])) return &args[i];
  return nullptr;
}
bool envDataDir() {
  const char* v = std::getenv("VL_DATA_DIR");
  return v && *v;
}
bool contains(const std::vector<std::string>& args, const char* s) {
  return args.size() > 1 && std::find(args.begin() + 1, args.end(), s) != args.end();
}
}  // namespace

const std::set<std::string>& launchOptions() {
  static const std::set<std::string> options{"--view", "--autosave", "--no-autosave", "--cpu-log"};
  return options;
}

bool hookArgsOf(const std::vector<std::string>& args) { return firstHook(args) != nullptr; }

bool autosaveOf(const std::vector<std::string>& args) {
  if (contains(args, "--autosave")) return true;
  if (contains(args, "--no-autosave")) return false;
  return !hookArgsOf(args);
}

bool hookArgs() {
  static const bool v = hookArgsOf(Args::all());
  return v;
}

bool testHooks() {
  static const bool v = hookArgs() || envDataDir();
  return v;
}

bool autosaveOn() {
  static const bool v = autosaveOf(Args::all());
  return v;
}

std::string testWhy() {
  std::string why;
  if (envDataDir()) why = "$VL_DATA_DIR";
  if (const std::string* hook = firstHook(Args::all())) why += (why.empty() ? "" : ", ") + std::string("test hook ") + *hook;
  return why;
}

}  // namespace ShowStore
