#include "Engine/EngineStart.h"

#include <memory>

#include "App/Actions/Actions.h"
#include "Engine/Engine.h"
#include "Model/ShowHost.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Log/Log.h"

namespace EngineStart {
namespace {
std::unique_ptr<Engine>& kept() {
  static auto* engine = new std::unique_ptr<Engine>();  // lives until exit; never destroyed mid-quit
  return *engine;
}

void fillShowHost() {
  auto& h = ShowStore::host();
  h.engine = [] { return Engine::shared() != nullptr; };
  h.studio = [] { return Engine::shared()->studio; };
  h.load = [](const Studio& s) {
    if (auto* e = Engine::shared()) e->load(s);
  };
  h.edit = [](const std::function<void(Studio&)>& change) {
    if (auto* e = Engine::shared()) e->edit(change);
  };
  h.transitionRunning = [] { return Engine::shared() && Engine::shared()->trans.has_value(); };
  h.onStudioChange = [](std::function<void()> fn) {
    if (auto* e = Engine::shared()) e->onStudioChange.push_back(std::move(fn));
  };
  h.onEngineChange = [](std::function<void()> fn) {
    if (auto* e = Engine::shared()) e->onChange.push_back(std::move(fn));
  };
}

// The switching actions ("take", "cut", "preview:<n>", "take:<n>") act on the run's engine.
void fillSwitcher() {
  auto& sw = Actions::switcher();
  sw.studio = []() -> const Studio* { return Engine::shared() ? &Engine::shared()->studio : nullptr; };
  sw.take = [] {
    if (auto* e = Engine::shared()) e->take();
  };
  sw.cut = [] {
    if (auto* e = Engine::shared()) e->cut();
  };
  sw.setPreview = [](const std::string& id) {
    if (auto* e = Engine::shared()) e->setPreview(id);
  };
  sw.programId = [] { return Engine::shared() ? Engine::shared()->programId : std::string(); };
}

// Menus offer "Scene n" only while grid scene n exists: they hear when the grid's length changes.
void followGrid(Engine& engine) {
  auto count = std::make_shared<size_t>(Actions::gridScenes().size());
  engine.onStudioChange.push_back([count] {
    size_t n = Actions::gridScenes().size();
    if (n == *count) return;
    *count = n;
    Actions::changed();
  });
}
}  // namespace

bool make(const Studio& studio, const std::function<void(const std::string&)>& fatal) {
  auto engine = Engine::make(studio);
  if (!engine) {
    const std::string message = "OpenGL is not available on this computer.";
    Log::line("engine: " + message + " (" + GpuContext::shared().failure() + ")");
    if (fatal) fatal(message);
    return false;
  }
  kept() = std::move(engine);
  Engine::setShared(kept().get());
  fillShowHost();
  fillSwitcher();
  followGrid(*kept());
  Actions::changed();
  return true;
}
}  // namespace EngineStart
