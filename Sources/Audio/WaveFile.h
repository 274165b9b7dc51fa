#pragma once
// Plain WAVE files for offline measurements: reading the first channel of PCM (16, 24 or 32
// bit) or 32-bit float files as floats, writing mono 32-bit float files. The header is outside
// input: every size is checked against the file before it is used.
#include <optional>
#include <string>
#include <vector>

namespace WaveFile {
struct Sound {
  int rate = 0;
  std::vector<float> samples;  // the first channel
};
// The sound, or nothing with the reason in `error`.
std::optional<Sound> read(const std::string& path, std::string* error = nullptr);
// Writes atomically; false when it could not.
bool write(const std::string& path, const std::vector<float>& samples, int rate);
}  // namespace WaveFile
