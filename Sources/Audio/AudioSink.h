#pragma once
// Where the render thread hands finished audio: the program tap, per-channel stems, guest
// returns and meeting senders. Implementations live with their consumers; they are called on
// the render thread, so `push` must not block, allocate or log. A sink reaches the render
// thread only inside a published table and is released on the main thread after the render
// thread moved to a newer table.
#include <memory>

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void push(const float* left, const float* right, int frames) = 0;
  // A block of silence that keeps a recording's timeline (stems).
  virtual void silence(int frames) {}
};

// The stream mix and the alternative stream mixes (1 to 3).
class ProgramSink {
 public:
  virtual ~ProgramSink() = default;
  // `host`: when the block's first frame was due at the mixer's inputs (the host time its
  // sources were placed for), 0 when the output gives no time.
  virtual void push(const float* left, const float* right, int frames, double host) = 0;
  virtual void pushAlt(int mix, const float* left, const float* right, int frames) = 0;
};
