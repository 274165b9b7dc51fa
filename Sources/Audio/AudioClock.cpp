#include "Audio/AudioClock.h"

namespace AudioClock {
std::atomic<double> blockHost{0.0};
std::atomic<double> latency{0.0};
}  // namespace AudioClock
