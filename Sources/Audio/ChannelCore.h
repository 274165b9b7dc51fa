#pragma once
// The real-time half of a mixer channel. The main thread publishes parameters and writes the
// targets; the render thread calls `process` once per block for every channel in its table:
// read the feed, run trim, delay, voice cleaning, equaliser, compressor, gate, pan, listen,
// fader and audio-follows-video, then add into the buses.
//
// Threads: targets (faderT … eqTap) are written by the main thread; the C values, states and
// buffers belong to the render thread; display values (peak … voiceLive) are written by the
// render thread and read and cleared by the meter tick. All shared values are atomics.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Audio/AnalysisRing.h"
#include "Audio/AudioFeed.h"
#include "Audio/ChannelParams.h"
#include "Audio/Dynamics.h"
#include "Audio/FeedReader.h"
#include "Audio/TryLock.h"

struct vldn_state;
struct vlgt_state;

class AudioBuses;
class AudioSink;

class ChannelCore : public std::enable_shared_from_this<ChannelCore> {
 public:
  static constexpr int kRing = 4096;
  static constexpr int kDelayFrames = 96001;

  ChannelCore(std::string id, std::shared_ptr<AudioFeed> feed, float afvGain);
  ~ChannelCore();
  ChannelCore(const ChannelCore&) = delete;
  ChannelCore& operator=(const ChannelCore&) = delete;

  // Main thread: hands over a whole new parameter set (allocating the delay line and the
  // voice-cleaning engine first when they are asked for). An engine the new set no longer
  // uses is destroyed once the render thread has run a block with it.
  void publish(const ChannelParams& params);
  // The voice-cleaning engines ("light", "strong"), null when not in use or not available.
  const vldn_state* denoiser() const { return denoise_.load(std::memory_order_acquire); }
  const vlgt_state* strongDenoiser() const { return strong_.load(std::memory_order_acquire); }
  // Render thread: one block of n frames into the buses; the stem (if any) gets the block
  // after pan, before the fader.
  void process(int n, AudioBuses& buses, AudioSink* stem);
  // Render thread: every smoothed gain jumps to its target.
  void snap();
  // Main thread: the newest min(count, 4096) samples of the post-fader (or post-equaliser)
  // analysis ring, oldest first.
  void recent(int count, bool eq, float* out) const;

  const std::string id;
  const std::shared_ptr<AudioFeed> feed;

  // Targets (main thread).
  std::atomic<float> faderT{1}, afvT, cueT{0}, pvwT{0}, duckT{1}, duckTau{0.08f};
  std::atomic<bool> eqTap{false};

  // Display values (render thread writes, meter tick takes).
  std::atomic<float> peak{0}, prePeak{0}, livePeak{0}, compRed{0}, voiceRed{0};
  std::atomic<bool> voiceLive{false};
  std::atomic<int64_t> seqDone{-1};  // the publication the render thread finished a block with

  // Render thread state, readable by tests between blocks.
  FeedReader reader;
  ChannelParams p;
  int64_t seq = -1;
  float streamC = 1, guestC = 1, monC = 1, trimC = 1, panC = 0, faderC = 1, afvC, cueC = 0, pvwC = 0;
  float gateC = 1, meetC = 1, duckC = 1;
  std::array<BiquadState, 6> eqS{};
  Dynamics comp;
  int64_t gateHeld = 0;
  int quiet = 0;
  bool guestSent = false;
  float guestG = 1;
  bool voiceRan = false;
  int32_t voiceRanMode = 0;
  float voiceWetC = 1, voiceDryC = 0;
  const float* left() const { return l_.get(); }
  const float* right() const { return r_.get(); }
  int64_t publications() const { return pendingSeq_; }

 private:
  void takeParams();
  void runEq(int n);
  void runGate(int n, float blockPeak);
  void runPan(int n);
  void sends(int n, AudioBuses& b, float duckOld, float duckNew);
  void cleanVoice(int n);
  void releaseDenoise(int tries);

  TryLock lock_;
  ChannelParams pending_;
  int64_t pendingSeq_ = 0;  // guarded by lock_
  std::unique_ptr<float[]> delay_;
  std::atomic<float*> delayBuf_{nullptr};
  int delayPos_ = 0;
  std::unique_ptr<float[]> l_, r_;
  AnalysisRing ana_, eqAna_;
  std::atomic<vldn_state*> denoise_{nullptr};  // made and destroyed on the main thread
  std::atomic<vlgt_state*> strong_{nullptr};
};
