#include "Program/Shell/SheetRows.h"

#include "App/LaunchSwitches.h"
#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Kit/SheetTour.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Studio/Run/RunSheet.h"
#include "Studio/Sheets/PictureSheet.h"
#include "Studio/Sheets/SlidesSheet.h"
#include "Studio/Sheets/VideosSheet.h"
#include "Studio/Whiteboard/WhiteboardSheet.h"

namespace {
using Extra = std::optional<std::string>;

// The picture sheet of the source named after the row, else of the show's first source.
bool openPicture(const Extra& id) {
  Engine* e = Engine::shared();
  if (id) return PictureSheet::show(*id) != nullptr;
  return e && !e->studio.sources.empty() && PictureSheet::show(e->studio.sources.front().id) != nullptr;
}
}  // namespace

namespace SheetRows {
void install() {
  SheetTour::add("run", [](const Extra&) {
    RunSheet::open();
    return true;
  });
  SheetTour::add("slides", [](const Extra&) {
    SlidesSheet::open();
    return true;
  });
  SheetTour::add("videos", [](const Extra&) { return VideosSheet::open() != nullptr; });
  // The board named after the row, else the current one.
  SheetTour::add("whiteboard", [](const Extra& board) {
    WhiteboardSheet::show(board);
    return !WhiteboardSheet::current().isNull();
  });
  SheetTour::add("picture", openPicture);
  const auto& args = Args::all();
  auto name = LaunchSwitches::value(args, "--sheet");
  if (!name) return;
  Dispatch::after(1.5, [name = *name, extra = SheetTour::extraArgument(args)] {
    if (!AppDelegate::shared().window) return;
    Log::line(SheetTour::open(name, extra));
  });
}
}  // namespace SheetRows
