#include "Platform/Frames/FramePool.h"

FramePtr FramePool::get(CpuFrame::Format format, int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  std::unique_ptr<CpuFrame> frame;
  {
    std::lock_guard lock(m_);
    if (format != format_ || width != w_ || height != h_) {
      free_.clear();
      format_ = format;
      w_ = width;
      h_ = height;
    }
    if (!free_.empty()) {
      frame = std::move(free_.back());
      free_.pop_back();
    }
  }
  if (!frame) {
    frame = std::make_unique<CpuFrame>();
    frame->format = format;
    frame->width = width;
    frame->height = height;
    for (int i = 0; i < frame->planeCount(); ++i) {
      frame->strides[i] = frame->planeWidth(i) * frame->planeBytes(i);
      frame->planes[i].resize(static_cast<size_t>(frame->strides[i]) * static_cast<size_t>(frame->planeHeight(i)));
    }
  }
  std::weak_ptr<FramePool> pool = weak_from_this();
  return FramePtr(frame.release(), [pool](CpuFrame* f) {
    if (auto p = pool.lock()) {
      p->giveBack(f);
    } else {
      delete f;
    }
  });
}

void FramePool::giveBack(CpuFrame* frame) {
  std::unique_ptr<CpuFrame> owned(frame);
  std::lock_guard lock(m_);
  if (frame->format == format_ && frame->width == w_ && frame->height == h_ && free_.size() < maxFree_)
    free_.push_back(std::move(owned));
}

size_t FramePool::freeCount() const {
  std::lock_guard lock(m_);
  return free_.size();
}
