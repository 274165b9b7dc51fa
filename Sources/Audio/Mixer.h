#pragma once
// The render side of the mixer: one call renders a slice of the output device in blocks of
// at most 4096 frames: channels into buses, talkback, guest returns, the stream mix with its
// master, limiter and loudness blocks to the program tap, alternative mixes, the monitor
// output and the meeting mix.
//
// Threads: `render` runs on the output's real-time thread and never blocks, allocates or
// logs. Targets (…T), switches and settings are atomics written by the main thread; meters
// and counters are atomics written by the render thread and taken by the meter tick. Tables
// arrive through `publish` under a lock the render thread only tries.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Audio/AnalysisRing.h"
#include "Audio/AudioBuses.h"
#include "Audio/Dynamics.h"
#include "Audio/Loudness.h"
#include "Audio/MixTable.h"
#include "Audio/TryLock.h"

class Mixer {
 public:
  // Look-ahead of every limiter: each limited mix comes out this much later.
  static constexpr double kLookaheadMs = 6;
  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Main thread: hands over a new table; the one it replaces waits in the retired list.
  void publish(std::shared_ptr<const MixTable> table);
  // Main thread: frees retired tables the render thread has moved past (all of them when the
  // output is not running).
  void dropRetired(bool outputRunning);
  // Main thread, only while no render call can run: the next render call takes the newest table.
  void resetRender();
  std::shared_ptr<const MixTable> table() const { return table_; }
  size_t retiredCount() const { return retired_.size(); }
  int64_t generation() const { return gen_; }
  int64_t renderGeneration() const { return rGen_.load(std::memory_order_acquire); }

  // Render thread: one slice for the device's left and right buffers.
  void render(float* outL, float* outR, int frames, double hostTime);

  // Targets and switches (main thread writes; render reads once per block).
  std::atomic<float> masterT{1}, meetT{1}, agcT{1}, guardT{1}, monLevT{0}, monProgT{1}, monPvwT{0}, monCueT{0};
  std::atomic<float> monTau{0.04f}, monLevTau{0.02f}, muteT{1};
  std::atomic<bool> limOn{false}, anaOn{false}, meetSending{false};
  std::atomic<int> altInUse{0};

  // Meters and counters (render writes; meter tick reads and clears).
  std::atomic<float> pkMaster{0}, pkMeet{0}, pkMon{0}, pkMonL{0}, pkMonR{0};
  std::atomic<int64_t> renderNs{0}, renderCalls{0}, renderFrames{0}, renderBeat{0};
  std::atomic<double> renderHost{0};
  KWeight kw;

  // Render thread's own state (readable by tests between calls).
  float masterC = 1, meetC = 1, monLevC = 0, monProgC = 1, monPvwC = 0, monCueC = 0, muteC = 1;
  Dynamics lim, monLim, meetLim;
  std::array<Dynamics, 3> altLim;
  bool limApplied = false;
  AudioBuses buses;

  // The newest min(count, 4096) samples of the stream-mix analysis ring, oldest first.
  void recentProgram(int count, float* out) const;

 private:
  void takeTable();
  void renderBlock(float* outL, float* outR, int n);
  void guestReturns(int n);
  void applyLimiterSwitch();
  void monitorOut(float* outL, float* outR, int n, float masterOld, float masterNew);
  void meeting(int n);

  TryLock tableLock_;
  std::shared_ptr<const MixTable> table_;       // main thread
  int64_t gen_ = 0;                               // main thread, guarded for the hand-over
  const MixTable* pending_ = nullptr;             // guarded by tableLock_
  int64_t pendingGen_ = 0;                        // guarded by tableLock_
  struct Retired {
    int64_t gen;
    std::shared_ptr<const MixTable> table;
  };
  std::vector<Retired> retired_;                 // main thread
  const MixTable* rTable_ = nullptr;             // render thread
  std::atomic<int64_t> rGen_{-1};
  AnalysisRing progAna_;
};
