#include "Kit/KitHost.h"

#include <QMainWindow>

namespace KitHost {
std::function<QWidget*()>& mainWindowProvider() {
  static std::function<QWidget*()> provider;
  return provider;
}

QWidget* mainWindow() { return mainWindowProvider() ? mainWindowProvider()() : nullptr; }

QWidget* content() {
  QWidget* w = mainWindow();
  if (auto* main = qobject_cast<QMainWindow*>(w)) return main->centralWidget();
  return w;
}
}  // namespace KitHost
