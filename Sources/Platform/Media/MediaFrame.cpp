#include "Platform/Media/MediaFrame.h"

namespace {
constexpr size_t kKeep = 8;
}

MediaFramePtr MediaFramePool::get(int width, int height) {
  std::unique_ptr<MediaFrame> f;
  {
    std::lock_guard<std::mutex> g(shared_->m);
    while (!shared_->free.empty()) {
      auto cand = std::move(shared_->free.back());
      shared_->free.pop_back();
      if (cand->width == width && cand->height == height) {
        f = std::move(cand);
        break;
      }
    }
  }
  if (!f) {
    f = std::make_unique<MediaFrame>();
    f->width = width;
    f->height = height;
    f->stride = width * 4;
    f->pixels.resize(static_cast<size_t>(f->stride) * height);
  }
  f->pts = 0;
  std::weak_ptr<Shared> home = shared_;
  return MediaFramePtr(f.release(), [home](MediaFrame* frame) {
    std::unique_ptr<MediaFrame> own(frame);
    if (auto s = home.lock()) {
      std::lock_guard<std::mutex> g(s->m);
      if (s->free.size() < kKeep) s->free.push_back(std::move(own));
    }
  });
}
