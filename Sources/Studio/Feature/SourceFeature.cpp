#include "Studio/Feature/SourceFeature.h"

#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Model/AppSettings.h"
#include "Model/TestRun.h"
#include "Platform/Log/Log.h"

namespace {
void say(const std::string& line) {
  if (ShowStore::testHooks()) Log::line(line);
}

std::string sceneName(const Engine& e, const std::string& id) {
  const Scene* s = e.studio.scene(id);
  return s ? s->name : "?";
}
}  // namespace

SourceFeature& SourceFeature::shared() {
  static SourceFeature* feature = new SourceFeature;
  return *feature;
}

std::optional<std::string> SourceFeature::soloScene(const std::string& id) {
  Engine* e = Engine::shared();
  if (!e) return std::nullopt;
  auto find = [&](const Studio& s) -> std::optional<std::string> {
    for (const auto& sc : s.scenes) {
      if (sc.isPlaylist()) continue;
      auto layout = sc.raw.find("layout");
      auto cells = sc.raw.find("slots");
      if (layout != sc.raw.end() && *layout == "solo" && cells != sc.raw.end() && cells->is_array() && !cells->empty() && (*cells)[0] == id)
        return sc.id;
    }
    return std::nullopt;
  };
  if (auto found = find(e->studio)) return found;
  const Source* source = e->studio.source(id);
  if (!source) return std::nullopt;
  std::string name = source->name, made;
  e->edit([&](Studio& s) { made = s.addScene(name, "solo", {id}).id; });
  return made.empty() ? std::nullopt : std::optional(made);
}

bool SourceFeature::onAir() const {
  Engine* e = Engine::shared();
  return !scene.empty() && e && e->programId == scene;
}

void SourceFeature::present(const std::string& k, const std::string& id, bool full) {
  Engine* e = Engine::shared();
  if (!e) return;
  if (e->trans) {
    // The latest ask waits for the transition's end; a stop in between drops it.
    pending_ = Pending{k, id, full};
    return watch();
  }
  pending_.reset();
  std::optional<std::string> target = featureScene ? featureScene(k, id, full) : std::nullopt;
  if (!target) target = soloScene(id);
  if (!target) return;
  if (!onAir()) {
    back_ = e->programId;
    keepPreview_ = userPreview_ = e->previewId;
  }
  kind = k;
  src = id;
  scene = *target;
  started_ = false;
  if (e->programId != scene) {
    e->setPreview(scene);
    e->take();
  }
  say("feature: present " + kind + " " + src + " scene " + scene + " (" + sceneName(*e, scene) + ") program " + e->programId + " preview " +
      e->previewId + " inTransition " + (e->trans ? "true" : "false"));
  watch();
  notify();
}

void SourceFeature::stop() {
  Engine* e = Engine::shared();
  pending_.reset();
  if (!e) return;
  bool wasOnAir = onAir();
  json call = AppSettings::shared().value({"ui", "call"});
  bool callScene = !scene.empty() && call.is_object() && call.value("sceneId", json()) == json(scene);
  clear();
  if (!callScene && wasOnAir && !e->trans && !back_.empty() && back_ != e->programId && e->studio.scene(back_)) {
    keepPreview_ = userPreview_;
    e->setPreview(back_);
    e->take();
    watch();
  }
  notify();
}

void SourceFeature::forget(const std::string& id) {
  if (pending_ && pending_->src == id) pending_.reset();
  if (back_ == id) back_.clear();
  if (keepPreview_ == id) keepPreview_.clear();
  if (userPreview_ == id) userPreview_.clear();
  if (id.empty() || (src != id && scene != id)) return;
  clear();
  notify();
}

void SourceFeature::clear() {
  kind.clear();
  src.clear();
  scene.clear();
}

void SourceFeature::notify() {
  for (auto& fn : std::vector(onChange))
    if (fn) fn();
}

void SourceFeature::watch() {
  timer_.repeat(0.25, [this] { tick(); });
}

void SourceFeature::tick() {
  Engine* e = Engine::shared();
  if (!e) return timer_.stop();
  if (e->trans) return;
  if (pending_) {
    Pending p = *pending_;
    return present(p.kind, p.src, p.full);
  }
  if (!keepPreview_.empty()) {
    if (keepPreview_ != e->programId && e->studio.scene(keepPreview_)) e->setPreview(keepPreview_);
    keepPreview_.clear();
  }
  if (scene.empty()) return timer_.stop();
  if (!e->studio.scene(scene)) {
    clear();
    notify();
    return timer_.stop();
  }
  if (e->programId == scene) {
    started_ = true;
  } else if (started_) {
    say("feature: ended, program " + e->programId + " left " + scene);
    clear();
    notify();
    return timer_.stop();
  }
  if (kind != "video") return;
  json mode = AppSettings::shared().value({"ui", "videoMode"});
  if (mode.is_string() && mode.get<std::string>() != "back") return;
  if (auto st = MediaGate::mediaState(*e, src); st && st->ended) stop();
}
