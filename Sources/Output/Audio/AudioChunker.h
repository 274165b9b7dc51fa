#pragma once
// One run of the "Program audio" thread's work, apart from the thread so it can be driven in
// virtual time: drains the tap, cuts 1024-frame chunks stamped on the shared clock, follows
// the drift between the audio device and the clock by moving single frames, and produces
// silent chunks at the same pace while the mixer delivers nothing.
#include <functional>
#include <vector>

#include "Output/AudioChunk.h"

class ProgramAudioTap;

class AudioChunker {
 public:
  static constexpr int chunk = 1024;
  // Most silence sent in one pass after the clock jumped (frames).
  static constexpr int64_t kMaxSilence = 48000;
  // A change this large (seconds) between the chunks' time and the mixer's is a jump.
  static constexpr double kJump = 0.002;
  AudioChunker(ProgramAudioTap& tap, double now, std::function<void(const AudioChunk&)> deliver);
  // One pass at time `now` (seconds on the shared clock).
  void pass(double now);
  bool usingTap() const { return !idle_; }
  float peak() const { return peak_; }

 private:
  void resume();
  // Moves the buffered sound from frame `at` on later by `frames` of silence (negative: drops
  // that many there); returns the frames moved.
  int64_t shift(int64_t frames, size_t at);
  void drift(double now);
  void deliverBuffered();
  void sendChunk(std::vector<float>& buffer, bool padded);

  ProgramAudioTap& tap_;
  std::function<void(const AudioChunk&)> deliver_;
  std::vector<float> buf_;
  std::vector<float> alt_[3];
  std::vector<float> scratch_;
  double T_;
  int64_t S_ = 0;
  bool idle_ = true;
  bool silentPass_ = true;
  int k_ = 0;
  double d_ = 0;
  int A_ = 0;
  double H_ = 0;
  int lastDrained_ = 0;
  double lastPass_ = 0;
  bool sent_ = false;  // a chunk went out: later ones continue its timeline
  float peak_ = 0;
};
