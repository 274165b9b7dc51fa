#include "Output/Slate/SoundRing.h"

#include <algorithm>

size_t SoundRing::push(const float* samples, size_t frames) {
  size_t w = written_.load(std::memory_order_relaxed), r = read_.load(std::memory_order_acquire);
  frames = std::min(frames, frames_ - (w - r));
  for (size_t i = 0; i < frames; ++i) {
    size_t at = ((w + i) % frames_) * 2;
    data_[at] = samples[i * 2];
    data_[at + 1] = samples[i * 2 + 1];
  }
  written_.store(w + frames, std::memory_order_release);
  return frames;
}

void SoundRing::payOwed() {
  size_t w = written_.load(std::memory_order_relaxed), r = read_.load(std::memory_order_acquire);
  size_t n = size_t(std::min<long long>(owed_, (long long)(frames_ - (w - r))));
  for (size_t i = 0; i < n; ++i) {
    size_t at = ((w + i) % frames_) * 2;
    data_[at] = data_[at + 1] = 0.0f;
  }
  written_.store(w + n, std::memory_order_release);
  owed_ -= (long long)n;
}

size_t SoundRing::pull(float* out, size_t frames, float gain) {
  size_t r = read_.load(std::memory_order_relaxed), w = written_.load(std::memory_order_acquire);
  size_t n = std::min(frames, w - r);
  for (size_t i = 0; i < n; ++i) {
    size_t at = ((r + i) % frames_) * 2;
    out[i * 2] = data_[at] * gain;
    out[i * 2 + 1] = data_[at + 1] * gain;
  }
  std::fill(out + n * 2, out + frames * 2, 0.0f);
  read_.store(r + n, std::memory_order_release);
  return n;
}
