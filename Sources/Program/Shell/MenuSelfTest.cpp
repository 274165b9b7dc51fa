// Self-test switches read once the menu bar is built; each only schedules work on the main queue.
#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/MenuWidgets.h"

void AppDelegate::readMenuSelfTests() {
  const auto& args = Args::all();
  // slot: --toast-at <seconds>, a test toast (view kit)
  // slot: the self-test hooks of the meeting camera, the meetings sheet, the dock and the run of show
  // slot: --run-tile <name> [seconds], a click on a toolbar tile (main window toolbar)
  // slot: --tip-at <seconds> <x,y>, a hover and its tooltip report (view kit tooltips)
  // slot: --action-at <seconds> <ids>, named actions one second apart (control surfaces)
  if (LaunchSwitches::has(args, "--menu-check")) {
    Dispatch::after(2.0, [] {
      if (auto* bar = shared().menuBar.data())
        for (const auto& line : MenuWidgets::describe(bar)) Log::line(line);
    });
  }
}
