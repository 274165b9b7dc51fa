// Live pictures and source specs: the picture factory, starting and stopping frame-pushing
// pictures, background crossfades, program specs and the scene queries.
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/MainCamera.h"
#include "Engine/PictureKinds.h"
#include "Engine/Sources/VideoSource.h"
#include "Engine/Stinger.h"
#include "Engine/VideoPicture.h"
#include "Helpers/Dictionary.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Log/Log.h"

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

namespace {
// Contributions combine by power: two sources at 0.7 make 0.99, any full one makes 1.
void addLevel(std::map<std::string, float>& levels, const std::string& id, double c) {
  double v = std::clamp(std::isfinite(c) ? c : 0.0, 0.0, 1.0);
  double l = levels[id];
  levels[id] = float(std::min(1.0, std::sqrt(l * l + v * v)));
}

// Cubic ease in and out, as the pictures' glides and fades move.
double ease(double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(2 - 2 * x, 3) / 2; }

// A fraction in 0…1 where anything that is not a number counts as done.
double progress(double p) { return std::isnan(p) ? 1.0 : std::clamp(p, 0.0, 1.0); }
}  // namespace

bool Engine::afvLog() {
  static const bool on = [] {
    const char* v = std::getenv("VL_AFV_LOG");
    return DataRoot::isTest() && v && std::string(v) == "1";
  }();
  return on;
}

void Engine::followSource(std::map<std::string, float>& levels, const std::string& id, double c) const {
  addLevel(levels, id, c);
  auto spec = specs.find(id);
  if (spec != specs.end() && spec->second.type == "shot") addLevel(levels, Dictionary::str(spec->second.raw, "of"), c);
  for (const auto& [group, map] : voiceVia) {
    auto to = map.find(id);
    if (to != map.end() && to->second != id) addLevel(levels, to->second, c);
  }
}

void Engine::followScene(std::map<std::string, float>& levels, const std::string& sceneId, double gain, double now) const {
  auto scene = drawable(sceneId);
  if (!scene) return;
  auto found = anims.find(scene->id);
  const SceneAnim* anim = found == anims.end() ? nullptr : &found->second;
  for (const auto& l : scene->layers) {
    if (l.hidden) continue;
    double f = 1;
    if (anim) {
      auto glide = anim->layers.find(l.id);
      if (glide != anim->layers.end() && !glide->second.from) {
        double x = (now - glide->second.t0) / 0.65;
        if (x < 1) f = ease(std::max(x, 0.0));
      }
    }
    followSource(levels, l.src, gain * f);
  }
  if (anim)
    for (const auto& ghost : anim->ghosts) {
      double x = (now - ghost.t0) / 0.52;
      if (x < 1) followSource(levels, ghost.layer.src, (1 - ease(std::max(x, 0.0))) * gain);
    }
}

void Engine::followVideo() {
  double now = Clock::shared().now();
  std::map<std::string, float> levels;
  if (!trans) {
    followScene(levels, programId, 1, now);
  } else {
    double p;
    if (trans->type == "stinger") {
      auto& link = EngineLinks::shared().stinger;
      Stinger* st = link ? link() : nullptr;
      double pos = !st || st->seeking() ? 0 : st->positionMs();
      double cut = st ? st->cutPointMs() : 0;
      p = progress((pos - cut + 300) / 600);
    } else if (trans->manual) {
      p = progress(trans->p);
    } else {
      // The sound crossfades over at least 120 ms, even under a shorter picture transition.
      double e = (now - trans->t0) * 1000;
      p = progress(e / (trans->ms >= 120 ? trans->ms : 120));
    }
    followScene(levels, programId, std::cos(p * M_PI / 2), now);
    followScene(levels, previewId, std::sin(p * M_PI / 2), now);
  }
  if (auto& slotList = EngineLinks::shared().slotSources)
    for (const auto& [id, on] : slotList())
      if (on) addLevel(levels, id, 1);
  for (const auto& [id, pic] : pictures) {
    auto* video = dynamic_cast<VideoSource*>(pic.get());
    if (video && typeid(*video) == typeid(VideoSource) && video->audioOnly && video->manual && video->rate() != 0)
      addLevel(levels, id, 1);
  }
  std::set<std::string> preview;
  if (auto scene = drawable(previewId))
    for (const auto& l : scene->layers) {
      if (l.hidden) continue;
      preview.insert(l.src);
      auto spec = specs.find(l.src);
      if (spec != specs.end() && spec->second.type == "shot") preview.insert(Dictionary::str(spec->second.raw, "of"));
    }
  if (auto& f = EngineLinks::shared().audioFollow) f(levels, preview);
  if (afvLog()) {
    auto program = drawable(programId);
    for (const auto& [id, level] : levels) {
      if (!(level > 0 && level < 0.99f) || !program) continue;
      bool shown = std::any_of(program->layers.begin(), program->layers.end(), [&](const Layer& l) { return !l.hidden && l.src == id; });
      if (!shown) continue;
      char line[64];
      std::snprintf(line, sizeof line, " %.2f", double(level));
      Log::line("afv dip: " + id + line);
    }
  }
  std::map<Picture*, float> targets;
  for (const auto& [id, pic] : pictures) {
    if (!pic) continue;
    auto at = levels.find(id);
    float& t = targets[pic.get()];
    t = std::max(t, at == levels.end() ? 0.0f : at->second);
  }
  for (auto& [pic, target] : targets)
    if (std::fabs(pic->level - target) > 0.002f) pic->level = target;
}
