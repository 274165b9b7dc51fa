// Engine creation, loading a whole studio, and the small read accessors.
#include "Engine/Engine.h"

#include "Engine/EngineLinks.h"
#include "Engine/Looks/LooksInstall.h"
#include "Engine/EngineScript.h"
#include "Engine/VideoPicture.h"
#include "Engine/MainCamera.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/RenderPass.h"

namespace {
Engine* sharedEngine = nullptr;
}  // namespace

Engine::StageStat Engine::stageStat;

bool Engine::cpuLog() {
  static bool on = Args::has("--cpu-log");
  return on;
}

Engine* Engine::shared() { return sharedEngine; }
void Engine::setShared(Engine* engine) { sharedEngine = engine; }

std::unique_ptr<Engine> Engine::make(const Studio& s) {
  auto comp = Compositor::make(s.width, s.height);
  if (!comp) return nullptr;
  std::unique_ptr<Engine> e(new Engine());
  e->frameTime = Clock::shared().now();
  e->comp = std::move(comp);
  LooksInstall::into(*e->comp);  // looks, keys, effects and cards
  int W = e->comp->W, H = e->comp->H;
  RenderPass::countFull(W, H);
  int pw = W < 4 ? 2 : W / 2, ph = H < 4 ? 2 : H / 2;
  e->programTex = GpuTexture::make(W, H);
  e->previewTex = GpuTexture::make(pw, ph);
  e->aTex = GpuTexture::make(W, H);
  e->bTex = GpuTexture::make(W, H);
  // The engine needs all four for its whole life: without them there is no engine.
  if (!e->programTex || !e->previewTex || !e->aTex || !e->bTex) return nullptr;
  LooksInstall::into(*e);  // camera-off cards and clean plates
  e->load(s);
  std::weak_ptr<Engine*> weak = e->self_;
  Dispatch::main([weak] {
    if (auto engine = weak.lock(); engine && *engine) EngineScript::runFromArgs(**engine);
    for (auto& step : EngineLinks::shared().afterStart)
      if (step) step();
  });
  return e;
}

Engine::~Engine() {
  *self_ = nullptr;
  if (sharedEngine == this) sharedEngine = nullptr;
}

void Engine::load(const Studio& s) {
  for (auto& [id, pic] : pictures)
    if (pic) pic->park();
  for (auto& [id, fade] : bgFades)
    if (fade.pic) fade.pic->park();
  pictures.clear();
  specs.clear();
  studio = s;
  std::vector<Source> all = studio.sources;
  for (auto& bg : studio.bgSources()) all.push_back(bg);
  for (const auto& src : all) {
    specs[src.id] = src;
    pictures.erase(src.id);
    if (auto pic = makePicture(src)) pictures[src.id] = pic;
  }
  anims.clear();
  bgFades.clear();
  bgSigs.clear();
  airWait.clear();
  pvwWait.clear();
  noteBackgrounds(nullptr, {});
  noteCropV1();
  liveSpecs = specs;
  programSpecs = specs;
  for (const auto& src : studio.sources) {
    if (src.type != "shot") continue;
    std::string cam = Dictionary::str(src.raw, "of", "");
    if (pictures.count(cam)) {
      pictures[src.id] = pictures[cam];
      continue;
    }
    const Source* main = mainCamera(studio.sources);
    if (main && pictures.count(main->id)) {
      pictures[src.id] = pictures[main->id];
    } else {
      pictures.erase(src.id);
    }
  }
  syncLive();
  applyCamOff();
  if (studio.scene(studio.programId)) {
    programId = studio.programId;
  } else {
    programId.clear();
    for (const auto& sc : studio.scenes)
      if (!sc.isPlaylist()) {
        programId = sc.id;
        break;
      }
  }
  previewId = studio.scene(studio.previewId) ? studio.previewId : programId;
  transitionType = studio.transitionType;
  transitionMs = studio.transitionMs;
  dropTransition();
  mediaIn("", programId);
  gate();
  if (auto& f = EngineLinks::shared().audioLoad) f(studio);
  followVideo();
  callChange();
}

PicturePtr Engine::picture(const std::string& id) const {
  auto it = pictures.find(id);
  return it == pictures.end() ? nullptr : it->second;
}

std::optional<Source> Engine::spec(const std::string& id) const {
  auto it = specs.find(id);
  return it == specs.end() ? std::nullopt : std::optional<Source>(it->second);
}

std::optional<Source> Engine::programSpec(const std::string& id) const {
  auto it = programSpecs.find(id);
  return it == programSpecs.end() ? std::nullopt : std::optional<Source>(it->second);
}

std::optional<std::pair<double, double>> Engine::liveSize(const std::string& id) const {
  auto pic = picture(id);
  if (!pic || !pic->live()) return std::nullopt;
  auto tex = pic->texture();
  if (!tex) return std::nullopt;
  return std::make_pair(double(tex->width()), double(tex->height()));
}

std::optional<std::string> Engine::liveStatus(const std::string& id) const {
  auto pic = picture(id);
  if (!pic || !pic->live()) return std::nullopt;
  return pic->status();
}

std::vector<long> Engine::videoFrameCounts() const {
  std::vector<long> counts;
  for (const auto& src : studio.sources)
    if (auto pic = picture(src.id); pic && pic->video()) counts.push_back(pic->video()->framesDecoded);
  return counts;
}

void Engine::callChange() {
  auto hooks = onChange;  // a hook that appends takes effect from the next call
  for (auto& h : hooks)
    if (h) h();
}

void Engine::callStudioChange() {
  auto hooks = onStudioChange;
  for (auto& h : hooks)
    if (h) h();
}

void Engine::gate() {
  if (auto& f = EngineLinks::shared().gate) f();
}

void Engine::mediaIn(const std::string& from, const std::string& to) {
  if (auto& f = EngineLinks::shared().mediaIn) f(from, to);
}

void Engine::applyCamOff() {
  if (auto& f = EngineLinks::shared().applyCamOff) f();
}
