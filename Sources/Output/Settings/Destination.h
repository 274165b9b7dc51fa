#pragma once
// One streaming destination as stored in destinations.json. The stream key itself lives in
// the keyring under the destination's id; `pendingKey` and `keyOverride` exist in memory only.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using json = nlohmann::json;

struct Platform {
  std::string id, label, preset, hint;
  bool manual = true;
};

struct Destination {
  std::string id, platform = "custom", name, url, backupUrl;
  bool hasKey = false;
  std::optional<std::string> pendingKey;   // set by editors; empty text removes the stored key
  std::optional<std::string> keyOverride;  // a key handed out for one stream; never written
  bool enabled = true;
  json encode = json::object();
  json api = json::object();

  static Destination fromJSON(const json& j);
  // The stored record: never a key.
  json toJSON() const;
  // pendingKey, else keyOverride, else the keyring's value when hasKey, else empty.
  std::string key() const;
  bool ready() const;
  // The name people see: the name, else the platform's label.
  std::string displayName() const;

  struct Target {
    std::string base, key, url;
  };
  // The ingest address: server (backup or main, else the preset), trailing slashes removed,
  // joined with the key (white space removed, a pasted whole address reduced to the key).
  Target target(bool backup) const;
  Target targetWithKey(bool backup, const std::string& key) const;
};

namespace Platforms {
const std::vector<Platform>& all();
// The preset of an id; unknown ids give "custom".
const Platform& info(const std::string& id);
// Short display names used in relay messages ("YouTube"); empty when the platform has none.
std::string shortName(const std::string& id);
}  // namespace Platforms
