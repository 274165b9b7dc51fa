#pragma once
// Carries sound from one producer thread to one consumer thread: a ring of interleaved stereo
// float frames at the producer's own rate. The consumer reads it through a FeedReader, which
// resamples to 48 kHz and follows the producer's clock drift.
//
// Threads: `beginWrite`/`endWrite`/`push*`/`stamp` belong to the one writer; `wSeen`, `rPriv`
// and the `heard*` values belong to the one reader (heard* are also read by the video file
// source). The published positions are atomics: a position stored with release makes the
// frames before it visible to the other side. The reader never waits.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioFeed {
 public:
  static constexpr int kRate = 48000;
  // Producers outside this range are refused: their chunks are not written.
  static constexpr double kMinRate = 8000;
  static constexpr double kMaxRate = 192000;
  static constexpr int kStamps = 16;

  // An unregistered feed of trunc(seconds × 48000) frames (at least one).
  AudioFeed(std::string id, double seconds);
  AudioFeed(const AudioFeed&) = delete;
  AudioFeed& operator=(const AudioFeed&) = delete;

  // The registered feed with this id, created (1.5 s) and registered when missing. A creation
  // is announced to `onAppeared` on the main queue, never under the registry lock.
  static std::shared_ptr<AudioFeed> named(const std::string& id);
  // The registered feed with this id, or none; never creates.
  static std::shared_ptr<AudioFeed> existing(const std::string& id);
  // Drops a feed from the registry (a guest who leaves); readers holding it keep it alive.
  static void unregister(const std::string& id);
  // Called on the main thread with each feed `named` created.
  static std::vector<std::function<void(const std::shared_ptr<AudioFeed>&)>>& onAppeared();

  // Writer: announces a chunk of n frames at `rate` Hz. Returns the ring index where the chunk
  // goes (wrapping at capacity), or none when the ring has no room (the chunk is dropped and
  // `overflows` grows) or the rate is outside 8–192 kHz.
  std::optional<int64_t> beginWrite(int64_t n, double rate);
  // Writer: publishes n frames written after `beginWrite`.
  void endWrite(int64_t n);
  // Writer: whether n frames fit now (the reader only ever makes more room).
  bool fits(int64_t n) const { return capacity - (wPriv - rPub.load(std::memory_order_acquire)) >= n; }
  // Writer conveniences over begin/end. Mono input (one channel) feeds both sides; channels
  // beyond the second are ignored. Nothing is written for zero frames or channels.
  void pushInterleaved(const float* samples, int64_t frames, int channels, double rate);
  void pushPlanar(const float* const* planes, int planeCount, int64_t frames, double rate);
  void pushInt16(const int16_t* samples, int64_t frames, int channels, double rate);
  // Writer: the frame at the current write position has media time `item` seconds and, for a
  // producer that plays on a clock of its own (a file), is due at host time `host` (0: not
  // known). A reader of a feed with due times follows them instead of its fill level.
  void stamp(double item, double host = 0);

  // Ring storage access for the writer (index from beginWrite) and the reader.
  float* frame(int64_t index) { return &data_[size_t(index % capacity) * 2]; }
  const float* frame(int64_t index) const { return &data_[size_t(index % capacity) * 2]; }

  const std::string id;
  const int64_t capacity;

  // Shared between writer and reader (and the main thread for the counters).
  std::atomic<int64_t> wPub{0};
  std::atomic<int64_t> rPub{0};
  std::atomic<double> rate{double(kRate)};
  std::atomic<int64_t> maxChunk{0};
  std::atomic<bool> flushRequest{false};
  std::atomic<int64_t> overflows{0};
  std::atomic<int64_t> refused{0};
  std::atomic<int64_t> syncDelay{0};
  std::atomic<bool> everPushed{false};
  std::array<std::atomic<int64_t>, kStamps> stampW;
  std::array<std::atomic<double>, kStamps> stampItem;
  std::array<std::atomic<double>, kStamps> stampHost;
  std::atomic<int64_t> stampN{0};
  std::atomic<double> heardItem{0.0};
  std::atomic<double> heardHost{0.0};

  // Writer only.
  int64_t wPriv = 0;
  // Reader only.
  int64_t wSeen = 0;
  int64_t rPriv = 0;

 private:
  std::vector<float> data_;
};
