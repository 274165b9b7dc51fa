#include "Studio/Sheets/SourceSheets.h"

#include <filesystem>

#include "Helpers/Args.h"
#include "Model/TestRun.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Feature/SourceActions.h"
#include "Studio/Sheets/DeckFiles.h"
#include "Studio/Sheets/PictureSheet.h"
#include "Studio/Sheets/Posters.h"
#include "Studio/Sheets/SlidesSheet.h"
#include "Studio/AddSource/AddSource.h"
#include "Studio/Sources/PictureSheetHook.h"
#include "Studio/Sheets/VideosSheet.h"
#include "Studio/Sources/SourcesPanel.h"

namespace SourceSheets {
void install() {
  static bool done = false;
  if (done) return;
  done = true;
  PictureSheetHook::show() = [](const std::string& id) { PictureSheet::show(id); };
  AddSource::seams().slidesSheet = [] { SlidesSheet::open(); };
  SourceActions::seams().videosSheet = [] { VideosSheet::open(); };
  SourceActions::seams().videosSelected = [] { return VideosSheet::sel(); };
  if (Args::has("--videos-poster-test"))
    Posters::shared().onDone.push_back([](const std::string& path, bool ready) {
      Log::line(std::string("videos: poster ") + (ready ? "ready" : "failed") + " for " + std::filesystem::path(path).filename().string());
    });
  if (Args::has("--slides-sheet")) Dispatch::after(2.5, [] { SlidesSheet::open(); });
  if (Args::has("--videos-sheet")) Dispatch::after(2.5, [] { VideosSheet::open(); });
  if (Args::has("--slides-remove-test") && ShowStore::testHooks()) Dispatch::after(2.0, [] { DeckFiles::removeTest(); });
}
}  // namespace SourceSheets
