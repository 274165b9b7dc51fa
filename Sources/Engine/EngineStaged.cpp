// Staged source changes: the program keeps a source's live look, shot effects and key until
// the source is published or a scene that shows it is taken to program.
#include "Engine/Engine.h"
#include "Helpers/Dictionary.h"

namespace {
bool truthy(const json& d, const std::string& key) {
  auto it = d.find(key);
  if (it == d.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return false;
}

json shotFx(const Source& s) {
  auto it = s.raw.find("shotFx");
  return it == s.raw.end() ? json() : *it;
}
}  // namespace

bool Engine::isStaged(const std::string& id) const {
  auto a = specs.find(id), b = liveSpecs.find(id);
  if (a == specs.end() || b == liveSpecs.end()) return false;
  if (a->second.look != b->second.look) return true;
  return shotFx(a->second) != shotFx(b->second);
}

void Engine::publishSource(const std::string& id) {
  auto it = specs.find(id);
  if (it == specs.end()) return;
  Source spec = it->second;
  liveSpecs[id] = spec;
  rebuildProgramSpecs();
  bool keyMod = spec.raw.contains("keyMod") && spec.raw["keyMod"].is_object();
  bool changed = mergeKeyMod(programId, keyMod ? std::optional<std::string>(id) : std::nullopt);
  if (truthy(spec.raw, "keyDirty")) {
    for (auto& s : studio.sources)
      if (s.id == id) {
        s.raw["keyDirty"] = false;
        break;
      }
    specs[id].raw["keyDirty"] = false;
    callStudioChange();
  } else if (changed) {
    callStudioChange();
  }
  callChange();
}

bool Engine::mergeKeyMod(const std::string& sceneId, const std::optional<std::string>& only) {
  const Scene* s = studio.scene(sceneId);
  if (s && s->isPlaylist() && s->layers.empty() && !s->items.empty()) s = studio.scene(s->items.front().sceneId);
  if (!s) return false;
  auto index = studio.sceneIndex(s->id);
  if (!index) return false;
  bool changed = false;
  for (auto& layer : studio.scenes[*index].layers) {
    if (only && layer.src != *only) continue;
    auto sp = specs.find(layer.src);
    if (sp == specs.end()) continue;
    if (!only && !truthy(sp->second.raw, "keyDirty")) continue;
    auto mod = sp->second.raw.find("keyMod");
    if (mod == sp->second.raw.end() || !mod->is_object()) continue;
    json m = *mod;
    m.erase("view");
    json base = !layer.key.empty() ? layer.key : (layer.raw.contains("key") && layer.raw["key"].is_object() ? layer.raw["key"] : json::object());
    json merged = base;
    for (auto& [k, v] : m.items()) merged[k] = v;
    layer.key = Dictionary::boolean(merged, "on", false) ? merged : json::object();
    layer.raw["key"] = merged;
    changed = true;
  }
  return changed;
}
