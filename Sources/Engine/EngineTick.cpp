// The frame tick: advance the transition, keep house, update pictures, render preview and
// program in one command buffer, let the hooks draw, commit, and tell the frame observers.
#include <cmath>
#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/Lookahead.h"
#include "Engine/Stinger.h"
#include "Engine/TransitionList.h"
#include "Engine/UpNext.h"
#include "Engine/VideoPicture.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Log/Log.h"

namespace {
template <class List, class... Args>
void call(const List& list, Args&&... args) {
  auto copy = list;  // a hook that appends takes effect from the next call
  for (auto& h : copy)
    if (h) h(args...);
}
}  // namespace

void Engine::tick(double hostTime) {
  if (acceptsTick && !acceptsTick()) return;
  if (std::isfinite(hostTime)) frameTime = std::max(frameTime, hostTime);
  call(onTick, hostTime);
  tickTime = Clock::shared().now();
  if (trans && !trans->manual && trans->type != "stinger") {
    double elapsed = (frameTime - trans->t0) * 1000;
    double p = trans->ms >= 1 ? elapsed / trans->ms : elapsed;
    if (!(p == p)) p = 1;  // not a number counts as the end
    trans->p = std::min(p, 1.0);
    if (trans->p >= 1) {
      finish();
    } else {
      callChange();
    }
  }
  if (tickTime - housekeptAt >= 0.25) housekeep();
  double s0 = Clock::shared().now();
  for (auto& [id, pic] : pictures)
    if (pic && pic->video()) pic->video()->checkPoints();
  followVideo();
  for (auto& [id, pic] : pictures) {
    if (!pic) continue;
    double u0 = Clock::shared().now();
    pic->update(hostTime);
    double ms = (Clock::shared().now() - u0) * 1000;
    if (cpuLog() && ms > 40) {
      auto sp = specs.find(id);
      char line[256];
      std::snprintf(line, sizeof line, "cpu: slow source %s (%s) update %.0f ms", sp == specs.end() ? id.c_str() : sp->second.name.c_str(),
                    sp == specs.end() ? "?" : sp->second.type.c_str(), ms);
      Log::line(line);
    }
  }
  double s1 = Clock::shared().now();
  for (auto& [id, fade] : bgFades)
    if (fade.pic) fade.pic->update(hostTime);
  auto cb = comp->commandBuffer();
  if (!cb) return;
  Lookahead::shared().capture(*cb, pictures, specs, tickTime);
  bool previewDone = false, fullDone = false;
  renderPreview(*cb, previewDone, fullDone);
  renderProgram(*cb);
  double s2 = Clock::shared().now();
  call(programOverlays, *cb, *programTex);
  double s3 = Clock::shared().now();
  call(onProgramFrame, *cb, *programTex);
  if (previewDone) call(previewOverlays, *cb, *previewTex);
  if (fullDone) call(previewOverlays, *cb, *fullPreviewTex);
  cb->commit();
  double s4 = Clock::shared().now();
  frameCount += 1;
  call(onFrame);
  double s5 = Clock::shared().now();
  stageStat.sources = std::max(stageStat.sources, (s1 - s0) * 1000);
  stageStat.scenes = std::max(stageStat.scenes, (s2 - s1) * 1000);
  stageStat.graphics = std::max(stageStat.graphics, (s3 - s2) * 1000);
  stageStat.rest = std::max(stageStat.rest, (s4 - s3) * 1000);
  stageStat.onFrame = std::max(stageStat.onFrame, (s5 - s4) * 1000);
}

void Engine::housekeep() {
  housekeptAt = tickTime;
  gate();
  for (auto* waits : {&airWait, &pvwWait}) std::erase_if(*waits, [&](const auto& kv) { return !(tickTime - kv.second.at < 1.5); });
  std::erase_if(anims, [&](const auto& kv) {
    for (const auto& [id, la] : kv.second.layers)
      if (tickTime - la.t0 < 0.65) return false;
    for (const auto& g : kv.second.ghosts)
      if (tickTime - g.t0 < 0.52) return false;
    return true;
  });
  bool removed = false;
  for (auto it = bgFades.begin(); it != bgFades.end();) {
    if (tickTime - it->second.t0 < 0.65) {
      ++it;
      continue;
    }
    bool used = false;
    for (const auto& [id, p] : pictures) used = used || (it->second.pic && p == it->second.pic);
    if (it->second.pic && !used) it->second.pic->park();
    it = bgFades.erase(it);
    removed = true;
  }
  if (removed) syncLive();
  if (cropV2Pending) cropV2();
}

std::function<std::optional<std::string>(const Layer&)> Engine::missing(bool air) {
  std::weak_ptr<Engine*> weak = self_;
  double at = tickTime;
  return [weak, air, at](const Layer& layer) -> std::optional<std::string> {
    auto e = weak.lock();
    if (!e || !*e) return std::nullopt;
    Engine& engine = **e;
    auto sp = engine.specs.find(layer.src);
    Wait w;
    if (sp == engine.specs.end()) {
      w = {"Missing source", "Missing source", at};
    } else {
      auto pic = engine.picture(layer.src);
      const std::string& name = sp->second.name;
      if (sp->second.type == "shot") {
        w = {name, pic ? "Waiting for the camera" : "Its camera was removed", at};
      } else if (pic && pic->live() && !pic->status().empty()) {
        w = {name, pic->status(), at};
      } else {
        w = {name, "Starting\u2026", at};
      }
    }
    (air ? engine.airWait : engine.pvwWait)[layer.src] = w;
    return w.why;
  };
}

