#include "Engine/Sources/SlideDecks.h"

#include <QSaveFile>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "Engine/Sources/SlidePages.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Platform/Crypto/Crypto.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Pdf/PdfDocument.h"

namespace fs = std::filesystem;

namespace {
json slides() {
  json s = AppSettings::shared().ui("slides");
  return s.is_object() ? s : json::object();
}

bool writeFile(const std::string& path, const QByteArray& data) {
  QSaveFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(data) != data.size()) return false;
  return f.commit();
}

SerialQueue& importQueue() {
  static SerialQueue q("slides-import");
  return q;
}
}  // namespace

bool SlideDecks::safeId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

json SlideDecks::decks() { return Dictionary::arr(slides(), "decks"); }

std::optional<json> SlideDecks::deck(const std::string& id) {
  if (!safeId(id)) return std::nullopt;
  for (const json& d : decks())
    if (Dictionary::str(d, "id") == id) return d;
  return std::nullopt;
}

int SlideDecks::count(const std::optional<json>& record) {
  if (!record) return 0;
  std::optional<double> n = Num::within(Dictionary::num(*record, "count"), 0, 100000);
  return n ? static_cast<int>(*n) : 0;
}

std::optional<double> SlideDecks::aspect(const std::optional<json>& record) {
  if (!record) return std::nullopt;
  return Num::within(Dictionary::num(*record, "aspect", NAN), 0.1, 10);
}

std::string SlideDecks::folder(const std::string& root, const std::string& id) {
  return (fs::path(root) / "slides" / id).string();
}

std::optional<std::string> SlideDecks::slideURL(const std::string& id, int64_t n) {
  if (!safeId(id) || n < 0) return std::nullopt;
  std::string name = std::to_string(n) + ".png";
  for (const std::string& root : {DataRoot::dir(), DataRoot::earlier()}) {
    if (root.empty()) continue;
    fs::path p = fs::path(folder(root, id)) / name;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

json SlideDecks::slideInk(const std::string& id, int64_t n) {
  json ink = AppSettings::shared().ui("slideInk");
  if (!ink.is_object()) return json::array();
  json pages = Dictionary::obj(ink, id);
  auto it = pages.find(std::to_string(n));
  if (it == pages.end() || !it->is_array()) return json::array();
  return *it;
}

void SlideDecks::setIndex(const std::string& id, int64_t n) {
  json s = slides();
  if (!s.contains("decks") || !s["decks"].is_array()) return;
  for (json& d : s["decks"])
    if (d.is_object() && Dictionary::str(d, "id") == id) d["idx"] = n;
  AppSettings::shared().set({"ui", "slides"}, s);
}

std::string SlideDecks::newId() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string id;
  for (int i = 0; i < 12; i++) id += kAlphabet[Crypto::uniform(36)];
  return id;
}

std::pair<std::optional<json>, std::optional<std::string>> SlideDecks::importNow(const Import& job,
                                                                               const std::string& dataDir,
                                                                               double nowMs) {
  std::unique_ptr<PdfDocument> doc = PdfDocument::open(job.pdf);
  if (!doc) return {std::nullopt, "That PDF could not be opened"};
  int count = doc->pageCount();
  if (count < 1) return {std::nullopt, "This presentation has no slides."};
  std::string id = newId();
  std::string dir = folder(dataDir, id);
  std::error_code ec;
  fs::create_directories(dir, ec);  // a failure shows as failed writes below
  double aspect = 16.0 / 9.0;
  int failed = 0;
  for (int i = 0; i < count; i++) {
    if (std::optional<QSizeF> size = doc->pageSize(i)) {
      if (i == 0) aspect = size->width() / size->height();
      if (std::optional<SlidePages::Rendered> r = SlidePages::render(*doc, i)) {
        if (!writeFile(dir + "/" + std::to_string(i) + ".png", r->full)) failed++;
        writeFile(dir + "/" + std::to_string(i) + ".t.png", r->thumb);
      }
    }
    if (job.progress) job.progress(i + 1, count);
  }
  if (failed > 0) {
    fs::remove_all(dir, ec);
    if (failed == count) return {std::nullopt, "The slides could not be saved. Check that the disk has space."};
    return {std::nullopt, std::to_string(failed) + " of " + std::to_string(count) +
                              " slides could not be saved. Check that the disk has space."};
  }
  json notes = json::array();
  for (size_t i = 0; i < job.notes.size() && i < static_cast<size_t>(count); i++) notes.push_back(job.notes[i]);
  json deck = {{"id", id},         {"name", job.name},     {"count", count},
               {"aspect", aspect}, {"notes", notes},       {"kind", job.kind},
               {"origin", job.origin}, {"idx", 0},         {"added", std::round(nowMs)}};
  return {deck, std::nullopt};
}

void SlideDecks::record(const json& deck) {
  json s = AppSettings::shared().ui("slides");
  if (!s.is_object()) s = {{"decks", json::array()}, {"cur", ""}, {"layout", "corner"}, {"notes", true}};
  json list = json::array({deck});
  if (s.contains("decks") && s["decks"].is_array())
    for (const json& d : s["decks"]) list.push_back(d);
  s["decks"] = list;
  s["cur"] = deck.value("id", "");
  AppSettings::shared().set({"ui", "slides"}, s);
}

void SlideDecks::importDeck(Import job) {
  std::string dataDir = DataRoot::dir();
  importQueue().async([job = std::move(job), dataDir] {
    Import worker = job;
    auto progress = job.progress;
    worker.progress = [progress](int done, int count) {
      if (progress) Dispatch::main([progress, done, count] { progress(done, count); });
    };
    double nowMs = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto [deck, message] = importNow(worker, dataDir, nowMs);
    Dispatch::main([done = job.done, deck, message] {
      if (deck) record(*deck);
      if (done) done(deck, message);
    });
  });
}
