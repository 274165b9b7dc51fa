#pragma once
// An engine made the run's shared engine over a small studio, for the sources card and the
// add-source tests; the shared engine is cleared again when the fixture goes.
#include <QApplication>
#include <memory>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Model/AppSettings.h"

struct SharedEngine {
  explicit SharedEngine(const json& studio) {
    EngineLinks::shared() = EngineLinks{};
    engine = Engine::make(Studio::fromJSON(studio));
    Engine::setShared(engine.get());
  }
  ~SharedEngine() { Engine::setShared(nullptr); }
  Engine& operator*() { return *engine; }
  Engine* operator->() { return engine.get(); }
  std::unique_ptr<Engine> engine;
};

// Sources "a" to "e": "b" and "d" in folder "Cams" (not next to each other), "e" a browser
// guest, "bg:x" a background; one scene showing "a" only.
inline json fiveSources() {
  return json::parse(R"({"resolution":"64x36","programId":"s1","previewId":"",
    "sources":[{"id":"a","type":"test","name":"Alpha"},
               {"id":"b","type":"test","name":"Bravo","folder":"Cams"},
               {"id":"c","type":"test","name":"Charlie"},
               {"id":"d","type":"test","name":"Delta","folder":"Cams"},
               {"id":"e","type":"guest","name":"Guest"},
               {"id":"bg:x","type":"image","name":"Back"}],
    "scenes":[{"id":"s1","name":"One","layers":[{"id":"L1","src":"a","x":0,"y":0,"w":1,"h":1}]}]})");
}

inline void processEvents(int turns = 3) {
  for (int i = 0; i < turns; ++i) QApplication::processEvents();
}
