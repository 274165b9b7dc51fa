#pragma once
// What the stand-in card runtime shows a test: its playout clock and queues, set by the test,
// and what the bridge handed it. Reached through vldl_fake() in the loaded double. Devices
// come from VL_FAKE_DECKLINK: "name|in,out|busy|generation|colour" entries split by ";"
// (busy is the status item: bit 0 capture, bit 1 playout; generation 16, 15 or 14, or 0 for
// a driver whose interface identifiers are none of ours: it answers no query at all).
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct FakeDeckLink {
  std::mutex m;
  // Playout, as the test sets it.
  int64_t streamTime = 0;
  uint32_t bufferedVideo = 0;
  uint32_t bufferedAudio = 0;
  bool failSchedule = false;
  // Playout, as the bridge drove it.
  std::vector<std::string> calls;  // "schedule", "display", "audio", "silence", "flush", "start", "stop"
  std::vector<int64_t> scheduleTimes;
  std::vector<std::vector<uint8_t>> frames;  // each frame's memory when scheduled or shown
  std::vector<uint32_t> audioBlocks;         // frame counts of the scheduled sound
  std::vector<int16_t> lastAudio;
  // Capture: frames carry the no-input flag while `signal` is false.
  bool signal = true;
  int64_t connector = 0;
  int delivered = 0;
  void reset() {
    std::lock_guard<std::mutex> g(m);
    streamTime = 0, bufferedVideo = 0, bufferedAudio = 0, failSchedule = false;
    calls.clear(), scheduleTimes.clear(), frames.clear(), audioBlocks.clear(), lastAudio.clear();
    signal = true, connector = 0, delivered = 0;
  }
};

extern "C" FakeDeckLink* vldl_fake();
