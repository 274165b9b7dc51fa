#include "Program/Shell/SlidesImportTest.h"

#include <QFileInfo>
#include <QImageReader>
#include <cstdio>

#include "App/LaunchSwitches.h"
#include "Engine/Sources/SlideDecks.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Platform/Media/HostTime.h"

namespace {
std::string list(const std::vector<std::string>& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); i++) s += (i ? ", " : "") + items[i];
  return s + "]";
}

std::string sizeOf(const std::string& path) {
  QSize s = QImageReader(QString::fromStdString(path)).size();
  if (!s.isValid()) return "0x0";
  return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

void report(const std::optional<json>& deck, const std::optional<std::string>& message, double started) {
  if (!deck) {
    Log::line("slides-import-test: failed: " + message.value_or("-"));
    return;
  }
  std::string id = Dictionary::str(*deck, "id");
  int count = SlideDecks::count(deck);
  std::string dir = SlideDecks::folder(DataRoot::dir(), id);
  std::vector<std::string> pictures, notes;
  for (int n = 0; n < count; n++)
    pictures.push_back(sizeOf(dir + "/" + std::to_string(n) + ".png") + "/" + sizeOf(dir + "/" + std::to_string(n) + ".t.png"));
  if (deck->contains("notes") && (*deck)["notes"].is_array())
    for (const json& n : (*deck)["notes"]) notes.push_back(n.is_string() ? n.get<std::string>() : n.dump());
  char aspect[32], secs[32];
  std::snprintf(aspect, sizeof aspect, "%.4f", Dictionary::num(*deck, "aspect", 0));
  std::snprintf(secs, sizeof secs, "%.2f", HostTime::now() - started);
  // Work left: the import queue is finished once the result is back on the main queue.
  Log::line("slides-import-test: deck " + id + " “" + Dictionary::str(*deck, "name") + "” count=" + std::to_string(count) +
            " aspect=" + aspect + " kind=" + Dictionary::str(*deck, "kind") + " notes=" + list(notes) +
            " pictures=" + list(pictures) + " dir=" + dir + " work-left=0 in " + secs + " s");
  json s = AppSettings::shared().ui("slides");
  Log::line("slides-import-test: cur=" + Dictionary::str(s, "cur") +
            " decks=" + std::to_string(SlideDecks::decks().size()));
}
}  // namespace

void SlidesImportTest::install() {
  if (!DataRoot::isTest()) return;
  std::optional<std::string> path = LaunchSwitches::value(Args::all(), "--slides-import-test");
  if (!path) return;
  Dispatch::after(2.0, [path = *path] {
    QString ext = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (ext != "pdf" && ext != "pptx" && ext != "ppsx") {
      Log::line("slides-import-test: only PDF or PowerPoint files here");
      return;
    }
    if (ext != "pdf") {
      // PowerPoint files are printed to PDF by the presentation import, not part of this program yet.
      Log::line("slides-import-test: failed: PowerPoint files cannot be read here yet");
      return;
    }
    double started = HostTime::now();
    SlideDecks::Import job;
    job.pdf = path;
    job.name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    job.kind = "file";
    job.origin = path;
    job.done = [started](std::optional<json> deck, std::optional<std::string> message) { report(deck, message, started); };
    SlideDecks::importDeck(std::move(job));
  });
}
