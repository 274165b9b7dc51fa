#pragma once
// The program picture used while no engine picture exists (self-tests, benchmarks, a studio
// without an engine): colour bars with a moving bar and the frame number, so a viewer can see
// that frames advance. The still part is painted once per size; each frame only redraws the
// moving parts.
#include <memory>
#include <vector>

struct AVFrame;

class TestPattern {
 public:
  // Paints frame number `n` into an NV12 frame.
  void paint(AVFrame* out, int64_t n);
  // The still BGRA picture the pattern starts from (also what the benchmark's peer encodes).
  static std::vector<uint8_t> bars(int width, int height);

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> y_, uv_;  // the still picture in NV12, tightly packed
};
