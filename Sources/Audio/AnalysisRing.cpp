#include "Audio/AnalysisRing.h"

#include <algorithm>
#include <cstring>

#include "Helpers/Wide.h"

namespace {
constexpr int kMask = AnalysisRing::kSize - 1;

float half(uint64_t pair, int which) {
  float two[2];
  std::memcpy(two, &pair, sizeof two);
  return two[which];
}
}  // namespace

VL_WIDE void AnalysisRing::write(const float* left, const float* right, int n) {
  int pos = pos_.load(std::memory_order_relaxed);
  if (n > kSize) {  // only the last kSize frames stay
    pos = (pos + n - kSize) & kMask;
    left += n - kSize, right += n - kSize, n = kSize;
  }
  float mono[256];
  for (int done = 0; done < n;) {
    int c = std::min({256, n - done, kSize - pos});
    for (int i = 0; i < c; ++i) mono[i] = (left[done + i] + right[done + i]) * 0.5f;
    put(pos, mono, c);
    pos = (pos + c) & kMask;
    done += c;
  }
  pos_.store(pos, std::memory_order_release);
}

// n samples at pos, not past the ring's end; a pair half taken keeps its other sample.
void AnalysisRing::put(int pos, const float* mono, int n) {
  if (pos & 1) putOne(pos++, *mono++), --n;
  std::atomic<uint64_t>* slot = &pairs_[size_t(pos >> 1)];
  int whole = n >> 1;
#pragma GCC unroll 8
  for (int k = 0; k < whole; ++k) {
    uint64_t pair;
    std::memcpy(&pair, mono + 2 * k, sizeof pair);
    slot[k].store(pair, std::memory_order_relaxed);
  }
  if (n & 1) putOne(pos + n - 1, mono[n - 1]);
}

void AnalysisRing::putOne(int pos, float v) {
  auto& slot = pairs_[size_t(pos >> 1)];
  uint64_t pair = slot.load(std::memory_order_relaxed);  // only this thread writes
  float two[2];
  std::memcpy(two, &pair, sizeof two);
  two[pos & 1] = v;
  std::memcpy(&pair, two, sizeof pair);
  slot.store(pair, std::memory_order_relaxed);
}

void AnalysisRing::recent(int count, float* out) const {
  count = std::clamp(count, 0, kSize);
  int pos = pos_.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    int at = (pos - count + i) & kMask;
    out[i] = half(pairs_[size_t(at >> 1)].load(std::memory_order_relaxed), at & 1);
  }
}
