#pragma once
// One render pass on a target texture inside a command buffer: bind the target, set a
// pipeline, hand uniform blocks over as raw bytes (std140, the layouts of the CPU records),
// bind textures and draw four-vertex strips. Clip y = y / H * 2 - 1, so pixel row 0 of
// every target is the top of the picture. Every step is folded into the target's content key
// (GpuTexture::content), which the target takes when the pass ends.
#include <cstddef>
#include <cstdint>

#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/PictureKey.h"

class RenderPass {
 public:
  enum class Load { Clear, Keep };
  RenderPass(CommandBuffer& cb, GpuTexture& target, Load load, const float clear[4] = nullptr);
  ~RenderPass() { end(); }
  RenderPass(const RenderPass&) = delete;
  RenderPass& operator=(const RenderPass&) = delete;

  // False when the target cannot be rendered into; every call is then ignored.
  bool valid() const { return valid_; }
  void setPipeline(const GpuPipeline& pipeline);
  // Copies `size` bytes into the uniform block at `binding`.
  void setUniforms(const void* bytes, size_t size, unsigned binding = 0);
  void setTexture(int unit, const GpuTexture* texture);
  // Confines the following draws to a rectangle of target pixels (row 0 = top, like every
  // target here, so the rectangle goes to GL as it stands); `clearScissor` lifts it.
  void setScissor(int x, int y, int w, int h);
  void clearScissor();
  void drawStrip();
  // The next draw writes every pixel of the target, unblended: what the target held no longer
  // shows, so the key starts afresh as after a clear.
  void overwrite();
  void end();

  // Passes opened since the start, and those of them on a target at least as large as the one
  // given to `countFull` (the output picture): the --cpu-log line reports both.
  struct Counts {
    uint64_t passes = 0, full = 0;
  };
  static Counts counts();
  static void countFull(int width, int height);

 private:
  bool valid_ = false;
  bool ended_ = false;
  GpuTexture* target_ = nullptr;
  PictureKey key_;
};
