// Brings settings written by older versions up to the current version. Several steps switch
// off here what this program shares with the earlier edition (access tokens, hotkeys,
// schedules, automation, crew keys, a running director, a muted production), so the two never
// act on the same thing at once.
#include <cmath>

#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"
#include "Platform/Log/Log.h"

namespace {
// Missing, not a number, zero or negative all count as 0; a fraction counts by its whole part.
int versionOf(const json& v) {
  if (!v.is_number()) return 0;
  double d = v.get<double>();
  if (!std::isfinite(d) || d <= 0) return 0;
  return d > 1e6 ? 1000000 : static_cast<int>(std::floor(d));
}

// The key bindings: action id to binding dictionary; empty when any entry is not a dictionary.
json keyBindings(const json& keys) {
  if (!keys.is_object()) return json::object();
  for (const auto& [k, v] : keys.items())
    if (!v.is_object()) return json::object();
  return keys;
}

std::string scheduleId(const json& entry) { return entry.contains("id") && entry["id"].is_string() ? entry["id"].get<std::string>() : ""; }

json dictArray(const json& v) {
  if (!v.is_array()) return json::array();
  for (const auto& e : v)
    if (!e.is_object()) return json::array();
  return v;
}

void note(std::vector<KeyPath>& changed, const KeyPath& path) {
  if (std::find(changed.begin(), changed.end(), path) == changed.end()) changed.push_back(path);
}
}  // namespace

void AppSettings::migrate() {
  const int v = versionOf(json_.contains("nativeVersion") ? json_["nativeVersion"] : json());
  std::vector<KeyPath> changed;

  if (v <= 0) {
    json_["remote"] = newRemote();
    json keys = keyBindings(json_.value("keys", json::object()));
    for (auto& [id, binding] : keys.items())
      if (!binding.empty()) binding.erase("global");
    json_["keys"] = keys;
    changed.push_back({"remote"});
    changed.push_back({"keys"});
  }

  // Every time: a remote token equal to the earlier edition's would let one phone drive both.
  std::string token = Dictionary::str(obj("remote"), "token");
  if (!token.empty() && token == Dictionary::str(Dictionary::obj(electronSettings(), "remote"), "token")) {
    json remote = obj("remote");
    remote["token"] = randomToken();
    remote["enabled"] = false;
    json_["remote"] = remote;
    note(changed, {"remote"});
  }

  if (v <= 1) {
    json e = electronSettings();
    std::set<std::string> taken{"CommandOrControl+Shift+L", "CommandOrControl+Shift+M", "CommandOrControl+Shift+R"};
    json theirHotkeys = Dictionary::obj(e, "hotkeys");
    for (const auto& [k, hk] : theirHotkeys.items())
      if (hk.is_string()) taken.insert(hk.get<std::string>());
    json hotkeys = obj("hotkeys");
    for (auto& [k, hk] : hotkeys.items())
      if (hk.is_string() && taken.count(hk.get<std::string>())) hk = "";
    json_["hotkeys"] = hotkeys;

    std::set<std::string> theirIds;
    for (const auto& entry : dictArray(e.value("schedule", json()))) theirIds.insert(scheduleId(entry));
    json kept = json::array();
    for (const auto& entry : dictArray(json_.value("schedule", json())))
      if (!theirIds.count(scheduleId(entry))) kept.push_back(entry);
    json_["schedule"] = kept;

    json ours = json_.value("automation", json()), theirs = e.value("automation", json());
    if (ours.is_object() && theirs.is_object() && ours == theirs) json_["automation"] = defaults()["automation"];
    changed.push_back({"hotkeys"});
    changed.push_back({"schedule"});
    changed.push_back({"automation"});
  }

  if (v <= 2) {
    json theirUI = Dictionary::obj(electronSettings(), "ui");
    json ui = json_.value("ui", json());
    if (theirUI.contains("crew") && theirUI["crew"].is_object() && ui.is_object() && ui.contains("crew") && ui["crew"].is_object() &&
        (ui["crew"] == theirUI["crew"] || sharesKey(ui["crew"], theirUI["crew"]))) {
      ui.erase("crew");
      ui.erase("crewOn");
      json_["ui"] = ui;
      changed.push_back({"ui"});
    }
  }

  if (v <= 3) {
    json theirUI = Dictionary::obj(electronSettings(), "ui");
    json ui = json_.value("ui", json());
    if (theirUI.contains("director") && theirUI["director"].is_object() && ui.is_object() && ui.contains("director") &&
        ui["director"].is_object() && ui["director"] == theirUI["director"] && Dictionary::boolean(ui["director"], "on")) {
      ui["director"]["on"] = false;
      json_["ui"] = ui;
      changed.push_back({"ui", "director"});
    }
  }

  if (v <= 4) {
    json production = json_.value("production", json());
    json theirs = Dictionary::obj(electronSettings(), "production");
    auto mutedTrue = [](const json& d) { return d.is_object() && d.contains("muted") && d["muted"] == true; };
    if (mutedTrue(production) && mutedTrue(theirs)) {
      production["muted"] = false;
      json_["production"] = production;
      changed.push_back({"production", "muted"});
    }
    json_["nativeVersion"] = nativeVersion;
    changed.push_back({"nativeVersion"});
  }

  if (changed.empty()) return;
  std::string list;
  for (const auto& p : changed) list += (list.empty() ? "" : ", ") + pathText(p);
  Log::line("settings: migrated to native v" + std::to_string(nativeVersion) + " (" + list + ")");
  for (const auto& p : changed) dirty_.push_back(p);
  save(false);
}
