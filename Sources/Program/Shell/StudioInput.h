#pragma once
// Scripted input in the main window: keys typed (--key-at) and mouse clicks at points
// (--click-at), each delivered through the application's event dispatch as a real one would be,
// each with a printed line saying what it met.
#include <string>
#include <vector>

namespace StudioInput {
// --key-at <keys> <secs>: the comma-separated keys from secs on, 0.5 s apart.
void keyAt(const std::vector<std::string>& args);
// --click-at <groups>: "x,y[,hold]" groups separated by ";", from 2.5 s on, 1.2 s apart.
void clickAt(const std::vector<std::string>& args);
// The groups of a --click-at value: x, y and the hold time; a group with fewer than two
// numbers has none (it keeps its time slot).
struct Click {
  std::string text;
  bool valid = false;
  double x = 0, y = 0, hold = 0;
};
std::vector<Click> clicks(const std::string& value);
}  // namespace StudioInput
