#pragma once
// What the output remembers between runs: the destinations (destinations.json, keys in the
// keyring), output.json, and the recording settings and bitrate kept in the app settings.
// Main thread.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Output/Settings/Destination.h"

using json = nlohmann::json;

class OutputSettings {
 public:
  static OutputSettings& shared();
  // Reads both files (tests make their own instances on a scratch data folder).
  OutputSettings();

  json j = json::object();  // output.json as read; unknown keys are written back unchanged
  std::vector<Destination> destinations;
  std::vector<std::function<void()>> onChange;
  // Ids whose keyring items must survive removal of their destination (saved profiles).
  static std::function<std::set<std::string>()> keyHolders;
  // What a failed key save tells the user (a toast in the program; tests listen here).
  static std::function<void(const std::string&)> onKeyError;

  // The NDI program output record ("enabled", "name"): the override when set, else the stored
  // "ndiOut" object, else the defaults. Setting it clears the override, stores and notifies.
  json ndiOut() const;
  void setNdiOut(const json& record);
  std::optional<json> ndiOutOverride;  // in memory only ("--ndi-out")

  void saveDestinations(std::vector<Destination> list, bool keepKeys);
  void saveOutput();

  // Defaults overlaid with the "recording" record of the app settings.
  static json recording();
  static std::string recordingDir();
  // The "bitrate" setting (kbps) when it is a number in 100-50,000, else 6000.
  static int bitrate();
  static bool samePath(const std::string& a, const std::string& b);

 private:
  void load();
  void changed();
};
