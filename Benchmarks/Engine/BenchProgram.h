#pragma once
// The peer the window and graphics benchmarks compare with: an engine on the four-layer 1080p
// bench show, its sources given 1080p pictures of their own, everything drawn in full (an
// unchanged render is skipped and would measure nothing), and the median time of one program
// render with the GPU waited for. Header-only: each benchmark links the engine itself.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/SolidColourPicture.h"
#include "Platform/Gpu/GpuContext.h"

#include "BenchStudio.h"

template <class F>
double medianOf(int runs, F f) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) v.push_back(f());
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The shared engine on the bench show, or none (with the reason on standard error).
inline std::unique_ptr<Engine> benchEngine() {
  auto engine = fourLayerEngine();
  if (!engine) {
    std::fprintf(stderr, "no OpenGL 4.3 context: %s\n", GpuContext::shared().failure().c_str());
    return nullptr;
  }
  Engine::setShared(engine.get());
  engine->comp->fullRenders = true;
  return engine;
}

// Milliseconds of one render of scene "a" into a 1080p target, the median of 31.
inline double programRenderMs(Engine& engine) {
  auto program = GpuTexture::make(1920, 1080);
  auto scene = engine.drawable("a");
  auto render = [&] {
    QElapsedTimer t;
    t.start();
    auto cb = CommandBuffer::make();
    engine.comp->render(&*scene, engine.pictures, engine.specs, *program, *cb);
    cb->commit();
    cb->waitUntilCompleted();
    return t.nsecsElapsed() / 1e6;
  };
  render();
  return medianOf(31, render);
}
