#include "Model/AppSettings.h"

#include <sys/stat.h>

#include <algorithm>

#include "Helpers/ErrorText.h"
#include "Helpers/Files.h"
#include "Model/DataRoot.h"
#include "Platform/Crypto/Crypto.h"
#include "Platform/Log/Log.h"

namespace {
std::optional<json> readDict(const std::string& path) {
  auto text = Files::read(path);
  if (!text) return std::nullopt;
  try {
    json j = json::parse(*text);
    if (j.is_object()) return j;
  } catch (...) {
  }
  return std::nullopt;
}

std::optional<Error> writeDefault(const std::string& path, const std::string& bytes) {
  return Files::writeAtomic(path, bytes, {.owner = true});
}
}  // namespace

AppSettings& AppSettings::shared() {
  static AppSettings* instance = new AppSettings(Setup{
      .folder = DataRoot::dir(),
      .earlierFile = Files::join(DataRoot::earlier(), "settings.json"),
      .testRun = DataRoot::isTest(),
      .writeFile = {},
  });
  return *instance;
}

AppSettings::NoticeHost& AppSettings::noticeHost() {
  static NoticeHost host;
  return host;
}

AppSettings::AppSettings(Setup setup) : setup_(std::move(setup)) {
  if (!setup_.writeFile) setup_.writeFile = writeDefault;
  file_ = Files::join(setup_.folder, "settings.json");
  create();
}

AppSettings::~AppSettings() { io_.drain(5); }

void AppSettings::create() {
  if (auto j = readDict(file_)) {
    json_ = *j;
  } else if (Files::exists(file_)) {
    setAsideBroken();
  } else {
    firstRun_ = true;
    json j = readDict(setup_.earlierFile).value_or(json::object());
    for (const auto& k : notInherited()) j.erase(k);
    if (!j.empty() && j.contains("ui") && j["ui"].is_object()) j["ui"] = inheritedUI(j["ui"]);
    if (!j.empty() && j.contains("production") && j["production"].is_object()) j["production"]["muted"] = false;
    j["nativeVersion"] = nativeVersion;
    j["remote"] = newRemote();
    json_ = j;
  }
  fillDefaults();
  if (firstRun_ || brokenKept_) {
    markAllDirty();
    save(false);
  } else {
    migrate();
  }
}

void AppSettings::setAsideBroken() {
  if (auto kept = JSONSafe::setAside(file_)) {
    brokenKept_ = Files::nameOf(*kept);
    Log::line("settings: settings.json could not be read, kept as " + *brokenKept_);
  } else {
    brokenKept_ = "settings.json";
    Log::line("settings: settings.json could not be read and could not be set aside, starting from the defaults");
  }
  json_ = json{{"nativeVersion", nativeVersion}, {"remote", newRemote()}};
  startNotice(0);
}

void AppSettings::fillDefaults() {
  for (const auto& [key, def] : defaults().items()) {
    if (!json_.contains(key)) {
      json_[key] = def;
    } else if (def.is_object() && json_[key].is_object()) {
      for (const auto& [k, v] : def.items())
        if (!json_[key].contains(k)) json_[key][k] = v;
    }
  }
}

void AppSettings::markAllDirty() {
  for (const auto& [key, v] : json_.items()) dirty_.push_back({key});
}

// Shown once the program has a window, or after ten tries (about 16.5 s) in any case.
void AppSettings::startNotice(int attempt) {
  noticeTimer_.once(1.5, [this, attempt] {
    auto& host = noticeHost();
    bool due = host.ready && host.ready();
    if (!due && attempt < 10) return startNotice(attempt + 1);
    std::string text = *brokenKept_ == "settings.json"
                           ? "Your settings could not be read, so Varnlight started from its defaults"
                           : "Your settings could not be read, so Varnlight started from its defaults (the old file is kept as " +
                                 *brokenKept_ + ")";
    std::string title = host.show ? host.show(text, "guess") : "";
    if (setup_.testRun) Log::line("settings: toast shown (" + (title.empty() ? std::string("no window") : title) + ")");
  });
}

std::optional<json> AppSettings::lookup(const KeyPath& path) const {
  const json* cur = &json_;
  for (const auto& key : path) {
    if (!cur->is_object()) return std::nullopt;
    auto it = cur->find(key);
    if (it == cur->end()) return std::nullopt;
    cur = &*it;
  }
  return *cur;
}

json AppSettings::value(const KeyPath& path) const { return lookup(path).value_or(nullptr); }

json AppSettings::obj(const std::string& key) const {
  auto it = json_.find(key);
  return it != json_.end() && it->is_object() ? *it : json::object();
}

json AppSettings::ui(const std::string& key, json def) const {
  json u = obj("ui");
  auto it = u.find(key);
  return it == u.end() ? def : *it;
}

