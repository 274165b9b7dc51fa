#pragma once
// One entry of a playlist scene: which scene plays, for how long, and with which transition.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using json = nlohmann::json;

struct PlaylistItem {
  struct Trans {
    std::string type;
    double ms = 500;
  };

  std::string sceneId;
  double secs = 10;       // seconds the scene is held
  bool untilEnd = false;  // hold until the scene's video ends
  std::optional<Trans> trans;
  json raw = json::object();

  static PlaylistItem fromJSON(const json& d);
  json toJSON() const;
};
