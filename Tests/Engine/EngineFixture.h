#pragma once
// An engine over a small studio made from JSON, for switching, tick and render tests.
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Platform/Gpu/GpuContext.h"

namespace EngineFixture {
// Two plain scenes "a" (Alpha) and "b" (Beta), a playlist "p" of [b, a] and a third "c" (Gamma).
inline json threeScenes() {
  return json::parse(R"({"resolution":"64x36","sources":[],
    "scenes":[{"id":"a","name":"Alpha","bg":{"type":"color","color":"#ff0000"}},
              {"id":"b","name":"Beta","bg":{"type":"color","color":"#0000ff"}},
              {"id":"c","name":"Gamma"},
              {"id":"p","name":"List","kind":"playlist","items":[{"sceneId":"b"},{"sceneId":"a"}]}],
    "programId":"a","previewId":"b","transition":{"type":"fade","ms":500}})");
}

inline std::unique_ptr<Engine> make(const json& studio) {
  EngineLinks::shared() = EngineLinks{};
  return Engine::make(Studio::fromJSON(studio));
}
}  // namespace EngineFixture
