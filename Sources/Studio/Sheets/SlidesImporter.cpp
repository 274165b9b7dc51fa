#include "Studio/Sheets/SlidesImporter.h"

#include <QFile>
#include <QSaveFile>
#include <filesystem>
#include <functional>

#include "Engine/Sources/SlideDecks.h"
#include "Kit/Toast.h"
#include "Model/DataRoot.h"
#include "Platform/Net/HttpClient.h"
#include "Studio/Sheets/SlidesLink.h"

namespace SlidesImporter {
namespace {
std::optional<Busy>& state() {
  static std::optional<Busy> b;
  return b;
}

void set(std::optional<Busy> next) {
  state() = std::move(next);
  if (auto& fn = onBusy()) fn();
}

bool refuseSecond() {
  if (!state()) return false;
  Toast::show("Slides are being imported. Try again when they are ready.", Toast::Kind::warn);
  return true;
}

void run(const std::string& pdf, const std::string& name, const std::string& kind, const std::string& origin, bool dropAfter) {
  SlideDecks::Import job;
  job.pdf = pdf;
  job.name = name;
  job.kind = kind;
  job.origin = origin;
  job.progress = [](int done, int count) { set(Busy{"Drawing the slides…", done, count}); };
  job.done = [pdf, dropAfter](std::optional<json> deck, std::optional<std::string> message) {
    if (dropAfter) std::filesystem::remove(pdf);
    if (!deck) Toast::show(message.value_or("The slides could not be imported"), Toast::Kind::warn);
    set(std::nullopt);
  };
  SlideDecks::importDeck(std::move(job));
}

void failDownload() {
  Toast::show("The slides could not be downloaded. Share them as “Anyone with the link” and try again.", Toast::Kind::warn);
  set(std::nullopt);
}

// Follows the export's redirects (to Google hosts over https only, at most five).
void fetch(const std::string& url, int hops, const std::string& link) {
  Http::Request request;
  request.url = url;
  request.timeout = 60;
  Http::send(request, [hops, link](const Http::Reply& reply) {
    if (reply.reached && reply.status >= 300 && reply.status < 400) {
      if (hops < 5 && SlidesLink::redirectAllowed(reply.location)) return fetch(reply.location, hops + 1, link);
      return failDownload();
    }
    if (!reply.reached || reply.status != 200 || reply.body.rfind("%PDF", 0) != 0) return failDownload();
    auto base = DataRoot::privateBase();
    if (!base) return failDownload();
    std::string path = *base + "/slides-" + std::to_string(std::hash<std::string>{}(link)) + ".pdf";
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.body.data(), qint64(reply.body.size())) != qint64(reply.body.size()) ||
        !file.commit())
      return failDownload();
    run(path, "Google Slides", "google", link, true);
  });
}
}  // namespace

const std::optional<Busy>& busy() { return state(); }

std::function<void()>& onBusy() {
  static std::function<void()> fn;
  return fn;
}

bool importFile(const std::string& pdf, const std::string& name, const std::string& kind, const std::string& origin) {
  if (refuseSecond()) return false;
  set(Busy{"Reading the file…", 0, 0});
  run(pdf, name, kind, origin.empty() ? pdf : origin, false);
  return true;
}

bool addLink(const QString& link) {
  auto id = SlidesLink::deckId(link);
  if (!id) {
    Toast::show("That is not a Google Slides link. Copy it from Share › Copy link.", Toast::Kind::warn);
    return false;
  }
  if (refuseSecond()) return false;
  set(Busy{"Downloading the slides…", 0, 0});
  fetch(SlidesLink::exportURL(*id), 0, link.trimmed().toStdString());
  return true;
}
}  // namespace SlidesImporter
