#pragma once
// Launch switch --denoise-test NOISY CLEAN [FOLDER]: runs a noisy recording through a
// stand-alone mixer channel with voice cleaning off, "light", "strong" and "light" at 50 %,
// compares each result with the clean speech (noise removed, speech level, SNR, added
// delay, channel processor time), prints one line per run, writes the results as WAVE files
// into FOLDER when given, and ends the process (status 1 when a file could not be read or
// written).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace DenoiseTest {
// Schedules the measurement 1 s after start when the switch has its two files.
void install();
// The whole measurement; prints its lines. False when a file could not be read or written.
bool run(const std::string& noisy, const std::string& clean, const std::optional<std::string>& folder);
// The first channel of a 48 kHz WAVE file, or nothing.
std::optional<std::vector<float>> read(const std::string& path);
// One signal through a fresh channel with the given voice mode and mix: the output and the
// processor time of the channel's block calls in nanoseconds.
std::pair<std::vector<float>, int64_t> through(const std::vector<float>& x, const std::string& mode, int mix);
}  // namespace DenoiseTest
