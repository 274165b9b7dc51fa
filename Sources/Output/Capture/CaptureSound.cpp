#include "Output/Capture/CaptureSound.h"

#include <algorithm>
#include <utility>

#include "Audio/AudioFeed.h"

void CaptureSound::attach(std::shared_ptr<AudioFeed> feed) {
  auto link = std::make_shared<Link>();
  link->feed = std::move(feed);
  std::shared_ptr<Link> old;  // let go outside the lock
  std::lock_guard<std::mutex> hold(lock_);
  old = std::exchange(link_, std::move(link));
}

void CaptureSound::detach() {
  std::shared_ptr<Link> old;
  std::lock_guard<std::mutex> hold(lock_);
  old = std::move(link_);
}

std::optional<AudioChunk> CaptureSound::chunk(const AudioChunk& program) {
  std::shared_ptr<Link> link;
  {
    std::lock_guard<std::mutex> hold(lock_);
    link = link_;
  }
  if (!link) return std::nullopt;
  int n = std::min(std::max(program.frames, 0), kMaxFrames);
  auto data = std::make_shared<std::vector<float>>(size_t(n) * 2, 0.0f);
  if (link->feed && n > 0 && link->reader.read(*link->feed, link->left.data(), link->right.data(), n)) {
    for (int i = 0; i < n; ++i) {
      (*data)[size_t(i) * 2] = link->left[size_t(i)];
      (*data)[size_t(i) * 2 + 1] = link->right[size_t(i)];
    }
  }
  AudioChunk out;
  out.data = std::move(data);
  out.frames = n;
  out.pts = program.pts;
  return out;
}