bool AppSettings::uiBool(const std::string& key, bool def) const {
  json v = ui(key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  return def;
}

json AppSettings::put(json dict, const KeyPath& path, const std::optional<json>& v) {
  if (path.empty()) return dict;
  if (!dict.is_object()) dict = json::object();
  const std::string& key = path.front();
  if (path.size() == 1) {
    if (v) dict[key] = *v;
    else dict.erase(key);
    return dict;
  }
  json inner = dict.contains(key) && dict[key].is_object() ? dict[key] : json::object();
  dict[key] = put(std::move(inner), KeyPath(path.begin() + 1, path.end()), v);
  return dict;
}

void AppSettings::set(const KeyPath& path, std::optional<json> v) {
  if (path.empty()) return;
  json_ = put(std::move(json_), path, v);
  if (std::find(dirty_.begin(), dirty_.end(), path) == dirty_.end()) dirty_.push_back(path);
  scheduleSave(0.5);
  changedPath = path;
  auto observers = onChange;
  for (const auto& fn : observers)
    if (fn) fn();
}

void AppSettings::scheduleSave(double seconds) {
  std::weak_ptr<int> alive = alive_;
  saveItem_.once(seconds, [this, alive] {
    if (alive.lock()) save(false);
  });
}

void AppSettings::save(bool wait) {
  saveItem_.stop();
  if (!dirty_.empty()) {
    std::vector<std::pair<KeyPath, std::optional<json>>> changes;
    for (const auto& p : dirty_) changes.emplace_back(p, lookup(p));
    std::vector<KeyPath> paths = std::move(dirty_);
    dirty_.clear();
    std::weak_ptr<int> alive = alive_;
    io_.async([this, setup = setup_, changes = std::move(changes), snapshot = json_, paths, alive] {
      bool ok = writeFile(setup, changes, snapshot);
      Dispatch::main([this, ok, paths, alive] {
        if (alive.lock()) written(ok, paths);
      });
    });
  }
  if (wait) io_.sync([] {});
}

void AppSettings::waitForWrites() { io_.sync([] {}); }

bool AppSettings::writeFile(const Setup& setup, const std::vector<std::pair<KeyPath, std::optional<json>>>& changes,
                            const json& snapshot) {
  Files::makeFolders(setup.folder);
  std::string file = Files::join(setup.folder, "settings.json");
  auto onDisk = readDict(file);
  // An unreadable file is never written over: set it aside first, or keep trying later.
  if (!onDisk && Files::exists(file) && !JSONSafe::setAside(file)) {
    Log::line("settings: settings.json could not be read or set aside, not written over");
    return false;
  }
  json base = onDisk.value_or(snapshot);
  for (const auto& [path, v] : changes) base = put(std::move(base), path, v);
  auto bytes = JSONSafe::data(base, "settings.json", {.pretty = true, .sorted = true});
  if (!bytes) return true;  // JSONSafe said why; retrying would fail the same way
  bytes->push_back('\n');
  if (auto err = setup.writeFile(file, *bytes)) {
    Log::line("settings: could not write settings.json: " + ErrorText::reason(*err));
    return false;
  }
  ::chmod(file.c_str(), 0600);
  return true;
}

void AppSettings::written(bool ok, const std::vector<KeyPath>& paths) {
  if (ok) {
    if (saveFailing_) {
      saveFailing_ = false;
      Log::line("settings: saved again");
    }
    return;
  }
  for (const auto& p : paths)
    if (std::find(dirty_.begin(), dirty_.end(), p) == dirty_.end()) dirty_.push_back(p);
  scheduleSave(10);
  if (!saveFailing_) {
    saveFailing_ = true;
    auto& host = noticeHost();
    std::string text = "Settings could not be saved. Check that the disk has space. Varnlight keeps trying.";
    if (host.show) host.show(text, "error");
    else Log::line("settings: " + text);
  }
}

std::string AppSettings::randomToken() {
  std::vector<uint8_t> bytes(12);
  Crypto::randomBytes(bytes.data(), bytes.size());
  return Crypto::hex(bytes);
}

json AppSettings::newRemote() { return json{{"enabled", false}, {"port", 8797}, {"token", randomToken()}}; }

std::string AppSettings::pathText(const KeyPath& path) {
  std::string out;
  for (const auto& p : path) out += (out.empty() ? "" : ".") + p;
  return out;
}

json AppSettings::electronSettings() const {
  struct stat st;
  std::optional<long long> mod;
  if (::stat(setup_.earlierFile.c_str(), &st) == 0) mod = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  std::lock_guard<std::mutex> hold(earlierLock_);
  if (mod && earlierCache_ && earlierCache_->first == *mod) return earlierCache_->second;
  auto j = readDict(setup_.earlierFile);
  if (j && mod) earlierCache_ = std::pair{*mod, *j};
  else earlierCache_.reset();
  return j.value_or(json::object());
}
