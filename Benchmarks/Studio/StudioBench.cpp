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
#include "Platform/Gpu/GpuContext.h"
#include "Studio/Thumbs/ThumbHub.h"
#include "Studio/Thumbs/ThumbView.h"

#include "../Engine/BenchProgram.h"

namespace {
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
  return medianOf(31, pass);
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
  auto engine = benchEngine();
  if (!engine) return 1;
  double peer = programRenderMs(*engine);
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
