// Switching: what is on air changes only through these operations.
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/Stinger.h"
#include "Engine/VideoPicture.h"
#include "Platform/Dispatch/Clock.h"

bool Engine::previewTakeable() const {
  const Scene* s = studio.scene(previewId);
  return s && !s->isPlaylist();
}

void Engine::setPreview(const std::string& sceneId) {
  if (sceneId == previewId || !studio.scene(sceneId) || trans) return;
  previewId = sceneId;
  callChange();
}

void Engine::previewFolderToScene() {
  if (trans) return;
  const Scene* s = studio.scene(previewId);
  if (!s || !s->isPlaylist() || !s->layers.empty()) return;
  for (const auto& item : s->items) {
    if (!studio.scene(item.sceneId)) continue;
    if (item.sceneId != programId) previewId = item.sceneId;
    return;
  }
}

void Engine::take(std::optional<std::pair<std::string, double>> override) {
  previewFolderToScene();
  if (trans || !previewTakeable()) return;
  auto [type, ms] = override.value_or(std::make_pair(transitionType, transitionMs));
  if (type == "stinger") {
    Stinger* st = EngineLinks::shared().currentStinger();
    if (st && st->start()) {
      trans = Trans{Clock::shared().now(), false, 0, "stinger", 0};
      stingerSwapped = false;
      gate();
      callChange();
    } else {
      cut();
    }
    return;
  }
  if (type == "cut" || !(ms > 0)) {
    cut();
    return;
  }
  trans = Trans{Clock::shared().now(), false, 0, type, ms};
  mediaIn(programId, previewId);
  gate();
  callChange();
}

void Engine::cut() {
  previewFolderToScene();
  if (!previewTakeable()) return;
  std::string old = programId;
  dropTransition();
  programId = previewId;
  previewId = old;
  mediaIn(old, programId);
  swapped(old);
  gate();
  callChange();
}

void Engine::setTbar(double position) {
  // A malformed position never takes to air: it is ignored.
  if (!std::isfinite(position)) return;
  double p = std::clamp(position, 0.0, 1.0);
  if (!trans) {
    if (transitionType == "stinger") {
      if (p > 0.05) take();
      return;
    }
    if (p <= 0.001 || !previewTakeable()) return;
    std::string type = transitionType == "cut" ? "fade" : transitionType;
    trans = Trans{Clock::shared().now(), true, p, type, transitionMs};
    mediaIn(programId, previewId);
    gate();
    if (!trans) return;
  }
  if (!trans->manual) return;
  trans->p = p;
  if (p >= 1) {
    finish();
  } else if (p <= 0.001) {
    trans.reset();
    gate();
  }
  callChange();
}

void Engine::abortTransition() {
  if (!trans) return;
  dropTransition();
  gate();
  callChange();
}

bool Engine::isGliding(const std::string& sceneId) const {
  auto it = anims.find(sceneId);
  if (it == anims.end()) return false;
  double now = Clock::shared().now();
  for (const auto& [id, la] : it->second.layers)
    if (now - la.t0 < 0.65) return true;
  return false;
}

void Engine::finish() {
  trans.reset();
  std::string old = programId;
  programId = previewId;
  previewId = old;
  swapped(old);
  gate();
  callChange();
}

void Engine::dropTransition() {
  if (trans && trans->type == "stinger")
    if (Stinger* st = EngineLinks::shared().currentStinger()) st->stop();
  trans.reset();
}

void Engine::swapped(const std::string& old) {
  size_t n = studio.scenes.size();
  studio.resolveStaged(programId, previewId);
  auto before = sourceIds(old), now = sourceIds(programId);
  for (const auto& id : before) {
    if (now.count(id)) continue;
    if (auto pic = picture(id); pic && pic->video()) pic->video()->holdAtEnd = false;
  }
  if (auto scene = drawable(programId))
    for (const auto& l : scene->layers)
      if (auto it = specs.find(l.src); it != specs.end()) liveSpecs[l.src] = it->second;
  rebuildProgramSpecs();
  if (mergeKeyMod(programId, std::nullopt)) callStudioChange();
  if (studio.scenes.size() != n) callStudioChange();
}
