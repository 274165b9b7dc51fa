#pragma once
// The WebRTC audio-processing module's noise suppressor at its strongest level, 48 kHz mono.
#include "Audio/Denoise/DenoiseEngine.h"

namespace webrtc {
class AudioProcessing;
}

class WebrtcEngine : public DenoiseEngine {
 public:
  // Measured: the band split and its synthesis delay the sound by this many samples.
  static constexpr int kDelay = 334;
  static std::unique_ptr<DenoiseEngine> make(std::string& error);
  ~WebrtcEngine() override;
  void frame(const float* in, float* out) override;
  // The module has no reset that avoids allocating; its noise estimate adapts within a second.
  void reset() override {}

 private:
  explicit WebrtcEngine(webrtc::AudioProcessing* apm) : apm_(apm) {}
  webrtc::AudioProcessing* apm_;
  float buf_[kFrame] = {};
};
