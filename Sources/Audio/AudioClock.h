#pragma once
// Two process-wide timing values that tell a feed reader when the audio it hands out will be
// heard. Written by the render thread (blockHost) and by the output at start (latency).
#include <atomic>

namespace AudioClock {
// Host time in seconds of the output block now being rendered; 0 until the first block and
// while the output gives no host time.
extern std::atomic<double> blockHost;
// Output latency in seconds of the current output device.
extern std::atomic<double> latency;
}  // namespace AudioClock
