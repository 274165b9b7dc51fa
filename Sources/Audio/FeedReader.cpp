#include "Audio/FeedReader.h"

#include <algorithm>
#include <cstring>

#include "Audio/AudioClock.h"
#include "Audio/AudioFeed.h"

namespace {
// Reads the writer's published position and hands back the space the reader freed.
void publish(AudioFeed& feed) {
  feed.wSeen = feed.wPub.load(std::memory_order_acquire);
  if (feed.rPub.load(std::memory_order_relaxed) != feed.rPriv) feed.rPub.store(feed.rPriv, std::memory_order_release);
}

void silence(float* left, float* right, int n) {
  std::memset(left, 0, sizeof(float) * size_t(n));
  std::memset(right, 0, sizeof(float) * size_t(n));
}

inline float cubic(const float* y, float x) {
  float a = 1.5f * (y[1] - y[2]) + 0.5f * (y[3] - y[0]);
  float b = y[0] - 2.5f * y[1] + 2.0f * y[2] - 0.5f * y[3];
  float c = 0.5f * (y[2] - y[0]);
  return ((a * x + b) * x + c) * x + y[1];
}

inline void shiftIn(float* h, float v) {
  h[0] = h[1];
  h[1] = h[2];
  h[2] = h[3];
  h[3] = v;
}

// The media time of the frame at the read position, from the newest stamp at or before it.
void updateHeard(AudioFeed& feed, int n) {
  double blockHost = AudioClock::blockHost.load(std::memory_order_relaxed);
  if (blockHost <= 0 || feed.stampN.load(std::memory_order_acquire) <= 0) return;
  int64_t best = -1;
  double bestItem = 0;
  for (int i = 0; i < AudioFeed::kStamps; ++i) {
    int64_t p = feed.stampW[size_t(i)].load(std::memory_order_acquire);
    if (p < 0 || p > feed.rPriv || feed.rPriv - p >= feed.capacity || p <= best) continue;
    double item = feed.stampItem[size_t(i)].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (feed.stampW[size_t(i)].load(std::memory_order_relaxed) != p) continue;  // rewritten meanwhile
    best = p;
    bestItem = item;
  }
  if (best < 0) return;
  double rate = feed.rate.load(std::memory_order_relaxed);
  feed.heardItem.store(bestItem + double(feed.rPriv - best) / rate, std::memory_order_relaxed);
  feed.heardHost.store(double(n) / AudioFeed::kRate + blockHost + AudioClock::latency.load(std::memory_order_relaxed),
                       std::memory_order_relaxed);
}
}  // namespace

int64_t FeedReader::target(const AudioFeed& feed, int n) {
  double ratio = feed.rate.load(std::memory_order_relaxed) / AudioFeed::kRate;
  int64_t maxChunk = feed.maxChunk.load(std::memory_order_relaxed);
  int64_t delay = feed.syncDelay.load(std::memory_order_relaxed);
  return std::max<int64_t>(512, int64_t(1.5 * ratio * n + 1.25 * double(maxChunk))) + int64_t(double(delay) * ratio);
}

bool FeedReader::read(AudioFeed& feed, float* left, float* right, int n) {
  if (n <= 0) return false;
  if (feed.flushRequest.exchange(false, std::memory_order_acq_rel)) {
    publish(feed);
    feed.rPriv = std::max(feed.rPriv, feed.wSeen);
    primed = false;
  }
  publish(feed);
  double ratio = feed.rate.load(std::memory_order_relaxed) / AudioFeed::kRate;
  int64_t T = target(feed, n);

  int64_t delay = feed.syncDelay.load(std::memory_order_relaxed);
  if (delay != delayIn) {
    if (delay > delayIn) {
      primed = false;  // silent until the larger target has filled
    } else {
      publish(feed);
      if (feed.wSeen - feed.rPriv > T) feed.rPriv = feed.wSeen - T;
    }
    delayIn = delay;
  }
  int64_t fill = feed.wSeen - feed.rPriv;

  if (!primed) {
    if (fill < T) {
      silence(left, right, n);
      running = false;
      return false;
    }
    primed = true;
    err = 0;
    frac = 0;
    std::fill(std::begin(hl), std::end(hl), 0.0f);
    std::fill(std::begin(hr), std::end(hr), 0.0f);
  }

  if (fill > std::max(2 * T, T + 4800) || fill > feed.capacity * 3 / 4) feed.rPriv = feed.wSeen - T;

  publish(feed);
  int64_t avail = feed.wSeen - feed.rPriv;

  err += ((double(avail) - double(T)) / double(T) - err) * 0.02;
  double step = ratio * (1.0 + std::clamp(0.004 * err, -0.005, 0.005));

  if (avail < int64_t(frac + step * n) + 1) {
    underruns += 1;
    primed = false;
    silence(left, right, n);
    running = false;
    return false;
  }

  double phase = frac;
  int64_t pos = feed.rPriv;
  for (int i = 0; i < n; ++i) {
    while (phase >= 1.0) {
      const float* f = feed.frame(pos);
      shiftIn(hl, f[0]);
      shiftIn(hr, f[1]);
      ++pos;
      phase -= 1.0;
    }
    float x = float(phase);
    left[i] = cubic(hl, x);
    right[i] = cubic(hr, x);
    phase += step;
  }
  frac = phase;
  feed.rPriv = pos;
  running = true;
  updateHeard(feed, n);
  return true;
}
