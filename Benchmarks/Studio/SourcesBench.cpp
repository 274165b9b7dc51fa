// One rebuild of the sources card with 100 sources, half of them in five folders, in a shown
// 360 × 900 card: every row made again, laid out and the old rows freed. Changes of one
// main-queue turn share one rebuild, so its time is what a burst of show edits costs the frame.
// The engine is the run's shared one, so every row carries the live thumbnail the app shows.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Studio/Sources/SourcesPanel.h"
#include "Studio/Thumbs/ThumbView.h"

namespace {
json hundredSources() {
  json sources = json::array();
  for (int i = 0; i < 100; ++i) {
    json d{{"id", "s" + std::to_string(i)}, {"type", i % 3 ? "test" : "camera"}, {"name", "Source " + std::to_string(i)}};
    if (i % 2) d["folder"] = "Folder " + std::to_string(i % 5);
    sources.push_back(d);
  }
  return {{"resolution", "64x36"}, {"sources", sources}, {"scenes", json::array()}};
}
}  // namespace

void BM_SourcesRebuild(benchmark::State& state) {
  EngineLinks::shared() = EngineLinks{};
  auto engine = Engine::make(Studio::fromJSON(hundredSources()));
  if (!engine) return state.SkipWithError("no OpenGL 4.3 context");
  Engine::setShared(engine.get());
  QWidget host;
  host.resize(360, 900);
  auto* panel = new SourcesPanel(&host);
  panel->setGeometry(0, 0, 360, 900);
  host.show();
  panel->load(engine->studio);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    panel->rebuild();
    // What the main loop does after a rebuild: polish the new rows, free the old ones.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["rows"] = double(panel->rows.size());
  state.counters["thumbs"] = double(panel->findChildren<ThumbView*>().size());
  delete panel;
  Engine::setShared(nullptr);
}
BENCHMARK(BM_SourcesRebuild)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
