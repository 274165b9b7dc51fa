#pragma once
// Carries the program mix from the mixer's real-time thread to the output side without ever
// making that thread wait: one single-producer single-consumer ring for the program mix and
// one per stream mix (rows 1-3), each two seconds of interleaved stereo float at 48 kHz.
// Counters are monotonic frame counts published with release/acquire atomics; samples are
// copied outside any lock. `push` never allocates or blocks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class ProgramAudioTap {
 public:
  static constexpr int64_t capacity = 96000;
  static ProgramAudioTap& shared();
  ProgramAudioTap();

  // Render thread: one slice of the program mix (planar left/right) whose first frame belongs
  // to shared-clock time `host` (0: now, less the slice). Dropped whole, and counted, when the
  // ring has no room; ignored while disabled.
  void push(const float* left, const float* right, int n, double host = 0);
  void pushAlt(int row, const float* left, const float* right, int n);

  // "Program audio" thread: up to `most` frames into `out` (replaced); returns the count.
  int drain(std::vector<float>& out, int most);
  // Exactly `n` frames of a stream mix, or false without touching `out`.
  bool drainAlt(int row, int n, std::vector<float>& out);
  // Discards unread audio of a stream mix so it restarts in step with the program ring.
  void skipAlt(int row);
  // Discards everything unread (a new run starts fresh).
  void reset();

  std::atomic<bool> enabled{false};
  std::atomic<int64_t> overflows{0};
  // Shared-clock seconds at the end of the last accepted push; 0 before the first.
  std::atomic<double> lastPush{0};
  // The program mix frames read so far, and the shared-clock time of a frame by its count
  // (from the last accepted push).
  int64_t drained() const { return main_.r.load(std::memory_order_relaxed); }
  double timeOf(int64_t frame) const { return origin_.load(std::memory_order_acquire) + double(frame) / 48000.0; }
  // The first frame of the latest push whose time did not follow on from the one before (the
  // device skipped or started afresh).
  int64_t jumpAt() const { return jumpAt_.load(std::memory_order_relaxed); }

 private:
  struct Ring {
    std::vector<float> samples = std::vector<float>(size_t(capacity) * 2, 0.0f);
    std::atomic<int64_t> w{0}, r{0};
    int64_t wPriv = 0;
  };
  bool write(Ring& ring, const float* l, const float* r, int n);
  void read(Ring& ring, int64_t from, int n, float* out);
  Ring main_;
  std::atomic<double> origin_{0};  // time of frame 0 of the program mix
  std::atomic<int64_t> jumpAt_{0};
  Ring alt_[3];
};
