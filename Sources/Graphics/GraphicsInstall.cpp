// Binding the renderer to the engine, once: its frame hooks, the show identity check, the
// engine's links, the show store's host and the graphics actions.
#include "App/Actions/Actions.h"
#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/EngineScript.h"
#include "Graphics/Graphics.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"
#include "Model/ShowHost.h"

void Graphics::install(Engine& engine) {
  if (installed_ && engine_.lock()) return;
  installed_ = true;
  engine_ = engine.weak();
  reloadFromShow();
  engine.programOverlays.push_back([this](CommandBuffer& cb, GpuTexture& target) { draw(cb, target); });
  engine.sceneOverlays.push_back([this](CommandBuffer& cb, GpuTexture& target, const Scene* scene) { drawTags(cb, target, scene); });
  engine.onChange.push_back([this] {
    Engine* e = this->engine();
    if (e && identity(e->studio) != fingerprint) reloadFromShow();
  });
  auto& links = EngineLinks::shared();
  links.graphicsAnimating = [this](double ms) { return needsPass(ms); };
  links.stinger = [this]() -> Stinger* { return stinger.get(); };
  engine.onTick.push_back([self = std::weak_ptr<Graphics*>(self_)](double host) {
    if (auto g = self.lock(); g && (*g)->stinger->playing()) (*g)->stinger->update(host);
  });
  engine.onTick.push_back([self = std::weak_ptr<Graphics*>(self_)](double host) {
    if (auto g = self.lock()) (*g)->sideBgTick(host);
  });
  links.slotSources = [this] {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& [id, s] : overlays) out.emplace_back(Dictionary::str(s.layer, "src"), s.on);
    return out;
  };
  auto& host = ShowStore::host();
  host.graphicsJSON = [this] { return toJSON(); };
  host.graphicsReload = [this] { reloadFromShow(); };
  host.onGraphicsChange = [this](std::function<void()> fn) { onChange.push_back(std::move(fn)); };
  registerActions();
  // The caption style follows the settings from here on.
  cap.style = captionStyle();
  AppSettings::shared().onChange.push_back([self = std::weak_ptr<Graphics*>(self_)] {
    if (auto g = self.lock()) (*g)->cap.style = captionStyle();
  });
  runTestHooks(engine);
}

namespace {
// The renderer bound to the engine last; the actions act on it while it exists.
std::weak_ptr<Graphics*>& boundRenderer() {
  static std::weak_ptr<Graphics*> g;
  return g;
}

std::function<void()> onBound(void (Graphics::*fn)()) {
  return [fn] {
    if (auto g = boundRenderer().lock()) ((*g)->*fn)();
  };
}
}  // namespace

void Graphics::registerActions() {
  boundRenderer() = self_;
  registerCountdowns();
  Actions::registerDefault("gfx:clear", onBound(&Graphics::clearAll));
  EngineScript::add("stinger", [](Engine&, const std::string& id, const std::vector<std::string>&) {
    if (auto g = boundRenderer().lock()) (*g)->selectStinger(id.empty() ? std::nullopt : std::optional<std::string>(id));
  });
}

void Graphics::setCountdowns(std::function<std::vector<std::function<void()>>()> toggles) {
  countdowns_ = std::move(toggles);
  if (installed_) registerCountdowns();
}

void Graphics::registerCountdowns() {
  if (!countdowns_) return;
  // "countdown" is the renderer's own; the streamer group's ids keep an owner they already have.
  Actions::registerHandler("countdown", onBound(&Graphics::toggleCountdowns));
  Actions::registerDefault("gfx:countdown", onBound(&Graphics::toggleCountdowns));
}
