#pragma once
// The consumer side of an AudioFeed: turns the producer's chunks, at the producer's own pace
// and rate, into blocks of exactly the size asked for at 48 kHz. Keeps a target fill, follows
// the producer's clock drift by varying the resampling step by at most 0.5 %, skips ahead when
// too much piled up and falls silent and re-primes after an underrun. A producer that stamps
// due times (a file on its own clock) is followed by time instead: each block plays what is due
// when it is heard. Never blocks or allocates, so it runs on the render thread. One reader per
// feed, owned by its consumer.
#include <cstdint>
#include <optional>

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
  double nextHost = 0;  // the output time the next block should have
  int64_t overflowsSeen = 0;  // the feed's refused chunks at the last read

  // Fills n frames into left and right. True when it produced sound, false when it wrote zeros.
  bool read(AudioFeed& feed, float* left, float* right, int n);

  // The target fill in source frames for blocks of n frames.
  static int64_t target(const AudioFeed& feed, int n);
  // The ring position of the frame due at host time `host`, when the producer stamps due times.
  static std::optional<double> duePosition(const AudioFeed& feed, double host);

  // Further from the producer's clock than this (seconds, smoothed), the reader jumps instead of
  // steering; at once beyond kLeap.
  static constexpr double kJump = 0.02;
  static constexpr double kLeap = 0.25;
  // A block whose output time is this far from where the last one ended follows a jump.
  static constexpr double kOutputJump = 0.001;

 private:
  // Moves the read position forward to `pos` (never back) while primed.
  void skipTo(AudioFeed& feed, int64_t pos);
  bool readTimed(AudioFeed& feed, float* left, float* right, int n, double due);
  void resample(AudioFeed& feed, float* left, float* right, int n, double step);
};
