// What a repainted lower third costs, against the program render of the engine benchmark's
// scene (a 1080p grid of four pictures over a gradient, GPU waited for), all in one run:
// - the main thread's share of handing one 1860 x 320 sprite over (map a buffer, queue the
//   paint, unmap, upload into the texture);
// - the paint worker's time for a card with two text lines.
// Goal: each at most a tenth of the program render. Run it under a display with OpenGL 4.3
// (xvfb-run with Mesa's llvmpipe will do).
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <ctime>

#include "Engine/Engine.h"
#include "Engine/SolidColourPicture.h"
#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/SpriteCache.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"

#include "../Engine/BenchStudio.h"

namespace {
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}


// A lower-third card: a rounded box with a shadow, a name and a title.
void card(GCanvas& c, int n) {
  c.shadowColor("rgba(0,0,0,.35)");
  c.shadowBlur(18);
  c.shadowOffsetY(6);
  c.fillStyle("#2f6bff");
  c.beginPath();
  c.roundRect(60, 120, 1740, 150, 14);
  c.fill();
  c.shadowColor("transparent");
  c.fillStyle("#ffffff");
  c.font(GFonts::css(700, 56, "Inter"));
  c.fillText("Name of the guest " + std::to_string(n), 100, 190);
  c.font(GFonts::css(400, 34, "Inter"));
  c.fillStyle("rgba(255,255,255,.85)");
  c.fillText("Title of the guest, company and role", 100, 240);
}

template <class F>
double median(int runs, F f) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) v.push_back(f());
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  auto engine = fourLayerEngine();
  if (!engine) {
    std::fprintf(stderr, "no OpenGL 4.3 context: %s\n", GpuContext::shared().failure().c_str());
    return 1;
  }
  Engine::setShared(engine.get());
  // The program is drawn in full every time, as when its pictures move; an unchanged scene's
  // render is skipped and would measure nothing.
  engine->comp->fullRenders = true;
  auto program = GpuTexture::make(1920, 1080);
  auto scene = engine->drawable("a");
  auto render = [&] {
    QElapsedTimer t;
    t.start();
    auto cb = CommandBuffer::make();
    engine->comp->render(&*scene, engine->pictures, engine->specs, *program, *cb);
    cb->commit();
    cb->waitUntilCompleted();
    return t.nsecsElapsed() / 1e6;
  };
  render();
  double renderMs = median(31, render);

  if (!GfxGPU::shared()) {
    std::fprintf(stderr, "graphics programs did not build\n");
    return 1;
  }
  double clockMs = 0;
  SpriteCache cache([&] { return clockMs; });
  std::atomic<double> paintMs{0};
  int n = 0;
  // The main thread's CPU for the request that maps a buffer and queues the paint; the
  // completion that unmaps and uploads is timed on its own below.
  auto handOver = [&] {
    ++n;
    double cpu0 = threadCpuMs();
    cache.sprite("lower", 1860, 320, std::to_string(n), INFINITY, [n, &paintMs](GCanvas& c) {
      auto t0 = std::chrono::steady_clock::now();
      card(c, n);
      paintMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    });
    double cpu1 = threadCpuMs();
    while (cache.pending() > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      QCoreApplication::sendPostedEvents();
    }
    return cpu1 - cpu0;
  };
  for (int i = 0; i < 3; ++i) handOver();
  double requestMs = median(31, handOver);
  std::vector<double> paints;
  for (int i = 0; i < 15; ++i) {
    handOver();
    paints.push_back(paintMs.load());
  }
  std::sort(paints.begin(), paints.end());
  double workerMs = paints[paints.size() / 2];
  // The completion: unmap and upload, timed on its own.
  auto surf = cache.surface("lower");
  double uploadMs = median(31, [&] {
    int slot = surf->freeSlot();
    surf->map(slot);
    double c0 = threadCpuMs();
    surf->finish(slot, true);
    return threadCpuMs() - c0;
  });
  double mainMs = requestMs + uploadMs;
  std::printf("program render (GPU waited for): %.3f ms\n", renderMs);
  std::printf("main thread per sprite hand-over: %.3f ms (request %.3f, unmap and upload %.3f); ratio %.3f\n", mainMs, requestMs,
              uploadMs, mainMs / renderMs);
  std::printf("worker paint of a two-line card 1860 x 320: %.3f ms; ratio %.3f\n", workerMs, workerMs / renderMs);
  std::printf("goal: ratios at most 0.1 -> %s\n", mainMs / renderMs <= 0.1 && workerMs / renderMs <= 0.1 ? "met" : "not met");
  Engine::setShared(nullptr);
  return 0;
}
