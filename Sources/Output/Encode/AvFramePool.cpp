#include "Output/Encode/AvFramePool.h"

extern "C" {
#include <libavutil/frame.h>
}

struct AvFramePool::Shared {
  std::mutex m;
  int w = 0, h = 0;
  std::vector<AVFrame*> free;
  ~Shared() {
    for (auto* f : free) av_frame_free(&f);
  }
};

AvFramePool::AvFramePool(int format) : s_(std::make_shared<Shared>()), format_(format) {}
AvFramePool::~AvFramePool() = default;

std::shared_ptr<AVFrame> AvFramePool::get(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  AVFrame* f = nullptr;
  {
    std::lock_guard<std::mutex> hold(s_->m);
    if (s_->w != width || s_->h != height) {
      for (auto* old : s_->free) av_frame_free(&old);
      s_->free.clear();
      s_->w = w_ = width;
      s_->h = h_ = height;
    }
    if (!s_->free.empty()) {
      f = s_->free.back();
      s_->free.pop_back();
    }
  }
  if (!f) {
    f = av_frame_alloc();
    if (!f) return nullptr;
    f->format = format_;
    f->width = width;
    f->height = height;
    if (av_frame_get_buffer(f, 64) < 0) {
      av_frame_free(&f);
      return nullptr;
    }
  }
  std::weak_ptr<Shared> pool = s_;
  return std::shared_ptr<AVFrame>(f, [pool, width, height](AVFrame* frame) {
    if (auto s = pool.lock()) {
      std::lock_guard<std::mutex> hold(s->m);
      if (s->w == width && s->h == height && s->free.size() < 8) {
        s->free.push_back(frame);
        return;
      }
    }
    av_frame_free(&frame);
  });
}