void Engine::renderPreview(CommandBuffer& cb, bool& previewDone, bool& fullDone) {
  std::optional<Scene> scene;
  auto draw = [&](GpuTexture& into) {
    std::optional<Compositor::BgFade> fade = scene ? bgFade(scene->id) : std::nullopt;
    bool drawn = comp->render(scene ? &*scene : nullptr, pictures, specs, into, cb, fade, missing(false));
    if (drawn) call(sceneOverlays, cb, into, scene ? &*scene : static_cast<const Scene*>(nullptr));
    return drawn;
  };
  bool watched = comp->fullRenders || previewEveryTick || frameCount - fullPreviewAsked <= 59;
  for (auto& w : std::vector<PreviewWatch>(previewWatches)) watched = watched || (w.visible && w.visible());
  bool appeared = watched && !previewWatched;
  previewWatched = watched;
  // The preview's turn: every other frame while someone looks, at once when someone starts to.
  bool turn = watched && (previewEveryTick || frameCount % 2 == 0 || appeared);
  if (turn) {
    scene = frameScene(previewId);
    previewDone = draw(*previewTex);
  }
  bool due = false;
  for (auto& req : std::vector<FullPreviewDue>(fullPreviewDue))
    if (req.due && req.due(tickTime)) due = true;
  if (!due && turn && frameCount - fullPreviewAsked <= 59) due = true;
  if (!due) return;
  if (!fullPreviewTex) fullPreviewTex = GpuTexture::make(comp->W, comp->H);
  if (!fullPreviewTex) return;
  if (!turn) scene = frameScene(previewId);
  fullDone = draw(*fullPreviewTex);
  fullPreviewRenders += 1;  // due and current, whether drawn now or still holding this picture
}

bool Engine::drawLive(CommandBuffer& cb, GpuTexture& into) {
  auto scene = frameScene(programId);
  std::optional<Compositor::BgFade> fade = scene ? bgFade(scene->id) : std::nullopt;
  bool drawn = comp->render(scene ? &*scene : nullptr, pictures, programSpecs, into, cb, fade, missing(true));
  if (drawn) call(sceneOverlays, cb, into, scene ? &*scene : static_cast<const Scene*>(nullptr));
  return drawn;
}

void Engine::renderProgram(CommandBuffer& cb) {
  UpNext::shared().liveMap = {};  // program is drawn whole into the frame again
  auto incoming = [&](GpuTexture& into) {
    auto scene = frameScene(previewId);
    bool drawn = comp->render(scene ? &*scene : nullptr, pictures, specs, into, cb, std::nullopt, missing(true));
    if (drawn) call(sceneOverlays, cb, into, scene ? &*scene : static_cast<const Scene*>(nullptr));
    return drawn;
  };
  bool drawn = false;
  if (!trans) {
    // No transition, nothing to mix: the program is the scene's own render.
    drawn = drawLive(cb, *programTex);
  } else if (trans->type == "stinger") {
    Stinger* st = EngineLinks::shared().currentStinger();
    if (st && st->playing() && !st->seeking() && st->positionMs() >= st->cutPointMs() && !stingerSwapped) {
      stingerSwapped = true;
      mediaIn(programId, previewId);
      gate();
    }
    if (stingerSwapped) {
      drawn = incoming(*programTex);
    } else {
      drawn = drawLive(cb, *programTex);
    }
    if (!st || st->finished() || !st->playing()) {
      if (!stingerSwapped) {
        stingerSwapped = true;
        mediaIn(programId, previewId);
      }
      if (st) st->stop();
      finish();
    }
  } else {
    // The two scenes are drawn only when they changed; the mix moves every tick.
    drawLive(cb, *aTex);
    incoming(*bTex);
    drawn = comp->mix(cb, *programTex, *aTex, *bTex, static_cast<float>(trans->p), TransitionList::mixRow(trans->type));
  }
  if (drawn) programDraws += 1;
}

void Engine::frameArrived() {
  Engine* e = shared();
  if (!e) return;
  double gap = Clock::shared().now() - e->tickTime;
  auto& links = EngineLinks::shared();
  bool output = links.outputRunning && links.outputRunning();
  bool animating = links.graphicsAnimating && links.graphicsAnimating(e->frameTime * 1000);
  if (gap <= 0.008) return;
  if (!e->trans && e->anims.empty() && e->bgFades.empty() && !animating && !output) {
    e->tick(Clock::shared().now());
  } else if (gap > 0.05) {
    e->tick(Clock::shared().now());
  }
}

int Engine::addPreviewWatch(std::function<bool()> visible) {
  previewWatches.push_back({++previewWatchIds, std::move(visible)});
  return previewWatchIds;
}

void Engine::removePreviewWatch(int id) {
  std::erase_if(previewWatches, [id](const PreviewWatch& w) { return w.id == id; });
}

TexturePtr Engine::fullPreview(bool ask) {
  if (!fullPreviewTex) fullPreviewTex = GpuTexture::make(comp->W, comp->H);
  if (ask) fullPreviewAsked = frameCount;
  return fullPreviewTex;
}

int Engine::addFullPreviewDue(std::function<bool(double)> due) {
  fullPreviewDue.push_back({++fullPreviewDueIds, std::move(due)});
  return fullPreviewDueIds;
}

void Engine::removeFullPreviewDue(int id) {
  std::erase_if(fullPreviewDue, [id](const FullPreviewDue& d) { return d.id == id; });
}
