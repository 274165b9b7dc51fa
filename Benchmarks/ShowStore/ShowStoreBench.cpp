// Cost of one autosave pass on a large show: the common case (nothing changed: one
// serialisation per top-level key, no settings write) and a pass after one scene changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "Model/ShowStore.h"
#include "Platform/Dispatch/Clock.h"

namespace {
Studio bigShow() {
  json d = {{"scenes", json::array()}, {"sources", json::array()}, {"graphics", {{"items", json::array()}}}};
  for (int i = 0; i < 30; ++i) d["sources"].push_back({{"id", "s" + std::to_string(i)}, {"type", "camera"}, {"name", "Camera " + std::to_string(i)}});
  for (int i = 0; i < 40; ++i) {
    json layers = json::array();
    for (int l = 0; l < 8; ++l)
      layers.push_back({{"id", "l" + std::to_string(l)}, {"src", "s" + std::to_string(l)}, {"x", 0.1 * l}, {"y", 0.2}, {"w", 0.5}, {"h", 0.5}});
    d["scenes"].push_back({{"id", "sc" + std::to_string(i)}, {"name", "Scene " + std::to_string(i)}, {"layers", layers}});
  }
  for (int i = 0; i < 50; ++i) d["graphics"]["items"].push_back({{"id", i}, {"text", "Lower third " + std::to_string(i)}, {"visible", false}});
  return Studio::fromJSON(d);
}

struct Setup {
  ManualClock clock;
  std::string folder;
  std::unique_ptr<AppSettings> settings;
  Studio studio = bigShow();
  Setup() {
    Clock::use(&clock);
    char tmpl[] = "/tmp/bench-showstore-XXXXXX";
    folder = ::mkdtemp(tmpl);
    settings = std::make_unique<AppSettings>(AppSettings::Setup{.folder = folder, .earlierFile = folder + "/none", .testRun = false, .writeFile = {}});
    ShowStore::useSettings(settings.get());
    ShowStore::forceAutosave(true);
    ShowStore::host().engine = [] { return true; };
    ShowStore::host().studio = [this] { return studio; };
    ShowStore::startAutosave();
  }
  ~Setup() {
    ShowStore::reset();
    settings->waitForWrites();
    ShowStore::useSettings(nullptr);
    Clock::use(nullptr);
    std::filesystem::remove_all(folder);
  }
};

void BM_TickUnchanged(benchmark::State& state) {
  Setup s;
  for (auto _ : state) ShowStore::tick();
}
BENCHMARK(BM_TickUnchanged)->Unit(benchmark::kMicrosecond);

void BM_TickOneSceneChanged(benchmark::State& state) {
  Setup s;
  int n = 0;
  for (auto _ : state) {
    s.studio.scenes[0].name = "Scene " + std::to_string(++n);
    ShowStore::tick();
  }
}
BENCHMARK(BM_TickOneSceneChanged)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
