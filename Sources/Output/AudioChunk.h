#pragma once
// One chunk of program audio: interleaved 32-bit float stereo at 48 kHz, stamped on the shared
// clock (the clock of encoded video), with the stream mixes that were available for the same
// stretch of time.
#include <map>
#include <memory>
#include <vector>

struct AudioChunk {
  static constexpr int rate = 48000;
  std::shared_ptr<const std::vector<float>> data;  // frames * 2 samples
  int frames = 0;
  double pts = 0;
  bool silence = false;
  std::map<int, std::shared_ptr<const std::vector<float>>> alts;  // rows 1-3

  // The chunk as heard through stream mix `row` (0 = the main mix, or a row that is absent).
  AudioChunk mix(int row) const {
    if (row <= 0) return *this;
    auto it = alts.find(row);
    if (it == alts.end()) return *this;
    AudioChunk c = *this;
    c.data = it->second;
    c.alts.clear();
    return c;
  }
  static AudioChunk silent(int frames, double pts) {
    AudioChunk c;
    c.data = std::make_shared<std::vector<float>>(size_t(frames) * 2, 0.0f);
    c.frames = frames;
    c.pts = pts;
    c.silence = true;
    return c;
  }
};

// A consumer of program audio; called on the "Program audio" thread, returns at once.
class ProgramAudioSink {
 public:
  virtual ~ProgramAudioSink() = default;
  virtual void programAudio(const AudioChunk& chunk) = 0;
};
