#include "Output/Settings/OutputSettings.h"

#include <climits>
#include <cstdlib>

#include "Helpers/Dictionary.h"
#include "Helpers/Files.h"
#include "Helpers/Num.h"
#include "Model/DataRoot.h"
#include "Model/JSONSafe.h"
#include "Output/Settings/AppPrefs.h"
#include "Output/Settings/OutputStore.h"
#include "Output/Settings/StreamKeys.h"
#include "Platform/Dispatch/Dispatch.h"

std::function<std::set<std::string>()> OutputSettings::keyHolders = [] { return std::set<std::string>(); };
std::function<void(const std::string&)> OutputSettings::onKeyError;

OutputSettings& OutputSettings::shared() {
  static OutputSettings s;
  return s;
}

OutputSettings::OutputSettings() { load(); }

namespace {
std::optional<json> readQuietly(const std::string& path) {
  auto text = Files::read(path);
  if (!text) return std::nullopt;
  try {
    return json::parse(*text);
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

void OutputSettings::load() {
  auto out = readQuietly(Files::join(OutputStore::dir(), "output.json"));
  j = out && out->is_object() ? *out : json::object();
  auto list = readQuietly(Files::join(OutputStore::dir(), "destinations.json"));
  bool migrated = false;
  if (list && list->is_array()) {
    bool allObjects = true;
    for (const auto& r : *list) allObjects = allObjects && r.is_object();
    if (allObjects) {
      for (const auto& r : *list) {
        Destination d = Destination::fromJSON(r);
        if (r.contains("key")) {
          // A key an older edition kept in the file moves to the keyring (or is dropped).
          std::string plain = Dictionary::boolean(r, "enc", false) ? "" : d.keyOverride.value_or("");
          d.hasKey = !plain.empty() && !StreamKeys::set(d.id, plain);
          d.keyOverride.reset();
          migrated = true;
        }
        destinations.push_back(d);
      }
    }
  }
  if (migrated) {
    json arr = json::array();
    for (const auto& d : destinations) arr.push_back(d.toJSON());
    OutputStore::write(arr, "destinations.json");
  }
  if (!j.contains("monitorsNative")) j.erase("monitors");
  if (!j.contains("recordingChecked")) {
    j["recordingChecked"] = true;
    saveOutput();
  }
}

json OutputSettings::ndiOut() const {
  if (ndiOutOverride) return *ndiOutOverride;
  auto it = j.find("ndiOut");
  if (it != j.end() && it->is_object()) return *it;
  return {{"enabled", false}, {"name", "Varnlight Native Program"}};
}

void OutputSettings::setNdiOut(const json& record) {
  ndiOutOverride.reset();
  j["ndiOut"] = record;
  saveOutput();
  changed();
}

void OutputSettings::saveOutput() { OutputStore::write(j, "output.json"); }

void OutputSettings::changed() {
  auto call = [this] {
    for (auto& fn : onChange)
      if (fn) fn();
  };
  if (Dispatch::onMain()) call();
  else Dispatch::main(call);
}

void OutputSettings::saveDestinations(std::vector<Destination> list, bool keepKeys) {
  if (!keepKeys) {
    auto holders = keyHolders ? keyHolders() : std::set<std::string>();
    for (const auto& old : destinations) {
      bool kept = false;
      for (const auto& d : list) kept = kept || d.id == old.id;
      if (!kept && !holders.count(old.id)) StreamKeys::remove(old.id);
    }
  }
  for (auto& d : list) {
    if (!d.pendingKey) continue;
    if (!d.pendingKey->empty()) {
      auto err = StreamKeys::set(d.id, *d.pendingKey);
      d.hasKey = !err;
      if (err && onKeyError)
        onKeyError("The stream key for " + d.displayName() +
                   " could not be saved in the keyring. Unlock the keyring and paste the key again.");
    } else {
      StreamKeys::remove(d.id);
      d.hasKey = false;
    }
    d.pendingKey.reset();
  }
  destinations = std::move(list);
  json arr = json::array();
  for (const auto& d : destinations) arr.push_back(d.toJSON());
  OutputStore::write(arr, "destinations.json");
  changed();
}

json OutputSettings::recording() {
  json r = {{"enabled", false}, {"auto", true}, {"dir", ""}, {"format", "mkv"}, {"segmentMin", 0}, {"audioOnly", false}};
  json stored = AppPrefs::value({"recording"});
  if (stored.is_object())
    for (auto& [k, v] : stored.items()) r[k] = v;
  return r;
}

std::string OutputSettings::recordingDir() {
  std::string dir = Dictionary::str(recording(), "dir");
  if (dir.empty()) return DataRoot::recordings();
  if (dir == "~") dir = Files::home();
  else if (dir.rfind("~/", 0) == 0) dir = Files::home() + dir.substr(1);
  if (DataRoot::isTest() && !DataRoot::allowedInTest(dir)) return DataRoot::recordings();
  return dir;
}

int OutputSettings::bitrate() {
  json v = AppPrefs::value({"bitrate"});
  if (v.is_number()) {
    if (auto k = Num::within(v.get<double>(), 100, 50000)) return int(*k);
  }
  return 6000;
}

bool OutputSettings::samePath(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  auto norm = [](std::string p) {
    if (p == "~") p = Files::home();
    else if (p.rfind("~/", 0) == 0) p = Files::home() + p.substr(1);
    char buf[PATH_MAX];
    if (::realpath(p.c_str(), buf)) return std::string(buf);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  };
  return norm(a) == norm(b);
}
