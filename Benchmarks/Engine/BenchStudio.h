#pragma once
// The engine benchmark's show: a 1080p scene of four video layers in a grid with rounded corners
// over a gradient, and a second scene of the same layers. Other benchmarks compare against its
// program render.
#include <memory>

#include "Engine/Engine.h"
#include "Engine/SolidColourPicture.h"
#include "Model/Studio.h"

inline Studio fourLayerStudio() {
  json layers = json::array();
  const char* ids[] = {"v1", "v2", "v3", "v4"};
  for (int i = 0; i < 4; ++i)
    layers.push_back({{"id", std::string("l") + ids[i]}, {"src", ids[i]}, {"x", (i % 2) * 0.5}, {"y", (i / 2) * 0.5}, {"w", 0.5}, {"h", 0.5},
                      {"fit", "cover"}, {"radius", 24}});
  json sources = json::array();
  for (auto* id : ids) sources.push_back({{"id", id}, {"type", "bench"}, {"name", id}});
  json studio = {{"resolution", "1920x1080"},
                 {"sources", sources},
                 {"scenes", {{{"id", "a"}, {"name", "Grid"}, {"bg", {{"from", "#203040"}, {"to", "#101010"}}}, {"layers", layers}},
                             {{"id", "b"}, {"name", "Grid 2"}, {"layers", layers}}}},
                 {"programId", "a"},
                 {"previewId", "b"}};
  return Studio::fromJSON(studio);
}

// The engine on that show, each source a 1080p picture of its own colour, drawn in full every
// tick; nothing without an OpenGL 4.3 context.
inline std::unique_ptr<Engine> fourLayerEngine() {
  auto engine = Engine::make(fourLayerStudio());
  if (!engine) return engine;
  uint8_t shade = 40;
  for (auto* id : {"v1", "v2", "v3", "v4"}) {
    engine->pictures[id] = std::make_shared<SolidColourPicture>(1920, 1080, shade, 90, 160);
    shade = static_cast<uint8_t>(shade + 50);
  }
  engine->comp->fullRenders = true;
  return engine;
}
