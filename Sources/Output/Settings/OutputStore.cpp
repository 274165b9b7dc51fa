#include "Output/Settings/OutputStore.h"

#include "Helpers/Files.h"
#include "Model/DataRoot.h"
#include "Model/JSONSafe.h"

namespace OutputStore {
std::string dir() {
  const auto& d = DataRoot::dir();
  Files::makeFolders(d, 0700);
  return d;
}

bool write(const json& value, const std::string& name) {
  return JSONSafe::write(value, Files::join(dir(), name), {.pretty = true, .sorted = true}, true);
}
}  // namespace OutputStore

namespace StreamHistory {
static std::optional<std::string>& overridePath() {
  static std::optional<std::string> p;
  return p;
}
void setOverride(std::optional<std::string> path) { overridePath() = std::move(path); }
std::string file() { return overridePath() ? *overridePath() : Files::join(OutputStore::dir(), "history.json"); }

json read() {
  auto j = JSONSafe::readOrSetAside(file());
  if (!j || !j->is_array()) return json::array();
  for (const auto& e : *j)
    if (!e.is_object()) return json::array();
  return *j;
}

void add(const json& entry) {
  json old = read();
  json list = json::array({entry});
  for (size_t i = 0; i < old.size() && list.size() < limit; ++i) list.push_back(old[i]);
  JSONSafe::write(list, file(), {.pretty = true, .sorted = true}, true);
}
}  // namespace StreamHistory
