#pragma once
// A small fixture for the render tests: a channel with a private feed that the test keeps
// topped up, so each processed block reads exactly what was written.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Audio/AudioBuses.h"
#include "Audio/AudioChannel.h"
#include "Audio/AudioSink.h"

struct FeedSource {
  std::shared_ptr<AudioFeed> feed = std::make_shared<AudioFeed>("rig", 1.5);
  int64_t t = 0;
  std::function<float(int64_t)> wave = [](int64_t) { return 0.5f; };
  // Writes n frames of `wave` (both sides).
  void write(int n) {
    std::vector<float> chunk(size_t(n) * 2);
    for (int i = 0; i < n; ++i) chunk[size_t(2 * i)] = chunk[size_t(2 * i + 1)] = wave(t + i);
    feed->pushInterleaved(chunk.data(), n, 2, 48000);
    t += n;
  }
  // Enough for the reader's target at blocks of n.
  void prime(int n) {
    for (int i = 0; i < 4; ++i) write(n);
  }
};

inline std::function<float(int64_t)> sine(double hz, double amplitude) {
  return [=](int64_t i) { return float(amplitude * std::sin(2 * M_PI * hz * double(i) / 48000.0)); };
}

// Records what a sink received.
struct RecordingSink : AudioSink {
  std::vector<float> l, r;
  int silences = 0;
  void push(const float* left, const float* right, int n) override {
    l.insert(l.end(), left, left + n);
    r.insert(r.end(), right, right + n);
  }
  void silence(int n) override { silences += n; }
};

struct RecordingProgram : ProgramSink {
  RecordingSink main;
  RecordingSink alt[3];
  void push(const float* l, const float* r, int n, double) override { main.push(l, r, n); }
  void pushAlt(int mix, const float* l, const float* r, int n) override { alt[mix - 1].push(l, r, n); }
};

inline float peakOf(const float* x, int n) {
  float p = 0;
  for (int i = 0; i < n; ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}
