#pragma once
// How the kit reaches the main window: a provider the shell fills at start-up (tests fill their
// own). Kit code never includes the shell.
#include <QWidget>
#include <functional>

namespace KitHost {
// The provider; empty until filled.
std::function<QWidget*()>& mainWindowProvider();
// The main window, or none.
QWidget* mainWindow();
// The main window's content view (a main window's central widget, else the window), or none.
QWidget* content();
}  // namespace KitHost
