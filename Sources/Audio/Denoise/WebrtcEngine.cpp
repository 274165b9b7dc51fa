#include "Audio/Denoise/WebrtcEngine.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

std::unique_ptr<DenoiseEngine> WebrtcEngine::make(std::string& error) {
  webrtc::AudioProcessing* apm = webrtc::AudioProcessing::Create();
  if (!apm) {
    error = "the WebRTC noise suppressor could not be made";
    return nullptr;
  }
  if (apm->noise_suppression()->set_level(webrtc::NoiseSuppression::kVeryHigh) != 0 ||
      apm->noise_suppression()->Enable(true) != 0) {
    delete apm;
    error = "the WebRTC noise suppressor could not be switched on";
    return nullptr;
  }
  return std::unique_ptr<DenoiseEngine>(new WebrtcEngine(apm));
}

WebrtcEngine::~WebrtcEngine() { delete apm_; }

void WebrtcEngine::frame(const float* in, float* out) {
  for (int i = 0; i < kFrame; ++i) buf_[i] = in[i] / 32768.0f;
  float* channels[1] = {buf_};
  webrtc::StreamConfig config(48000, 1);
  if (apm_->ProcessStream(channels, config, config, channels) != 0) {
    for (int i = 0; i < kFrame; ++i) out[i] = in[i];
    return;
  }
  for (int i = 0; i < kFrame; ++i) out[i] = buf_[i] * 32768.0f;
}
