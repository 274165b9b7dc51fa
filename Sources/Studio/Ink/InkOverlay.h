#pragma once
// Draws the live drawing over the program each frame, before the graphics: the strokes and the
// laser are painted with QPainter into the next of three premultiplied BGRA pictures (only when
// something changed, or while a fade or the laser runs), uploaded, and laid over the program
// texture with premultiplied source-over. Nothing is composited while there is nothing to show.
#include <memory>

#include "Platform/Frames/FrameUploader.h"
#include "Platform/Frames/FramePool.h"
#include "Platform/Gpu/GpuTexture.h"

class CommandBuffer;
class MonitorInk;

class InkOverlay {
 public:
  InkOverlay();
  void draw(MonitorInk& ink, CommandBuffer& cb, GpuTexture& program);

 private:
  std::shared_ptr<FramePool> ring_ = FramePool::make(3);
  FrameUploader uploader_;
  TexturePtr texture_;
  int w_ = 0, h_ = 0;
  bool pipeline_ = false;
};
