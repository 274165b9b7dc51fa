// What the studio window's live views cost, each against one program render of the engine
// benchmark's scene (a 1080p grid of four pictures over a gradient, GPU waited for), in one run.
// Each case is one function that returns its median milliseconds and its goal as a ratio; add a
// case by writing its function and adding it to the table in main.
// Run it under a display with OpenGL 4.3 (xvfb-run with Mesa's llvmpipe will do).
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/SolidColourPicture.h"
#include "Platform/Gpu/GpuContext.h"
#include "Studio/Thumbs/ThumbHub.h"
#include "Studio/Thumbs/ThumbView.h"

#include "../Engine/BenchStudio.h"

namespace {
template <class F>
double median(int runs, F f) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) v.push_back(f());
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double elapsedMs(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return t.nsecsElapsed() / 1e6;
}

// Waits up to five seconds for the window to be on screen.
bool exposed(QWidget& window) {
  QElapsedTimer t;
  t.start();
  while (!(window.windowHandle() && window.windowHandle()->isExposed()) && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  QApplication::processEvents();
  return window.windowHandle() && window.windowHandle()->isExposed();
}

// The peer: one program render of scene "a" at 1080p.
double programRender(Engine& engine) {
  auto program = GpuTexture::make(1920, 1080);
  auto scene = engine.drawable("a");
  auto render = [&] {
    return elapsedMs([&] {
      auto cb = CommandBuffer::make();
      engine.comp->render(&*scene, engine.pictures, engine.specs, *program, *cb);
      cb->commit();
      cb->waitUntilCompleted();
    });
  };
  render();
  return median(31, render);
}

// One pass of the thumbnail hub over 24 scene thumbnails that all changed (an engine change
// before each pass), read-backs waited for and handed over. Each is 320 × 180 pixels, what a
// 160-point thumbnail draws at on a 2× screen.
double thumbnailPass(Engine&) {
  QWidget window;
  window.resize(6 * 330, 4 * 190);
  for (int i = 0; i < 24; ++i) {
    auto* t = new ThumbView(ThumbContent::scene(i % 2 ? "b" : "a"), 8, &window);
    t->setGeometry((i % 6) * 330, (i / 6) * 190, 320, 180);
  }
  window.show();
  if (!exposed(window)) return -1;
  auto& hub = ThumbHub::shared();
  auto pass = [&] {
    return elapsedMs([&] {
      ++hub.rev;
      hub.draw();
      GpuContext::shared().poll(true);
    });
  };
  pass();
  return median(31, pass);
}

struct Case {
  const char* name;
  std::function<double(Engine&)> run;
  double goal;  // the most the case may cost, in program renders
};
}  // namespace

int main(int argc, char** argv) {
  GpuContext::prepareApplication();
  QApplication app(argc, argv);
  auto engine = Engine::make(fourLayerStudio());
  if (!engine) {
    std::fprintf(stderr, "no OpenGL 4.3 context: %s\n", GpuContext::shared().failure().c_str());
    return 1;
  }
  Engine::setShared(engine.get());
  uint8_t shade = 40;
  for (auto* id : {"v1", "v2", "v3", "v4"}) {
    engine->pictures[id] = std::make_shared<SolidColourPicture>(1920, 1080, shade, 90, 160);
    shade = uint8_t(shade + 50);
  }
  // Everything is drawn in full, as when the pictures move; an unchanged render is skipped and
  // would measure nothing.
  engine->comp->fullRenders = true;
  double peer = programRender(*engine);
  std::printf("program render (GPU waited for): %.3f ms\n", peer);

  const Case cases[] = {
      // Thumbnails redraw at most eight times a second: a pass of 24 may cost two program renders.
      {"thumbnail pass, 24 changed scenes at 320 x 180", thumbnailPass, 2.0},
  };
  bool met = true;
  for (const Case& c : cases) {
    double ms = c.run(*engine);
    if (ms < 0) {
      std::printf("%s: could not run\n", c.name);
      met = false;
      continue;
    }
    double ratio = ms / peer;
    met = met && ratio <= c.goal;
    std::printf("%s: %.3f ms; ratio %.3f (goal at most %.1f)\n", c.name, ms, ratio, c.goal);
  }
  std::printf("goal: %s\n", met ? "met" : "not met");
  Engine::setShared(nullptr);
  return 0;
}
