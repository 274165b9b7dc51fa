#pragma once
// Frames of one format and size, recycled: a producer thread takes one, fills it and hands it
// over; when the last holder releases it, its memory returns here instead of being freed.
// Thread-safe. A size change empties the pool.
#include <mutex>
#include <vector>

#include "Platform/Frames/CpuFrame.h"

class FramePool : public std::enable_shared_from_this<FramePool> {
 public:
  static std::shared_ptr<FramePool> make(size_t maxFree = 4) { return std::shared_ptr<FramePool>(new FramePool(maxFree)); }
  // A frame of that format and size with packed rows; its contents are whatever the last
  // user left (callers overwrite every byte). Nothing for a size that is not positive or
  // beyond 16384 pixels a side.
  FramePtr get(CpuFrame::Format format, int width, int height);
  size_t freeCount() const;

 private:
  explicit FramePool(size_t maxFree) : maxFree_(maxFree) {}
  void giveBack(CpuFrame* frame);
  mutable std::mutex m_;
  size_t maxFree_;
  CpuFrame::Format format_ = CpuFrame::Format::BGRA;
  int w_ = 0, h_ = 0;
  std::vector<std::unique_ptr<CpuFrame>> free_;
};
