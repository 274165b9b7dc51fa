#pragma once
// Reusable NV12 (8-bit 4:2:0, two planes, video range) frames of one size, the pictures the
// encoder takes. A frame goes back to its pool when its last holder lets go. Calls to `get`
// from several threads are serialised by the pool's lock.
#include <memory>
#include <mutex>
#include <vector>

struct AVFrame;

class AvFramePool {
 public:
  explicit AvFramePool(int format);  // an AVPixelFormat (NV12 for the encoder, UYVY422 for playout)
  ~AvFramePool();
  // A frame of the size, from the pool (rebuilt when the size changes), or nothing.
  std::shared_ptr<AVFrame> get(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  struct Shared;
  std::shared_ptr<Shared> s_;
  int format_;
  int w_ = 0, h_ = 0;
};
