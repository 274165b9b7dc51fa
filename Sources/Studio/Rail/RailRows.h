#pragma once
// The rows of the left rail: id, title and icon, in order; and the rows that run a launcher
// (a sheet) instead of opening a side panel. Panels that register here later keep this order.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace RailRows {
struct Row {
  std::string id, title, icon;
};
std::vector<Row>& order();
std::map<std::string, std::function<void()>>& launchers();
// The index of a row id, or -1.
int index(const std::string& id);
}  // namespace RailRows
