#pragma once
// Reads textures back into pictures without waiting: each read goes into its own pack buffer on
// the caller's command buffer and becomes a QImage once the GPU is done with it. Reads are
// limited to a few slots, so a caller that finds none free skips its frame instead of queueing
// work behind a slow GPU. Main thread only.
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Gpu/GpuTexture.h"

class CommandBuffer;
class PackBuffer;

class PictureReadback {
 public:
  explicit PictureReadback(int count);
  ~PictureReadback();
  PictureReadback(const PictureReadback&) = delete;
  PictureReadback& operator=(const PictureReadback&) = delete;

  int inFlight() const;
  bool full() const;
  // Queues a read of `texture` on `cb` (before its commit); `done` gets the picture (premultiplied
  // ARGB32) when the GPU has finished, unless this object is gone by then. False, and nothing
  // queued, when every slot is busy or the texture cannot be read.
  bool read(const TexturePtr& texture, CommandBuffer& cb, std::function<void(QImage)> done);

 private:
  struct Slot {
    std::unique_ptr<PackBuffer> pack;
    bool busy = false;
  };
  // Shared with the pending reads' handlers, which find it gone when the owner went first.
  std::shared_ptr<std::vector<Slot>> slots_;
};
