#pragma once
// The whole show as a value: sources, scenes, program and preview, transition. Copied on
// change (the engine edits a copy and installs it). Keys the record does not model, and the
// "resolution" and "show" keys it only reads, pass through `raw`.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Model/Layer.h"
#include "Model/PlaylistItem.h"
#include "Model/Scene.h"
#include "Model/Source.h"

using json = nlohmann::json;

struct Studio {
  int width = 1920;
  int height = 1080;
  std::vector<Source> sources;
  std::vector<Scene> scenes;
  std::string programId;
  std::string previewId;
  std::string transitionType = "fade";
  double transitionMs = 500;
  std::string showName;
  json raw = json::object();

  // Never fails: missing or unusable values take their defaults.
  static Studio fromJSON(const json& d);
  json toJSON() const;

  // The "studio" object of a show file, or nothing when the file is unreadable or malformed.
  static std::optional<Studio> load(const std::string& showFile);
  // The earlier edition's current studio, or the default studio.
  static Studio loadCurrent();
  // Width and height from a "resolution" text; 1920 x 1080 when it is not two whole numbers of
  // at least 1 whose product fits in 1920 x 1080.
  static std::pair<int, int> parseResolution(const std::string& text);

  const Scene* scene(const std::string& id) const;
  Scene* scene(const std::string& id);
  const Source* source(const std::string& id) const;
  std::optional<size_t> sceneIndex(const std::string& id) const;
  // Sources that the scenes' picture and video backgrounds need; never stored.
  std::vector<Source> bgSources() const;
  // After a switch put a staged scene on program: its edits move into the scene it was staged
  // for, and the staged copy goes away. Updates the two ids in place.
  void resolveStaged(std::string& program, std::string& preview);
  // Whether the scene shows a video file.
  bool sceneHasVideo(const Scene& scene) const;

  // Scene and playlist operations, run inside the engine's edit transaction. A new scene
  // without given layers is laid out from `layout` with this studio's remembered edits.
  Scene addScene(const std::optional<std::string>& name, const std::string& layout, const std::vector<std::string>& srcIds,
                 const std::optional<std::vector<json>>& layers = std::nullopt, const std::optional<json>& bg = std::nullopt);
  void removeScene(const std::string& id);
  std::optional<Scene> duplicateScene(const std::string& id);
  // Makes the parents of the members match the playlist's items.
  void syncPlaylist(const std::string& playlistId);
  // Drops scene `drag` onto scene `onto`: makes a playlist of the two, or adds to `onto`'s.
  std::optional<std::string> makePlaylist(const std::string& drag, const std::string& onto);
  std::string addPlaylist();
  // Reorders the playlists among the positions that hold playlists; other scenes stay put.
  void movePlaylist(const std::string& id, int to);
  void moveOutOfPlaylist(const std::string& id);
};
