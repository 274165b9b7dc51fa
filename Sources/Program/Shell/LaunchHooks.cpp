// The launch hooks of scripted runs: read once at the end of start-up, each schedules its action
// and returns. They never change a run without their switches.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWindow>

#include "App/LaunchSwitches.h"
#include "App/QuitSequence.h"
#include "Engine/Engine.h"
#include "Engine/EngineScript.h"
#include "Helpers/Args.h"
#include "Model/Backups.h"
#include "Model/DataRoot.h"
#include "Model/ShowStore.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/ControlCheck.h"
#include "Program/Shell/KitHooks.h"
#include "Program/Shell/SheetRows.h"
#include "Program/Shell/StudioHooks.h"
#include "Program/Shell/StudioInput.h"
#include "Program/Shell/ToolbarHooks.h"

namespace {
// Every window of the program ignores the real mouse (windows opened later too).
void mute() {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (!(w->flags() & Qt::WindowTransparentForInput)) w->setFlag(Qt::WindowTransparentForInput, true);
}

// "show: “<name>” scenes=<s> sources=<c> dirty=<d> versions=<v>"
void printShow() {
  auto current = ShowStore::current();
  const Engine* e = Engine::shared();
  std::string name = current && !current->name.empty() ? current->name : "Untitled show";
  Log::line("show: “" + name + "” scenes=" + std::to_string(e ? e->studio.scenes.size() : 0) +
            " sources=" + std::to_string(e ? e->studio.sources.size() : 0) + " dirty=" + (ShowStore::isDirty() ? "true" : "false") +
            " versions=" + std::to_string(Backups::shared().list().size()));
}

void muteForSnapshots(const std::vector<std::string>& args) {
  bool snapshot = LaunchSwitches::has(args, "--snapshot") || LaunchSwitches::has(args, "--ui-snapshot");
  if (!DataRoot::isTest() || !snapshot || LaunchSwitches::has(args, "--snapshot-input")) return;
  Log::line("snapshot run: real mouse input ignored (--snapshot-input keeps it)");
  mute();
  static Timer guard;
  guard.repeat(0.1, mute);
}
}  // namespace

void AppDelegate::showHooks() {
  const auto& args = Args::all();
  if (auto path = LaunchSwitches::value(args, "--open-show")) {
    std::string file = QFileInfo(QDir::current(), QString::fromStdString(*path)).absoluteFilePath().toStdString();
    Dispatch::after(2.0, [file] { Log::line(std::string("open show: ") + (ShowStore::open(file) ? "true" : "false")); });
  }
  // slot: --apply-starter <id> (welcome and show library)
  if (auto id = LaunchSwitches::value(args, "--restore-version")) {
    Dispatch::after(2.0, [asked = *id] {
      std::string id = asked;
      if (id == "latest") {
        auto versions = Backups::shared().list();
        id = versions.empty() ? "" : versions.front().id;
      }
      Log::line("restore " + id + ": " + (Backups::shared().restore(id) ? "true" : "false"));
    });
  }
  if (auto at = LaunchSwitches::delay(LaunchSwitches::value(args, "--print-show"))) Dispatch::after(*at, printShow);
  if (auto at = LaunchSwitches::delay(LaunchSwitches::value(args, "--edit-at"))) {
    Dispatch::after(*at, [at = *at] {
      ShowStore::noteUserInput();
      if (auto* e = Engine::shared()) {
        e->edit([](Studio& s) {
          if (!s.scenes.empty()) s.scenes[0].name += " (edited)";
        });
      }
      Log::line("edit at " + EngineScript::plain(at) + "s: first scene renamed");
    });
  }
  StudioInput::keyAt(args);  // --key-at <keys> <secs>
  if (auto at = LaunchSwitches::delay(LaunchSwitches::value(args, "--quit-at")))
    Dispatch::after(*at, [] { QuitSequence::shared().request(); });
  StudioHooks::launch();  // --zoom-print <secs> (main window)
  ToolbarHooks::install();  // the end-stream question; --tile-click, --tile-menu, --tile-state (main window)
  // slot: test runs only: --feature, --call-pick, --switch-view
  SheetRows::install();  // --sheet <name> (sheet tour)
  ControlCheck::install();  // --control-check [secs], --control-check-plant (every shown window's controls)
  // slot: --settings-scroll <y> (settings drawer)
  muteForSnapshots(args);
  KitHooks::launch();  // --theme-at <secs> <theme>, --tip-at <secs> <x,y>, --kit-gallery <dir> (view kit)
  if (auto at = LaunchSwitches::delay(LaunchSwitches::value(args, "--minimize-at"))) {
    Dispatch::after(*at, [] {
      if (auto* w = shared().window.data()) w->showMinimized();
      Log::line("minimised");
    });
    Dispatch::after(*at + 15, [] {
      if (auto* w = shared().window.data()) w->showNormal();
      Log::line("restored");
    });
  }
}
