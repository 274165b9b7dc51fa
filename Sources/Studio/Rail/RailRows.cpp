#include "Studio/Rail/RailRows.h"

#include "App/Hook.h"

namespace RailRows {
namespace {
std::map<std::string, Maker>& panels() {
  static std::map<std::string, Maker> table;
  return table;
}

std::map<std::string, std::function<void()>>& launchers() {
  static std::map<std::string, std::function<void()>> table;
  return table;
}

template <class Fn>
void put(std::map<std::string, Fn>& table, const std::string& id, Fn fn) {
  if (fn) table[id] = std::move(fn);
  else table.erase(id);
  HookBoard::shared().fill();
}

template <class Fn>
Fn get(const std::map<std::string, Fn>& table, const std::string& id) {
  auto it = table.find(id);
  return it == table.end() ? Fn() : it->second;
}
}  // namespace

std::vector<Row>& order() {
  static std::vector<Row> rows{
      {"sources", "Sources", "layers"},   {"people", "People", "users"},     {"chat", "Chat", "chat"},
      {"graphics", "Graphics", "lower"},  {"stream", "Stream", "radio"},     {"outputs", "Outputs", "cast"},
      {"slides", "Slides", "presentation"}, {"lyrics", "Lyrics", "lyrics"}, {"director", "Director", "camera"},
      {"keys", "Keys", "keyboard"},
  };
  return rows;
}

int index(const std::string& id) {
  auto& rows = order();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id == id) return int(i);
  return -1;
}

void setPanel(const std::string& id, Maker maker) { put(panels(), id, std::move(maker)); }
void setLauncher(const std::string& id, std::function<void()> run) { put(launchers(), id, std::move(run)); }
Maker panel(const std::string& id) { return get(panels(), id); }
std::function<void()> launcher(const std::string& id) { return get(launchers(), id); }
bool ready(const std::string& id) { return panels().count(id) || launchers().count(id); }

std::string waiting(const std::string& id) {
  int i = index(id);
  return "Arrives with the " + (i >= 0 ? order()[size_t(i)].title : id) + " panel";
}
}  // namespace RailRows
