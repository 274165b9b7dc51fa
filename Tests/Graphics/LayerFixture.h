#pragma once
// A renderer bound to a small engine, drawing its layers over a transparent target of a chosen
// size on a fake frame clock; pictures are read back whole.
#include <gtest/gtest.h>

#include "Engine/EngineFixture.h"
#include "Engine/GpuFixture.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"

struct LayerFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    engine = EngineFixture::make(EngineFixture::threeScenes());
    ASSERT_TRUE(engine);
    GfxGPU::attach();
    g.install(*engine);
    base = engine->frameTime * 1000;
    setMs(10000);
  }
  // Frame-clock times from the engine's own start, which is not 0.
  void setMs(double ms) { engine->frameTime = (base + ms) / 1000; }
  // One frame over a cleared W x H target; sprites still painting are waited for and drawn.
  std::vector<uint8_t> frame(int w = 1920, int h = 1080) {
    W = w;
    auto once = [&] {
      auto target = GpuTexture::make(w, h);
      auto cb = CommandBuffer::make();
      if (program) {
        std::vector<uint8_t> bytes(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const auto& c = y < h / 2 ? program->first : program->second;
            for (int i = 0; i < 4; ++i) bytes[(size_t(y) * w + x) * 4 + i] = uint8_t(c[i]);
          }
        target->upload(bytes.data());
      } else {
        RenderPass clear(*cb, *target, RenderPass::Load::Clear, std::array<float, 4>{0, 0, 0, 0}.data());
      }
      g.draw(*cb, *target);
      cb->commit();
      cb->waitUntilCompleted();
      return target->readBGRA();
    };
    once();
    EXPECT_TRUE(g.sprites.waitForPaints(5));
    return once();
  }
  GpuFixture::Bgra at(const std::vector<uint8_t>& px, int x, int y) const { return GpuFixture::at(px, W, x, y); }
  // The first column from `x0` stepping by `dx` whose pixel on row y is (not) transparent.
  int edge(const std::vector<uint8_t>& px, int x0, int dx, int y, bool opaque) const {
    for (int x = x0; x >= 0 && x < W; x += dx)
      if ((at(px, x, y)[3] > 128) == opaque) return x;
    return -1;
  }
  // A program picture to draw over: its top half in the first colour, the rest in the second
  // (transparent when not set).
  std::optional<std::pair<GpuFixture::Bgra, GpuFixture::Bgra>> program;
  int W = 0;
  double base = 0;
  std::unique_ptr<Engine> engine;
  Graphics g;
};
