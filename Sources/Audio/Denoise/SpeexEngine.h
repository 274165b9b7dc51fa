#pragma once
// The Speex preprocessor's noise suppression (16-bit samples, 480-sample frames at 48 kHz).
#include <cstdint>

#include "Audio/Denoise/DenoiseEngine.h"

class SpeexEngine : public DenoiseEngine {
 public:
  // Measured: the preprocessor's overlap delays the sound by this many samples.
  static constexpr int kDelay = 480;
  static std::unique_ptr<DenoiseEngine> make(std::string& error);
  ~SpeexEngine() override;
  void frame(const float* in, float* out) override;
  // The preprocessor has no reset that avoids allocating; its noise estimate adapts quickly.
  void reset() override {}

 private:
  explicit SpeexEngine(void* state) : state_(state) {}
  void* state_;
  int16_t buf_[kFrame] = {};
};
