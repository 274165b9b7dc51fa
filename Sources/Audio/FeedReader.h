#pragma once
// The consumer side of an AudioFeed: turns the producer's chunks, at the producer's own pace
// and rate, into blocks of exactly the size asked for at 48 kHz. Keeps a target fill, follows
// the producer's clock drift by varying the resampling step by at most 0.5 %, skips ahead when
// too much piled up and falls silent and re-primes after an underrun. Never blocks or
// allocates, so it runs on the render thread. One reader per feed, owned by its consumer.
#include <cstdint>

class AudioFeed;

struct FeedReader {
  float hl[4] = {0, 0, 0, 0};
  float hr[4] = {0, 0, 0, 0};
  double frac = 0;
  bool primed = false;
  double err = 0;
  int64_t delayIn = 0;
  bool running = false;
  int64_t underruns = 0;

  // Fills n frames into left and right. True when it produced sound, false when it wrote zeros.
  bool read(AudioFeed& feed, float* left, float* right, int n);

  // The target fill in source frames for blocks of n frames.
  static int64_t target(const AudioFeed& feed, int n);
};
