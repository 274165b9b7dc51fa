#pragma once
// The rows of the left rail: id, title and icon, in order; the side panels that register a view
// maker for their row; and the rows that run a launcher (a sheet) instead. A row with neither is a
// placeholder, disabled in the rail until its panel lands. Panels that register later keep this order.
#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace RailRows {
struct Row {
  std::string id, title, icon;
};
std::vector<Row>& order();
// The index of a row id, or -1.
int index(const std::string& id);

// Makes a row's panel inside the host.
using Maker = std::function<QWidget*(QWidget* host)>;
// Registering (or removing, with an empty function) tells the rail at once.
void setPanel(const std::string& id, Maker maker);
void setLauncher(const std::string& id, std::function<void()> run);
// The row's maker or launcher; empty when none is registered.
Maker panel(const std::string& id);
std::function<void()> launcher(const std::string& id);
// Whether the row opens something: a panel or a launcher.
bool ready(const std::string& id);
// "Arrives with the <title> panel".
std::string waiting(const std::string& id);
}  // namespace RailRows
