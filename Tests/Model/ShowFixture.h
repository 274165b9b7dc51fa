#pragma once
// A show store wired to an engine stand-in (the model cannot see the engine; the program fills
// the same host), with settings of its own in a scratch folder and virtual time.
#include <memory>

#include "Model/AppSettings.h"
#include "Model/ShowStore.h"
#include "Support/TestSupport.h"

struct ShowFixture {
  TestSupport::TempDir dir;
  TestSupport::VirtualTime time;
  TestSupport::LogCapture log;
  std::unique_ptr<AppSettings> settings;
  Studio studio;
  int loads = 0;
  bool transition = false;
  std::string view = "studio";
  std::vector<std::function<void()>> engineChange;

  ShowFixture() {
    ShowStore::reset();
    settings = std::make_unique<AppSettings>(AppSettings::Setup{
        .folder = dir.path() + "/data", .earlierFile = dir.path() + "/none/settings.json", .testRun = true, .writeFile = {}});
    ShowStore::useSettings(settings.get());
    ShowStore::forceAutosave(true);
    auto& h = ShowStore::host();
    h.engine = [] { return true; };
    h.studio = [this] { return studio; };
    h.load = [this](const Studio& s) {
      studio = s;
      ++loads;
    };
    h.edit = [this](const std::function<void(Studio&)>& fn) { fn(studio); };
    h.transitionRunning = [this] { return transition; };
    h.onEngineChange = [this](std::function<void()> fn) { engineChange.push_back(fn); };
    h.view = [this] { return view; };
  }
  ~ShowFixture() {
    ShowStore::reset();
    settings->waitForWrites();
    ShowStore::useSettings(nullptr);
    ShowStore::forceAutosave(std::nullopt);
  }
  // Changes the running show the way the engine would, and tells the listeners.
  void change(const std::function<void(Studio&)>& fn) {
    fn(studio);
    for (auto& l : engineChange) l();
  }
  // Starts autosave and lets the settling window pass.
  void settle() {
    ShowStore::attach();
    ShowStore::startAutosave();
    time.clock.advance(5);
  }
  json wc() const { return settings->value({"studio"}); }
};

inline Studio studioWith(int scenes, int sources) {
  json d = {{"scenes", json::array()}, {"sources", json::array()}};
  for (int i = 0; i < scenes; ++i) d["scenes"].push_back({{"id", "sc" + std::to_string(i)}, {"name", "Scene " + std::to_string(i)}, {"layers", json::array()}});
  for (int i = 0; i < sources; ++i) d["sources"].push_back({{"id", "s" + std::to_string(i)}, {"type", "camera"}, {"name", "Cam " + std::to_string(i)}});
  return Studio::fromJSON(d);
}
