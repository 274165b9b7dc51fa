// The second launch phase: control surfaces, the capture service and the --view and --panel
// choices at once; 0.6 s later the delayed switches of scripted runs, the first-run import
// notice and the updater.
#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Kit/Toast.h"
#include "Model/AppSettings.h"
#include "Model/FirstRunImport.h"
#include "Output/Capture/Capture.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Program/Shell/AppDelegate.h"
#include "Studio/Window/StudioView.h"
#include "Studio/ClickAt.h"

void AppDelegate::launchPhase7() {
  // slot: key bindings and system-wide hotkeys (control surfaces)
  // slot: the remote-control server with the automation runtime (control surfaces)
  Capture::shared();  // the capture service; a saved encoder ingest starts listening
  std::vector<std::string> args = Args::all();
  if (auto* studio = StudioView::shared()) {
    if (auto name = LaunchSwitches::value(args, "--view")) studio->showView(*name);
    if (auto id = LaunchSwitches::value(args, "--panel"))
      studio->openPanel(*id == "none" ? std::nullopt : std::optional<std::string>(*id));
  }
  Dispatch::after(0.6, [args] {
    // slot: --schedule-pick, --settings (settings drawer)
    if (auto mode = LaunchSwitches::value(args, "--capture")) {
      AppSettings::shared().set({"sourceMode"}, *mode);
      Dispatch::after(0.5, [] { Capture::shared().start(); });
    }
    if (auto* studio = StudioView::shared()) ClickAt::install(args, studio);
    // slot: --show-name, --press-audit (streamer, view kit)
    // slot: --shows, --shortcuts, --versions (welcome and show library, control surfaces)
    // slot: --studio-video, --call-layout, --bring-video, --view-at (add-source menu, streamer)
    if (LaunchSwitches::has(args, "--unlinked")) AppSettings::shared().set({"ui", "linkViews"}, false);
    FirstRunImport::toastIfAny([](const std::string& text) { Toast::show(text, Toast::Kind::guess); });
    // slot: the updater (welcome and show library)
  });
}
