#pragma once
// The render thread's view of a channel: ready-to-use numbers computed on the main thread
// (linear gains, filter coefficients, bit masks), published whole into the channel's core.
#include <array>
#include <cstdint>

#include "Audio/Biquad.h"

struct CompSettings {
  double threshold = -24, ratio = 4, attack = 5, release = 200, knee = 12, makeup = 0;
};

struct ChannelParams {
  float trim = 1;
  float pan = 0;
  int delayFrames = 0;
  std::array<BiquadCoefs, 6> eq{};
  uint8_t eqLive = 0;
  bool comp = false;
  CompSettings compS;
  bool gate = false;
  float gateThr = 0.0056f;
  bool routeMonitor = false;
  bool hears = true;
  bool pvwTap = false;
  float meet = 1;
  bool toGuests = true;
  int32_t voice = 0;
  float voiceWet = 1;
  float voiceDry = 0;
  float streamLevel = 1, guestLevel = 1, monLevel = 1;
  uint8_t mixMask = 0x0F;
  uint8_t duckMask = 0x0F;
};
