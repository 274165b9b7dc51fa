#include "Program/Shell/OutputHooks.h"

#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Helpers/Num.h"
#include "Model/DataRoot.h"
#include "Output/Autopilot/Autopilot.h"
#include "Output/OutputSelfTest.h"
#include "Output/Record/Multitrack.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/OutputActions.h"

namespace OutputHooks {

void install() {
  const auto& args = Args::all();
  const bool testRun = DataRoot::isTest();
  // slot: the "scene:edit" action toggles the scene editor on the preview scene (scene editor)
  // slot: the picture sheet and guest slot test hooks (self-test scenarios, remote guests); the
  // layout edits and cut probe hooks are installed by the launch sequence itself
  // slot: the Outputs area's side-rail panels (side rail)
  // A test run opens no monitor window unless its test asks for one.
  if (testRun && !LaunchSwitches::has(args, "--monitor-test")) {
    // slot: the run's monitor settings are emptied (external monitors)
    Log::line("monitors: not opened in a test run");
    // slot: 5 s later "monitors: openWindows=<n>", the monitor windows that are open (external monitors)
  }
  // slot: the external monitors start (external monitors)
  OutputActions::install();  // "golive", "record" and the other output actions
  // slot: the AirPlay output (network outputs)
  Multitrack::shared().install();  // follows the recorders and the "multitrack" setting
  // slot: the live statistics card, --live-stats (network outputs)
  Autopilot::shared().install(LaunchSwitches::has(args, "--autopilot-test") ? 0.1 : 2.0);
  // slot: the phone remote's status provider (control surfaces)
  if (!LaunchSwitches::has(args, "--no-sdi-auto")) {
    auto busyValue = LaunchSwitches::value(args, "--sdi-busy");
    bool busy = busyValue && Num::parseWithin(*busyValue, -1e9, 1e9);
    if (testRun && !LaunchSwitches::has(args, "--sdi-auto") && !busy) {
      Log::line("sdi: no auto-start in a test run (--sdi-auto to run it)");
    } else {
      // slot: 1.5 s later the SDI outputs set to start by themselves start (SDI outputs)
    }
  }
  OutputSelfTest::install();  // the self-test switches, the frame-timing hooks and the quit time
}

}  // namespace OutputHooks
