#include "Model/Backups.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "Helpers/Files.h"
#include "Helpers/TimeText.h"
#include "Model/DataRoot.h"
#include "Model/ShowStore.h"
#include "Platform/Crypto/Crypto.h"
#include "Platform/Log/Log.h"

namespace {
size_t countOf(const json& studio, const char* key) {
  return studio.is_object() && studio.contains(key) && studio[key].is_array() ? studio[key].size() : 0;
}

json member(const json& d, const char* key) { return d.is_object() && d.contains(key) ? d[key] : json(); }

std::string plural(size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

bool safeId(const std::string& id) {
  if (id.empty()) return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}
}  // namespace

Backups& Backups::shared() {
  static Backups* b = new Backups(Files::join(DataRoot::dir(), "backups"));
  return *b;
}

Backups::Backups(std::string folder) : folder_(std::move(folder)) {}

Backups::~Backups() { io_.drain(5); }

bool Backups::drain(double seconds) { return io_.drain(seconds); }

json Backups::part() {
  AppSettings& s = ShowStore::settings();
  json ui = s.obj("ui");
  return json{{"studio", s.obj("studio")},
              {"production", s.obj("production")},
              {"call", member(ui, "call")},
              {"stageBg", member(ui, "stageBg")},
              {"streamerShow", s["streamerShow"]}};
}

std::string Backups::sig(const json& parts) {
  json studio = member(parts, "studio");
  json values = json::array({member(studio, "scenes"), member(studio, "sources"), member(studio, "audio"), member(studio, "programId"),
                             member(parts, "production"), member(parts, "call"), member(parts, "stageBg")});
  if (ShowStore::storable(values)) {
    try {
      return values.dump();
    } catch (...) {
    }
  }
  // Never equal to an earlier signature.
  std::vector<uint8_t> bytes(16);
  Crypto::randomBytes(bytes.data(), bytes.size());
  return "unstorable-" + Crypto::hex(bytes);
}

void Backups::saved() {
  json now = part();
  std::optional<json> before = prev_;
  prev_ = now;
  if (!before || restoring_) return;
  size_t scenesBefore = countOf((*before)["studio"], "scenes"), sourcesBefore = countOf((*before)["studio"], "sources");
  size_t scenesNow = countOf(now["studio"], "scenes"), sourcesNow = countOf(now["studio"], "sources");
  if (scenesNow < scenesBefore || sourcesNow < sourcesBefore) {
    std::string what;
    if (scenesNow < scenesBefore) what = plural(scenesBefore - scenesNow, "scene");
    if (sourcesNow < sourcesBefore) what += (what.empty() ? "" : " and ") + plural(sourcesBefore - sourcesNow, "source");
    keep(*before, "Before removing " + what);
    return;
  }
  if (TimeText::now() - lastAt_ > 300 && sig(now) != lastSig_) keep(now, "While you worked");
}

void Backups::keep(const json& parts, const std::string& reason) {
  double now = TimeText::now();
  seq_ = (seq_ + 1) % 1000;
  std::string stamp = TimeText::iso(now);
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  std::replace(stamp.begin(), stamp.end(), '.', '-');
  char seq[8];
  std::snprintf(seq, sizeof seq, "%03d", seq_);
  std::string name = "show-" + stamp + "-" + seq + ".json";
  json doc = parts;
  doc["at"] = static_cast<long long>(now * 1000.0);
  doc["reason"] = reason;
  lastAt_ = now;
  std::weak_ptr<int> alive = alive_;
  io_.async([this, alive, folder = folder_, doc = std::move(doc), name, reason] {
    if (!Files::makeFolders(folder)) return;
    auto bytes = JSONSafe::data(doc, "backups/" + name);
    if (!bytes) return;
    std::string path = Files::join(folder, name);
    // Private from the moment the file exists: the write sets the mode on the open file.
    if (Files::writeAtomic(path, *bytes, {.owner = true, .makeFolder = false})) return;
    if (!alive.lock()) return;
    std::string signature = sig(doc);
    auto names = filesIn(folder);
    for (size_t i = Kept; i < names.size(); ++i) ::unlink(Files::join(folder, names[i]).c_str());
    Dispatch::main([this, alive, signature, reason] {
      if (!alive.lock()) return;
      lastSig_ = signature;
      Log::line("backup kept: " + reason);
    });
  });
}

std::vector<std::string> Backups::files() const { return filesIn(folder_); }

std::vector<std::string> Backups::filesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return names;
  while (auto* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 10 && n.rfind("show-", 0) == 0 && n.compare(n.size() - 5, 5, ".json") == 0) names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.rbegin(), names.rend());
  return names;
}

std::optional<json> Backups::load(const std::string& id) const {
  if (!safeId(id)) return std::nullopt;
  auto text = Files::read(Files::join(folder_, "show-" + id + ".json"));
  if (!text) return std::nullopt;
  try {
    json j = json::parse(*text);
    if (j.is_object()) return j;
  } catch (...) {
  }
  return std::nullopt;
}

std::vector<Backups::Version> Backups::list() const {
  std::vector<Version> out;
  for (const auto& name : files()) {
    std::string id = name.substr(5, name.size() - 10);
    auto doc = load(id);
    if (!doc) continue;
    json studio = member(*doc, "studio");
    json show = member(studio, "show");
    json at = member(*doc, "at"), reason = member(*doc, "reason"), showName = member(show, "name");
    out.push_back(Version{.id = id,
                          .at = at.is_number() ? at.get<double>() : 0,
                          .reason = reason.is_string() ? reason.get<std::string>() : "",
                          .name = showName.is_string() ? showName.get<std::string>() : "",
                          .scenes = static_cast<int>(countOf(studio, "scenes")),
                          .sources = static_cast<int>(countOf(studio, "sources"))});
  }
  return out;
}

bool Backups::restore(const std::string& id) {
  auto doc = load(id);
  if (!doc) return false;
  auto& host = ShowStore::host();
  bool ready = host.readyToReplace ? host.readyToReplace(false) : ShowStore::hasEngine();
  if (!ready) return false;
  AppSettings& s = ShowStore::settings();
  ShowStore::tick();
  s.save(true);
  keep(part(), "Before restoring an earlier version");
  json production = s.obj("production");
  json theirs = member(*doc, "production");
  if (theirs.is_object())
    for (const auto& [k, v] : theirs.items()) production[k] = v;
  s.set({"production"}, production);
  if (member(*doc, "call").is_object()) s.set({"ui", "call"}, (*doc)["call"]);
  if (!member(*doc, "stageBg").is_null()) s.set({"ui", "stageBg"}, (*doc)["stageBg"]);
  if (!member(*doc, "streamerShow").is_null()) s.set({"streamerShow"}, (*doc)["streamerShow"]);
  json studio = member(*doc, "studio");
  if (!studio.is_object()) studio = json::object();
  if (!studio.contains("openView")) studio["openView"] = host.view ? host.view() : std::string("studio");
  restoring_ = true;
  ShowStore::apply(studio);
  prev_ = part();
  restoring_ = false;
  return true;
}
