#pragma once
// One encoded H.264 frame as every consumer receives it. The bytes are shared, never copied
// per consumer.
#include <cstdint>
#include <memory>
#include <vector>

struct EncodedFrame {
  // Annex B: start codes 00 00 00 01; SPS and PPS in front of every key frame.
  std::shared_ptr<const std::vector<uint8_t>> annexB;
  double pts = 0;  // seconds on the shared clock, on the output's due-time grid
  bool key = false;
  size_t size() const { return annexB ? annexB->size() : 0; }
};
