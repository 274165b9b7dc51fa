#pragma once
// Every clickable control of a window, read back from the widgets themselves: kit views that own
// their clicks, Qt buttons and fields, and the items of an open menu. Each is "handler" (enabled
// and a click does something), "disabled", "hidden", or "enabled without a handler" (a fault: it
// looks ready and does nothing).
#include <string>
#include <vector>

class QWidget;

namespace ControlWalk {
struct Entry {
  std::string path;     // the object names (class names where none) from the window down, joined by "/"
  std::string verdict;  // "handler", "disabled", "hidden" or "enabled without a handler"
  bool fault() const { return verdict == "enabled without a handler"; }
};
// The controls under `root`, depth first in child order (root itself included).
std::vector<Entry> walk(const QWidget* root);
// "control: <path> — <verdict>".
std::string line(const Entry& entry);
}  // namespace ControlWalk
