// Live pictures and source specs: the picture factory, starting and stopping frame-pushing
// pictures, background crossfades, program specs and the scene queries.
#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/MainCamera.h"
#include "Engine/PictureKinds.h"
#include "Engine/VideoPicture.h"
#include "Helpers/Dictionary.h"
#include "Platform/Dispatch/Clock.h"

const Source* mainCamera(const std::vector<Source>& sources) {
  const Source* first = nullptr;
  for (const auto& c : sources) {
    if (c.type != "camera" || Dictionary::boolean(c.raw, "feed", false)) continue;
    if (Dictionary::boolean(c.raw, "main", false)) return &c;
    if (!first) first = &c;
  }
  return first;
}

namespace {
const std::set<std::string> kSleepTypes = {"camera", "shot", "ndi", "bminput"};

std::string bgSignature(const Scene& scene) {
  if (!scene.bg || !scene.bg->is_object()) return "null";
  const json& b = *scene.bg;
  return Dictionary::str(b, "type") + "|" + Dictionary::str(b, "path") + "|" + Dictionary::str(b, "from") + "|" +
         Dictionary::str(b, "to") + "|" + Dictionary::str(b, "color");
}
}  // namespace

PicturePtr Engine::makePicture(const Source& source) { return PictureKinds::make(source); }

void Engine::syncLive() {
  std::set<std::string> asleep;
  if (auto& f = EngineLinks::shared().asleep) asleep = f();
  std::map<const Picture*, PicturePtr> keep;
  for (const auto& [id, pic] : pictures) {
    if (!pic || !pic->live()) continue;
    auto sp = specs.find(id);
    std::string type = sp == specs.end() ? "" : sp->second.type;
    if (asleep.count(id) && kSleepTypes.count(type)) continue;
    keep[pic.get()] = pic;
  }
  for (const auto& [id, fade] : bgFades)
    if (fade.pic && fade.pic->live()) keep[fade.pic.get()] = fade.pic;
  for (auto& [key, pic] : opened)
    if (!keep.count(key)) pic->stop();
  for (auto& [key, pic] : keep)
    if (!opened.count(key)) pic->start();
  opened = keep;
  for (const auto& [id, pic] : pictures) {
    VideoPicture* v = pic ? pic->video() : nullptr;
    if (!v) continue;
    bool sleeps = asleep.count(id) > 0;
    if (sleeps && !v->asleep) {
      v->asleep = true;
      v->wasPlaying = v->rate() != 0;
      v->pause();
    } else if (!sleeps && v->asleep) {
      v->asleep = false;
      if (v->wasPlaying) v->resume();
    }
  }
}

void Engine::noteBackgrounds(const Studio* old, const std::map<std::string, PicturePtr>& oldPictures) {
  double now = Clock::shared().now();
  std::set<std::string> seen;
  for (const auto& scene : studio.scenes) {
    std::string sig = bgSignature(scene);
    seen.insert(scene.id);
    auto prev = bgSigs.find(scene.id);
    const Scene* before = old ? old->scene(scene.id) : nullptr;
    if (prev != bgSigs.end() && prev->second != sig && before) {
      std::string key = "bg:" + scene.id;
      PicturePtr pic;
      auto op = oldPictures.find(key);
      if (op != oldPictures.end()) {
        auto cur = pictures.find(key);
        if (cur == pictures.end() || cur->second != op->second) pic = op->second;
      }
      // A fade that is replaced parks its outgoing picture unless something still shows it.
      auto running = bgFades.find(scene.id);
      if (running != bgFades.end() && running->second.pic && running->second.pic != pic) {
        bool used = false;
        for (const auto& [id, p] : pictures) used = used || p == running->second.pic;
        if (!used) running->second.pic->park();
      }
      bgFades[scene.id] = BgFade{now, *before, pic};
    }
    bgSigs[scene.id] = sig;
  }
  for (auto it = bgSigs.begin(); it != bgSigs.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    auto fade = bgFades.find(it->first);
    if (fade != bgFades.end()) {
      bool used = false;
      for (const auto& [id, p] : pictures) used = used || (fade->second.pic && p == fade->second.pic);
      if (fade->second.pic && !used) fade->second.pic->park();
      bgFades.erase(fade);
    }
    it = bgSigs.erase(it);
  }
}

std::optional<Compositor::BgFade> Engine::bgFade(const std::string& sceneId) const {
  auto it = bgFades.find(sceneId);
  if (it == bgFades.end()) return std::nullopt;
  double b = (frameTime - it->second.t0) / 0.65;
  if (b >= 1) return std::nullopt;
  b = std::max(b, 0.0);
  double e = b < 0.5 ? 4 * b * b * b : 1 - std::pow(2 - 2 * b, 3) / 2;
  return Compositor::BgFade{it->second.from, it->second.pic, static_cast<float>(e)};
}

void Engine::rebuildProgramSpecs() {
  programSpecs = specs;
  for (const auto& [id, live] : liveSpecs) {
    auto it = specs.find(id);
    if (it == specs.end()) continue;
    Source s = it->second;
    s.look = live.look;
    if (live.raw.contains("shotFx")) {
      s.raw["shotFx"] = live.raw["shotFx"];
    } else {
      s.raw.erase("shotFx");
    }
    programSpecs[id] = s;
  }
}

std::optional<Scene> Engine::drawable(const std::string& sceneId) const {
  const Scene* s = studio.scene(sceneId);
  if (!s) return std::nullopt;
  if (s->isPlaylist() && s->layers.empty() && !s->items.empty()) {
    const Scene* first = studio.scene(s->items.front().sceneId);
    return first ? std::optional<Scene>(*first) : std::nullopt;
  }
  return *s;
}

std::set<std::string> Engine::sourceIds(const std::string& sceneId) const {
  std::set<std::string> ids;
  if (auto s = drawable(sceneId))
    for (const auto& l : s->layers)
      if (!l.hidden) ids.insert(l.src);
  return ids;
}

void Engine::followVideo() {
  std::map<std::string, float> levels;
  double p = trans ? std::clamp(trans->p, 0.0, 1.0) : 0;
  float out = trans ? static_cast<float>(std::cos(p * M_PI / 2)) : 1.0f;
  float in = trans ? static_cast<float>(std::sin(p * M_PI / 2)) : 0.0f;
  for (const auto& id : sourceIds(programId)) levels[id] = std::max(levels[id], out);
  auto preview = sourceIds(previewId);
  if (trans)
    for (const auto& id : preview) levels[id] = std::max(levels[id], in);
  if (auto& slotList = EngineLinks::shared().slotSources)
    for (const auto& [id, on] : slotList())
      if (on && !id.empty()) levels[id] = 1;
  for (auto& [id, pic] : pictures)
    if (pic) pic->level = levels.count(id) ? levels[id] : 0.0f;
  if (auto& f = EngineLinks::shared().audioFollow) f(levels, preview);
}
