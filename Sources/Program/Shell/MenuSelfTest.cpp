// Self-test switches read once the menu bar is built; each only schedules work on the main queue.
#include <QApplication>
#include <QMenu>

#include "App/LaunchSwitches.h"
#include "App/StatusMenu.h"
#include "Engine/Engine.h"
#include "Engine/EngineScript.h"
#include "Helpers/Args.h"
#include "Kit/Toast.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/MenuWidgets.h"
#include "Program/Shell/StatusItem.h"

namespace {
// Every item of the menu bar and of the status item's menu, with whether choosing it reaches a
// handler ("handler") or it is greyed out ("disabled").
void printItems(QMenuBar* bar) {
  MenuWidgets::update(bar);
  for (const auto& item : MenuWidgets::walk(bar)) Log::line("menu-item: " + MenuWidgets::verdict(item));
  QMenu status;
  MenuWidgets::fill(&status, StatusMenu::items(StatusItem::state(), qApp->applicationName().toStdString()));
  for (const auto& item : MenuWidgets::walk(&status, "Status")) Log::line("menu-item: " + MenuWidgets::verdict(item));
}

std::vector<std::string> splitIds(const std::string& text) {
  std::vector<std::string> ids;
  size_t from = 0;
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    if (comma > from) ids.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return ids;
}

// --menu-pick <seconds> <id,id…> (test runs): chooses the menu bar's item of each action id,
// one second apart, as a click would. "eng:<command>" runs an engine-script command at its turn,
// so a test can read the state between two picks without racing a second timer.
void menuPick(const std::vector<std::string>& args) {
  auto pick = LaunchSwitches::pair(args, "--menu-pick");
  if (!pick || !DataRoot::isTest()) return;
  auto at = LaunchSwitches::delay(pick->first);
  if (!at) return;
  double when = *at;
  for (const auto& id : splitIds(pick->second)) {
    Dispatch::after(when, [id] {
      if (id.rfind("eng:", 0) == 0) {
        if (Engine* engine = Engine::shared()) EngineScript::command(*engine, id.substr(4));
        return;
      }
      QMenuBar* bar = AppDelegate::shared().menuBar.data();
      if (bar) MenuWidgets::update(bar);
      QAction* item = bar ? MenuWidgets::find(bar, id) : nullptr;
      Log::line("menu-pick: " + id + (item ? " " + MenuWidgets::plain(item->text()) : std::string(" (no enabled item)")));
      if (item) item->trigger();
    });
    when += 1.0;
  }
}
}  // namespace

void AppDelegate::readMenuSelfTests() {
  const auto& args = Args::all();
  if (auto at = LaunchSwitches::delay(LaunchSwitches::value(args, "--toast-at"))) {
    Dispatch::after(*at, [] {
      QByteArray text = qgetenv("VL_TOAST_TEXT");
      Toast::show(qEnvironmentVariableIsSet("VL_TOAST_TEXT") ? QString::fromLocal8Bit(text).toStdString() : "Live level -2.0 dB");
    });
  }
  // slot: the self-test hooks of the meeting camera, the meetings sheet, the dock and the run of show
  // slot: --run-tile <name> [seconds], a click on a toolbar tile (main window toolbar)
  // slot: --tip-at <seconds> <x,y>, a hover and its tooltip report (view kit tooltips)
  // slot: --action-at <seconds> <ids>, named actions one second apart (control surfaces)
  if (LaunchSwitches::has(args, "--menu-check")) {
    Dispatch::after(2.0, [] {
      if (auto* bar = shared().menuBar.data()) {
        for (const auto& line : MenuWidgets::describe(bar)) Log::line(line);
        printItems(bar);
      }
    });
  }
  menuPick(args);
}
