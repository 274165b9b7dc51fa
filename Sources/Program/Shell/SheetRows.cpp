#include "Program/Shell/SheetRows.h"

#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Kit/GfxSheet.h"
#include "Kit/SheetTour.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"

namespace {
// The run-of-show tool sheet; its rows are drawn by the run of show once it is there.
void openRun(const std::optional<std::string>&) {
  auto* sheet = new GfxSheet("list.bullet", GfxSheet::Tone::blue, "Run of show",
                             "Your programme, step by step. Press Start and it plays by itself: a countdown, then your video, then you live.");
  sheet->present();
}
}  // namespace

namespace SheetRows {
void install() {
  SheetTour::add("synccheck", [](const std::optional<std::string>&) {});
  SheetTour::add("run", openRun);
  const auto& args = Args::all();
  auto name = LaunchSwitches::value(args, "--sheet");
  if (!name) return;
  Dispatch::after(1.5, [name = *name, extra = SheetTour::extraArgument(args)] {
    if (!AppDelegate::shared().window) return;
    Log::line(SheetTour::open(name, extra));
  });
}
}  // namespace SheetRows
