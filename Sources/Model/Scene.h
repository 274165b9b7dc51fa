#pragma once
// One scene of the show: its layers, its background, and, for a playlist scene, the scenes it
// plays in turn. Keys the record does not model pass through `raw` ("layout", "slots"…).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Model/Layer.h"
#include "Model/PlaylistItem.h"

using json = nlohmann::json;

struct Scene {
  // Id of the layer that draws a picture or video background, always first when present.
  static constexpr const char* bgLayerId = "__bg";

  std::string id;
  std::string name = "Scene";
  std::string kind;  // "playlist" marks a playlist scene
  std::optional<std::string> parent;
  std::vector<Layer> layers;
  std::vector<PlaylistItem> items;
  bool loop = false;
  std::string then = "hold";
  std::optional<std::string> bgFrom;  // gradient or plain colour, derived from `bg`
  std::optional<std::string> bgTo;
  std::optional<json> bg;
  std::optional<std::string> stagedFor;  // edits saved to Preview for the scene with this id
  json raw = json::object();

  static Scene fromJSON(const json& d);
  json toJSON() const;

  bool isPlaylist() const { return kind == "playlist"; }
  // The layers other than the background layer, in order.
  std::vector<Layer> ownLayers() const;
  // Rebuilds bgFrom, bgTo and the background layer from `bg`; call again after changing `bg`.
  void applyBg();
};
