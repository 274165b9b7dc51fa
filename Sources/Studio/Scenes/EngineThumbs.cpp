#include "Studio/Scenes/EngineThumbs.h"

#include <map>
#include <memory>

#include "Engine/Engine.h"
#include "Studio/Scenes/SceneThumbs.h"
#include "Studio/Scenes/ScenesPanel.h"

namespace EngineThumbs {
namespace {
constexpr int kW = 256, kH = 144;
constexpr int kEvery = 8;     // frames between turns
constexpr int kPerTurn = 3;   // scenes drawn per turn

struct Thumb {
  TexturePtr tex;
  QImage image;
};

struct State {
  std::map<std::string, Thumb> thumbs;
  size_t next = 0;
};

// Inside the tick's own command buffer, after the program: the pictures are as the tick left them.
void turn(Engine& e, State& st, CommandBuffer& cb) {
  auto* panel = ScenesPanel::current();
  if (!panel || !panel->isVisible() || !e.comp) return;
  auto list = panel->shown();
  if (list.empty()) return;
  std::vector<std::string> drawn;
  for (int k = 0; k < kPerTurn && k < int(list.size()); ++k) {
    const std::string id = list[st.next++ % list.size()].id;
    Thumb& t = st.thumbs[id];
    if (!t.tex) t.tex = GpuTexture::make(kW, kH);
    if (!t.tex) continue;
    auto scene = e.drawable(id);
    if (e.comp->render(scene ? &*scene : nullptr, e.pictures, e.specs, *t.tex, cb)) drawn.push_back(id);
  }
  if (drawn.empty()) return;
  auto weak = e.weak();
  cb.addCompletedHandler([weak, drawn, &st] {
    auto engine = weak.lock();
    if (!engine || !*engine || !(*engine)->comp) return;
    for (const auto& id : drawn) {
      auto it = st.thumbs.find(id);
      if (it != st.thumbs.end() && it->second.tex) it->second.image = (*engine)->comp->image(*it->second.tex);
    }
    SceneThumbs::changed();
  });
}
}  // namespace

void install(Engine& engine) {
  static State state;
  SceneThumbs::source() = [](const std::string& id) {
    auto it = state.thumbs.find(id);
    return it == state.thumbs.end() ? QImage() : it->second.image;
  };
  Engine* e = &engine;
  auto weak = engine.weak();
  engine.onProgramFrame.push_back([weak, e](CommandBuffer& cb, GpuTexture&) {
    if (weak.expired() || e->frameCount % kEvery != 0) return;
    turn(*e, state, cb);
  });
}
}  // namespace EngineThumbs
