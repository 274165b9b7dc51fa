#pragma once
// The show store's process-wide state, shared by its own files only.
#include <map>
#include <memory>

#include "Model/ShowStore.h"
#include "Platform/Dispatch/Dispatch.h"

namespace ShowStore {
struct State {
  bool isDirty = false;
  std::vector<std::function<void(bool)>> onDirty;
  bool imported = false;
  std::map<std::string, std::string> written;
  std::optional<std::string> base;
  std::string lastKey;
  std::optional<double> seenAt;
  bool settled = false;
  std::unique_ptr<Timer> timer;
  std::unique_ptr<Timer> tickItem = std::make_unique<Timer>();
  bool tickPending = false;
  bool inTick = false;
  int passes = 0;
  std::set<std::string> nonFinite;
  bool attached = false;
  bool cpuLog = false;
  AppSettings* settings = nullptr;
  std::optional<bool> autosave;
};
State& state();
bool hasEngine();
void cancelPendingTick();
void setDirty(bool flag);
void updateDirty(const json& snapshot);
}  // namespace ShowStore
