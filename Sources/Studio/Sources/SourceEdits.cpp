#include "Studio/Sources/SourceEdits.h"

#include <algorithm>

namespace {
void putInFolder(Source& s, const std::string& name) {
  s.folder = name;
  if (!s.raw.is_object()) s.raw = json::object();
  if (name.empty()) s.raw.erase("folder");
  else s.raw["folder"] = name;
}
}  // namespace

namespace SourceEdits {
void setFolder(Studio& studio, const std::vector<std::string>& ids, const std::string& name) {
  for (auto& s : studio.sources)
    if (std::find(ids.begin(), ids.end(), s.id) != ids.end()) putInFolder(s, name);
}

void reorder(Studio& studio, const std::string& drag, const std::string& target, bool after) {
  auto& list = studio.sources;
  auto it = std::find_if(list.begin(), list.end(), [&](const Source& s) { return s.id == drag; });
  if (it == list.end() || drag == target) return;
  Source moved = *it;
  list.erase(it);
  auto t = std::find_if(list.begin(), list.end(), [&](const Source& s) { return s.id == target; });
  if (t != list.end() && moved.folder != t->folder) putInFolder(moved, t->folder);
  if (t == list.end()) list.push_back(moved);
  else list.insert(after ? t + 1 : t, moved);
}

void removeSource(Studio& studio, const std::string& id) {
  std::erase_if(studio.sources, [&](const Source& s) { return s.id == id; });
  std::vector<std::string> emptied;
  for (auto& scene : studio.scenes) {
    size_t before = scene.layers.size();
    std::erase_if(scene.layers, [&](const Layer& l) { return l.src == id; });
    if (scene.layers.size() != before && !scene.isPlaylist() && scene.ownLayers().empty()) emptied.push_back(scene.id);
  }
  for (const auto& sceneId : emptied) studio.removeScene(sceneId);
}

void setUseIn(Studio& studio, const std::string& id, const std::string& side) {
  for (auto& s : studio.sources) {
    if (s.id != id) continue;
    if (!s.raw.is_object()) s.raw = json::object();
    if (side != "studio") s.raw.erase("studioOnly");
    if (side == "both") s.raw.erase("owner");
    else s.raw["owner"] = side;
    return;
  }
}

std::vector<std::string> folderNames(const Studio& studio) {
  std::vector<std::string> names;
  for (const auto& s : studio.sources)
    if (!s.folder.empty() && std::find(names.begin(), names.end(), s.folder) == names.end()) names.push_back(s.folder);
  return names;
}

bool usedInScene(const Studio& studio, const std::string& id) {
  for (const auto& scene : studio.scenes)
    for (const auto& l : scene.layers)
      if (l.src == id) return true;
  return false;
}
}  // namespace SourceEdits
