#include "Program/Shell/ControlCheck.h"

#include <QApplication>
#include <cstdio>

#include "App/Hook.h"
#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Kit/ControlWalk.h"
#include "Kit/KitFont.h"
#include "Kit/SXButton.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Window/StudioView.h"

namespace {
// A hook nobody fills: the planted button waits for it.
Hook<void()>& neverFilled() {
  static Hook<void()> hook;
  return hook;
}

void plant() {
  auto* view = StudioView::shared();
  if (!view) return;
  auto* b = new SXButton("Planted", "", SXButton::Style::plain, KitFont::system(12, QFont::Medium), 8, [] {
    if (neverFilled()) neverFilled()();
  }, view);
  b->setObjectName("planted");
  b->waitFor([] { return bool(neverFilled()); }, "Arrives never");
  b->setEnabled(true);
  view->place(b, QRectF(600, 8, 90, 28));
  b->show();
  b->raise();
}

void check() {
  int controls = 0, faults = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowType() == Qt::ToolTip) continue;
    for (const auto& entry : ControlWalk::walk(window)) {
      Log::line(ControlWalk::line(entry));
      controls += 1;
      faults += entry.fault();
    }
  }
  Log::line("control-check: " + std::to_string(controls) + " controls, " + std::to_string(faults) + " enabled without a handler");
  std::fflush(stdout);
}
}  // namespace

namespace ControlCheck {
void install() {
  const auto& args = Args::all();
  if (!DataRoot::isTest() || !LaunchSwitches::has(args, "--control-check")) return;
  double at = LaunchSwitches::delay(LaunchSwitches::value(args, "--control-check")).value_or(3.0);
  if (LaunchSwitches::has(args, "--control-check-plant")) Dispatch::main(plant);
  Dispatch::after(std::max(0.0, at), check);
}
}  // namespace ControlCheck
