#include "Output/Audio/StemTap.h"

#include <algorithm>

#include "Platform/Dispatch/Clock.h"

StemTap::StemTap() : ring_(new float[size_t(capacity) * 2]()) {}

template <class Fill>
bool StemTap::write(int n, bool first, Fill fill) {
  // The reader only ever frees room, so room read now can only grow before the copy ends.
  int64_t room = capacity - (wPriv_ - rPub_.load(std::memory_order_acquire));
  if (room < n) return false;
  int64_t at = wPriv_ % capacity;
  for (int i = 0; i < n; ++i) {
    fill(i, ring_[size_t(at) * 2], ring_[size_t(at) * 2 + 1]);
    if (++at == capacity) at = 0;
  }
  wPriv_ += n;
  if (!started_ && first) {
    // Published with the frames, so a reader never sees frames without their start time. The
    // block was rendered for the slice that just ended: its first frame is this far back.
    started_ = true;
    firstHost_.store(Clock::shared().now() - double(n) / rate, std::memory_order_release);
  }
  wPub_.store(wPriv_, std::memory_order_release);
  return true;
}

void StemTap::push(const float* left, const float* right, int frames) {
  if (frames <= 0 || !enabled.load(std::memory_order_acquire)) return;
  if (!write(frames, true, [&](int i, float& l, float& r) {
        l = left[i];
        r = right[i];
      })) {
    overflows.fetch_add(1, std::memory_order_relaxed);
  }
}

void StemTap::silence(int frames) {
  if (frames <= 0 || !started_ || !enabled.load(std::memory_order_acquire)) return;
  write(frames, false, [](int, float& l, float& r) { l = r = 0.0f; });
}

int StemTap::drain(float* into, int room, int max, double& firstHost) {
  firstHost = firstHost_.load(std::memory_order_acquire);
  int64_t r = rPub_.load(std::memory_order_relaxed);
  int64_t n = std::min<int64_t>({int64_t(max), wPub_.load(std::memory_order_acquire) - r, int64_t(room)});
  if (n <= 0) return 0;
  int64_t at = r % capacity;
  for (int64_t i = 0; i < n; ++i) {
    into[2 * i] = ring_[size_t(at) * 2];
    into[2 * i + 1] = ring_[size_t(at) * 2 + 1];
    if (++at == capacity) at = 0;
  }
  rPub_.store(r + n, std::memory_order_release);
  return int(n);
}
