#include "Audio/AudioFeed.h"

#include <algorithm>
#include <cmath>

AudioFeed::AudioFeed(std::string feedId, double seconds)
    : id(std::move(feedId)),
      capacity(std::max<int64_t>(1, std::isfinite(seconds) && seconds > 0 && seconds < 600
                                        ? int64_t(seconds * kRate)
                                        : 1)),
      data_(size_t(capacity) * 2, 0.0f) {
  for (auto& w : stampW) w.store(-1, std::memory_order_relaxed);
  for (auto& t : stampItem) t.store(0.0, std::memory_order_relaxed);
  for (auto& t : stampHost) t.store(0.0, std::memory_order_relaxed);
}

std::optional<int64_t> AudioFeed::beginWrite(int64_t n, double producerRate) {
  everPushed.store(true, std::memory_order_relaxed);
  if (n <= 0) return std::nullopt;
  if (!(producerRate >= kMinRate && producerRate <= kMaxRate)) {
    // A rate outside the range (or not a number) would make the reader's target and step
    // meaningless; the chunk is refused rather than played at the wrong speed.
    refused.fetch_add(1, std::memory_order_relaxed);
    return std::nullopt;
  }
  if (producerRate != rate.load(std::memory_order_relaxed)) rate.store(producerRate, std::memory_order_relaxed);
  if (n > maxChunk.load(std::memory_order_relaxed)) maxChunk.store(n, std::memory_order_relaxed);
  int64_t readPos = rPub.load(std::memory_order_acquire);
  if (capacity - (wPriv - readPos) < n) {
    overflows.fetch_add(1, std::memory_order_relaxed);
    return std::nullopt;
  }
  return wPriv % capacity;
}

void AudioFeed::endWrite(int64_t n) {
  wPriv += n;
  wPub.store(wPriv, std::memory_order_release);
}

void AudioFeed::pushInterleaved(const float* samples, int64_t frames, int channels, double producerRate) {
  if (!samples || frames <= 0 || channels < 1) return;
  auto at = beginWrite(frames, producerRate);
  if (!at) return;
  int rightChannel = channels > 1 ? 1 : 0;
  for (int64_t i = 0; i < frames; ++i) {
    float* f = frame(*at + i);
    f[0] = samples[i * channels];
    f[1] = samples[i * channels + rightChannel];
  }
  endWrite(frames);
}

void AudioFeed::pushPlanar(const float* const* planes, int planeCount, int64_t frames, double producerRate) {
  if (!planes || planeCount < 1 || !planes[0] || frames <= 0) return;
  const float* left = planes[0];
  const float* right = planeCount > 1 && planes[1] ? planes[1] : planes[0];
  auto at = beginWrite(frames, producerRate);
  if (!at) return;
  for (int64_t i = 0; i < frames; ++i) {
    float* f = frame(*at + i);
    f[0] = left[i];
    f[1] = right[i];
  }
  endWrite(frames);
}

void AudioFeed::pushInt16(const int16_t* samples, int64_t frames, int channels, double producerRate) {
  if (!samples || frames <= 0 || channels < 1) return;
  auto at = beginWrite(frames, producerRate);
  if (!at) return;
  int rightChannel = channels > 1 ? 1 : 0;
  constexpr float scale = 1.0f / 32768.0f;
  for (int64_t i = 0; i < frames; ++i) {
    float* f = frame(*at + i);
    f[0] = float(samples[i * channels]) * scale;
    f[1] = float(samples[i * channels + rightChannel]) * scale;
  }
  endWrite(frames);
}

void AudioFeed::stamp(double item, double host) {
  if (!std::isfinite(item)) return;
  if (!std::isfinite(host)) host = 0;
  int64_t n = stampN.load(std::memory_order_relaxed);
  size_t slot = size_t(n % kStamps);
  // A slot being rewritten reads as position −1, so the reader skips it.
  stampW[slot].store(-1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  stampItem[slot].store(item, std::memory_order_relaxed);
  stampHost[slot].store(host, std::memory_order_relaxed);
  stampW[slot].store(wPriv, std::memory_order_release);
  stampN.store(n + 1, std::memory_order_release);
}
