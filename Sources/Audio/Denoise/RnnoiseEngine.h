#pragma once
// The system's RNNoise library (librnnoise.so.0), loaded at run time when present, with its
// built-in model.
#include "Audio/Denoise/DenoiseEngine.h"

class RnnoiseEngine : public DenoiseEngine {
 public:
  // The library's own analysis delay: two frames.
  static constexpr int kDelay = 960;
  static bool available();
  static std::unique_ptr<DenoiseEngine> make(std::string& error);
  ~RnnoiseEngine() override;
  void frame(const float* in, float* out) override;
  void reset() override;

 private:
  explicit RnnoiseEngine(void* state) : state_(state) {}
  void* state_;
};
