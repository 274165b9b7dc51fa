// Binding the renderer to the engine, once: its frame hooks, the show identity check, the
// engine's links and the show store's host.
#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"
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
  links.slotSources = [this] {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& [id, s] : overlays) out.emplace_back(Dictionary::str(s.layer, "src"), s.on);
    return out;
  };
  auto& host = ShowStore::host();
  host.graphicsJSON = [this] { return toJSON(); };
  host.graphicsReload = [this] { reloadFromShow(); };
  host.onGraphicsChange = [this](std::function<void()> fn) { onChange.push_back(std::move(fn)); };
}
