#include "Studio/Rail/RailRows.h"

namespace RailRows {
std::vector<Row>& order() {
  static std::vector<Row> rows{
      {"sources", "Sources", "layers"},   {"people", "People", "users"},     {"chat", "Chat", "chat"},
      {"graphics", "Graphics", "lower"},  {"stream", "Stream", "radio"},     {"outputs", "Outputs", "cast"},
      {"slides", "Slides", "presentation"}, {"lyrics", "Lyrics", "lyrics"}, {"director", "Director", "camera"},
      {"keys", "Keys", "keyboard"},
  };
  return rows;
}

std::map<std::string, std::function<void()>>& launchers() {
  static std::map<std::string, std::function<void()>> table;
  return table;
}

int index(const std::string& id) {
  auto& rows = order();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id == id) return int(i);
  return -1;
}
}  // namespace RailRows
