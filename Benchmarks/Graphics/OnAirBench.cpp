// What the graphics hook costs a frame with everyday graphics on air, against the program
// render of the engine benchmark's scene (a 1080p grid of four pictures over a gradient),
// both in process CPU with the GPU work waited for, in one run paced at 30 frames a second.
// On air: a classic lower third, a bottom ticker crawling and a logo. The hook's frames include
// the sprite paints they cause (the ticker strip and the cards are painted once, then only
// composited). Goal: the ratio at most 0.3. Run it under a display with OpenGL 4.3 (xvfb-run
// with Mesa's llvmpipe will do; there the GPU work is process CPU too).
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/SolidColourPicture.h"
#include "Graphics/Canvas/GImages.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"
#include "Platform/Gpu/GpuContext.h"

#include "../Engine/BenchStudio.h"

namespace {
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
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
  engine->comp->fullRenders = true;  // an unchanged scene's render is skipped otherwise
  GfxGPU::attach();
  if (!GfxGPU::shared()) {
    std::fprintf(stderr, "graphics programs did not build\n");
    return 1;
  }
  QTemporaryDir dir;
  std::string logoPath = dir.filePath("logo.png").toStdString();
  QImage logo(400, 200, QImage::Format_ARGB32);
  logo.fill(QColor(240, 200, 20));
  logo.save(QString::fromStdString(logoPath));
  GImages::load(logoPath, 2048);

  Graphics g;
  g.install(*engine);
  const double base = engine->frameTime;  // the frame clock runs on from here
  g.setLower({{"on", true}, {"name", "Bartholomew Jones"}, {"title", "Lead pastor"}, {"design", "classic"}});
  g.setGfx("ticker", {{"on", true}, {"text", "Welcome to the evening service. Prayer requests at the door; coffee after."}});
  g.setGfx("logo", {{"on", true}, {"path", logoPath}, {"size", 12}});

  auto program = GpuTexture::make(1920, 1080);
  auto scene = engine->drawable("a");
  const double frame = 1.0 / 30;
  // Frames paced at 30 a second from frame `first` of the clock; the first `warm` frames (the
  // sprites' first paints) are not counted. Medians of the render and of the hook.
  auto run = [&](int first, int count, int warm) {
    auto start = std::chrono::steady_clock::now();
    std::vector<double> renders, hooks;
    for (int i = 0; i < count; ++i) {
      std::this_thread::sleep_until(start + std::chrono::duration<double>(i * frame));
      engine->frameTime = base + (first + i) * frame;
      QCoreApplication::sendPostedEvents();  // sprite hand-overs land on the main queue
      double c0 = processCpuMs();
      auto cb = CommandBuffer::make();
      engine->comp->render(&*scene, engine->pictures, engine->specs, *program, *cb);
      cb->commit();
      cb->waitUntilCompleted();
      double c1 = processCpuMs();
      auto gcb = CommandBuffer::make();
      g.draw(*gcb, *program);
      gcb->commit();
      gcb->waitUntilCompleted();
      double c2 = processCpuMs();
      if (i >= warm) {
        renders.push_back(c1 - c0);
        hooks.push_back(c2 - c1);
      }
    }
    return std::make_pair(median(renders), median(hooks));
  };
  auto [renderMs, hookMs] = run(0, 150, 30);
  if (g.sprites.size() < 3) {
    std::fprintf(stderr, "the graphics were not drawn (%zu sprites)\n", g.sprites.size());
    return 1;
  }
  std::printf("program render of the four-layer scene (GPU waited for): %.3f ms process CPU a frame\n", renderMs);
  std::printf("graphics hook with lower third, ticker and logo (GPU waited for): %.3f ms process CPU a frame\n", hookMs);
  std::printf("ratio %.3f; goal at most 0.3 -> %s\n", hookMs / renderMs, hookMs / renderMs <= 0.3 ? "met" : "not met");
  // For comparison, the side panel alone: a third-wide "side" panel revealing 40 words one by
  // one (each drawn from its own word picture), counted from the slide-in to the end of the
  // reveal.
  g.clearAll();
  std::string words;
  for (int i = 0; i < 40; ++i) words += std::string(i % 8 == 7 ? "grace. " : "word ");
  g.setGfx("side", {{"style", "side"}, {"text", words}, {"sub", "John 1:16 \u00b7 KJV"}, {"on", true}});
  g.side.t0 = (base + 200 * frame) * 1000;
  auto [sideRender, sideMs] = run(200, 180, 0);
  std::printf("graphics hook with the side panel revealing 40 words (GPU waited for): %.3f ms process CPU a frame, ratio %.3f\n",
              sideMs, sideMs / sideRender);
  Engine::setShared(nullptr);
  return 0;
}
