#pragma once
// --click-at "x,y[,hold];x,y…": clicks at points of the main window as a user would, one group
// every 1.2 s from 2.5 s, printing what each point hits and the chain of views around it. A test
// aid: the events go through the application's event queue like real ones.
#include <string>
#include <vector>

class QWidget;

namespace ClickAt {
// Reads the switch and schedules the clicks on `content` (the window's content view; points are in its coordinates).
void install(const std::vector<std::string>& args, QWidget* content);
// "click-at <group>: hit SXButton at {{x, y}, {w, h}} chain SXButton#CUT < TransitionColumn < …"
std::string describe(const std::string& group, QWidget* window, double x, double y);
}  // namespace ClickAt
