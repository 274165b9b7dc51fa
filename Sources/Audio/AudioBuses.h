#pragma once
// The bus buffers the render thread sums channels into; a render block is at most kMax frames.
// Touched only by the render thread once the engine exists.
#include <array>
#include <memory>

class AudioBuses {
 public:
  static constexpr int kMax = 4096;
  AudioBuses();
  AudioBuses(const AudioBuses&) = delete;
  AudioBuses& operator=(const AudioBuses&) = delete;

  // Zeroes the first n floats of every buffer in `all` (the scratch pair is left alone).
  void clear(int n);

  float *progL, *progR, *monL, *monR, *dirL, *dirR, *pvwL, *pvwR, *cueL, *cueR, *meetL, *meetR, *gstL, *gstR,
      *talkL, *talkR, *tmpL, *tmpR;
  std::array<float*, 3> altL{}, altR{};
  std::array<float*, 22> all{};

 private:
  std::unique_ptr<float[]> storage_;
};
