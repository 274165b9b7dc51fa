#pragma once
// A paint target of three slots, each a pixel-unpack buffer the CPU paints into and a texture
// the GPU samples. One slot is shown; a repaint goes into a slot that is neither shown nor read
// by a command buffer still in flight, so the picture on air is never touched. Main thread,
// except the painting into a mapped buffer.
#include <array>
#include <memory>

#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuTexture.h"

class GfxSurface : public std::enable_shared_from_this<GfxSurface> {
 public:
  // None without the graphics context or when a buffer or texture cannot be made (no partial
  // rings). Sizes below 1 become 1.
  static std::shared_ptr<GfxSurface> make(int w, int h);
  ~GfxSurface();
  GfxSurface(const GfxSurface&) = delete;
  GfxSurface& operator=(const GfxSurface&) = delete;

  int width() const { return w_; }
  int height() const { return h_; }
  int current() const { return idx_; }
  // The shown picture; none until a slot was painted.
  const GpuTexture* texture() const { return shown_ ? slots_[idx_].tex.get() : nullptr; }
  TexturePtr texturePtr() const { return shown_ ? slots_[idx_].tex : nullptr; }
  // The shown slot is read by `cb` until it completes.
  void markRead(CommandBuffer& cb);
  // A slot free for painting, or -1.
  int freeSlot() const;
  // The slot's buffer mapped for writing (w x h x 4 bytes, rows of w x 4), or nothing.
  uint8_t* map(int slot);
  // Unmaps; with `take`, uploads the buffer into the slot's texture and shows it.
  void finish(int slot, bool take);
  bool readBy(int slot) const { return slots_[slot].readers > 0; }

 private:
  GfxSurface(int w, int h) : w_(w), h_(h) {}
  struct Slot {
    TexturePtr tex;
    unsigned buffer = 0;
    int readers = 0;
    bool mapped = false;
  };
  int w_, h_;
  std::array<Slot, 3> slots_;
  int idx_ = 0;
  bool shown_ = false;
};
