// Adding, removing and duplicating scenes, and keeping playlists and their members in line:
// membership is stored twice (the playlist's items and each member's `parent`).
#include <algorithm>

#include "Helpers/Dictionary.h"
#include "Helpers/StudioId.h"
#include "Model/Layouts/SceneBackgrounds.h"
#include "Model/Layouts/StudioLayers.h"
#include "Model/Layouts/StudioLayouts.h"
#include "Model/Studio.h"

namespace {
int playlistCount(const std::vector<Scene>& scenes) {
  return static_cast<int>(std::count_if(scenes.begin(), scenes.end(), [](const Scene& s) { return s.isPlaylist(); }));
}

json playlistDict(const std::string& name, json items) {
  return {{"id", studioId()}, {"name", name},      {"layout", "solo"}, {"slots", json::array()},
          {"layers", json::array()}, {"kind", "playlist"}, {"loop", false}, {"bg", nullptr}, {"items", std::move(items)}};
}

json itemFor(const std::string& sceneId, double secs, bool untilEnd) {
  PlaylistItem item;
  item.sceneId = sceneId;
  item.secs = secs;
  item.untilEnd = untilEnd;
  return item.toJSON();
}
}  // namespace

Scene Studio::addScene(const std::optional<std::string>& name, const std::string& layout, const std::vector<std::string>& srcIds,
                       const std::optional<std::vector<json>>& layers, const std::optional<json>& bg) {
  const StudioLayout* found = studioLayout(layout);
  json d;
  d["id"] = studioId();
  d["name"] = name && !name->empty() ? *name : "Scene " + std::to_string(scenes.size() + 1);
  d["layout"] = layout;
  d["slots"] = srcIds;
  // Laid out against this studio, so edits recorded in the same transaction already count.
  d["layers"] = layers ? *layers : studioLayers(layout, srcIds, true, this);
  if (bg) d["bg"] = *bg;
  else if (found && found->framed) d["bg"] = frameBg();
  else d["bg"] = nullptr;
  scenes.push_back(Scene::fromJSON(d));
  if (programId.empty()) programId = scenes.back().id;
  return scenes.back();
}

void Studio::removeScene(const std::string& id) {
  std::erase_if(scenes, [&](const Scene& s) { return s.id == id; });
  for (auto& s : scenes) {
    if (s.isPlaylist()) std::erase_if(s.items, [&](const PlaylistItem& i) { return i.sceneId == id; });
    else if (s.parent == id) s.parent.reset();
  }
  if (programId == id) programId.clear();
  if (previewId == id) {
    previewId.clear();
    for (const auto& s : scenes)
      if (!s.isPlaylist() && s.id != programId) {
        previewId = s.id;
        break;
      }
  }
}

std::optional<Scene> Studio::duplicateScene(const std::string& id) {
  const Scene* src = scene(id);
  if (!src) return std::nullopt;
  const Scene s = *src;  // addScene grows the list
  std::vector<std::string> slotIds;
  if (auto it = s.raw.find("slots"); it != s.raw.end() && it->is_array()) {
    bool texts = std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); });
    if (texts) slotIds = it->get<std::vector<std::string>>();
  }
  std::vector<json> layers;
  for (const auto& l : s.ownLayers()) {
    json d = l.toJSON();
    d["id"] = studioId();
    layers.push_back(d);
  }
  return addScene(s.name + " copy", Dictionary::str(s.raw, "layout", "custom"), slotIds, layers, s.bg);
}

void Studio::syncPlaylist(const std::string& playlistId) {
  const Scene* p = scene(playlistId);
  if (!p) return;
  std::vector<std::string> members;
  for (const auto& i : p->items) members.push_back(i.sceneId);
  for (auto& s : scenes) {
    bool member = std::find(members.begin(), members.end(), s.id) != members.end();
    if (member && !s.isPlaylist()) s.parent = playlistId;
    else if (s.parent == playlistId) s.parent.reset();
  }
}

std::optional<std::string> Studio::makePlaylist(const std::string& drag, const std::string& onto) {
  const Scene* d = scene(drag);
  const Scene* o = scene(onto);
  if (!d || !o || d == o || d->isPlaylist()) return std::nullopt;
  if (!o->isPlaylist()) {
    json items = json::array({itemFor(o->id, 10, sceneHasVideo(*o)), itemFor(d->id, 10, sceneHasVideo(*d))});
    json p = playlistDict("Playlist " + std::to_string(playlistCount(scenes) + 1), items);
    if (o->parent) p["parent"] = *o->parent;
    Scene playlist = Scene::fromJSON(p);
    scenes.insert(scenes.begin() + static_cast<long>(*sceneIndex(onto)), playlist);
    syncPlaylist(playlist.id);
    return playlist.id;
  }
  const std::string playlistId = o->id;
  bool already = std::any_of(o->items.begin(), o->items.end(), [&](const PlaylistItem& i) { return i.sceneId == drag; });
  if (!already) {
    double secs = o->items.empty() ? 10 : o->items.back().secs;
    scene(playlistId)->items.push_back(PlaylistItem::fromJSON(itemFor(drag, secs, sceneHasVideo(*d))));
  }
  syncPlaylist(playlistId);
  return playlistId;
}

std::string Studio::addPlaylist() {
  Scene p = Scene::fromJSON(playlistDict("Playlist " + std::to_string(playlistCount(scenes) + 1), json::array()));
  scenes.push_back(p);
  return p.id;
}

void Studio::movePlaylist(const std::string& id, int to) {
  std::vector<size_t> positions;
  std::vector<Scene> playlists;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].isPlaylist()) {
      positions.push_back(i);
      playlists.push_back(scenes[i]);
    }
  auto it = std::find_if(playlists.begin(), playlists.end(), [&](const Scene& s) { return s.id == id; });
  if (it == playlists.end()) return;
  Scene moving = *it;
  playlists.erase(it);
  size_t at = static_cast<size_t>(std::clamp(to, 0, static_cast<int>(playlists.size())));
  playlists.insert(playlists.begin() + static_cast<long>(at), moving);
  for (size_t i = 0; i < positions.size(); ++i) scenes[positions[i]] = playlists[i];
}

void Studio::moveOutOfPlaylist(const std::string& id) {
  Scene* s = scene(id);
  if (!s || !s->parent) return;
  const std::string parentId = *s->parent;
  s->parent.reset();
  Scene* p = scene(parentId);
  if (!p) return;
  std::erase_if(p->items, [&](const PlaylistItem& i) { return i.sceneId == id; });
  // Only an emptied playlist goes: a parent that is a plain scene is never removed with it.
  if (p->isPlaylist() && p->items.empty()) removeScene(parentId);
}
