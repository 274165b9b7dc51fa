// The scenes card with 100 scenes: a rebuild of the tiles with its layout (a rename), and a
// change that only moves tally (a new preview). Read as a share of a 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Studio/Scenes/ScenesPanel.h"

namespace {
std::unique_ptr<Engine> hundredScenes() {
  json scenes = json::array();
  for (int i = 0; i < 100; ++i) scenes.push_back({{"id", "s" + std::to_string(i)}, {"name", "Scene " + std::to_string(i)}});
  json studio = {{"resolution", "64x36"}, {"sources", json::array({{{"id", "t"}, {"type", "test"}, {"name", "T"}}})},
                 {"scenes", scenes}, {"programId", "s0"}, {"previewId", "s1"}};
  EngineLinks::shared() = EngineLinks{};
  return Engine::make(Studio::fromJSON(studio));
}

// The card as the Studio view docks it, shown and settled; the engine is the run's shared one, so
// every tile carries the live thumbnail the app shows.
std::unique_ptr<ScenesPanel> card(Engine& engine) {
  Engine::setShared(&engine);
  auto panel = std::make_unique<ScenesPanel>(&engine);
  panel->resize(460, 470);
  panel->show();
  QApplication::processEvents();
  return panel;
}

void BM_ScenesReloadAndLayout(benchmark::State& state) {
  auto engine = hundredScenes();
  if (!engine) return state.SkipWithError("no OpenGL 4.3 context");
  auto panel = card(*engine);
  for (auto _ : state) {
    // What a rename leads to: every tile made again and laid out (the edit itself not counted).
    panel->reload();
    // The turn of the event loop that follows: the old tiles deleted, the new ones polished.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::sendPostedEvents();
  }
  panel.reset();
  Engine::setShared(nullptr);
}

void BM_ScenesTallyOnly(benchmark::State& state) {
  auto engine = hundredScenes();
  if (!engine) return state.SkipWithError("no OpenGL 4.3 context");
  auto panel = card(*engine);
  int n = 0;
  for (auto _ : state) {
    engine->setPreview("s" + std::to_string(1 + (n++ % 99)));
  }
  panel.reset();
  Engine::setShared(nullptr);
}
}  // namespace

BENCHMARK(BM_ScenesReloadAndLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScenesTallyOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
