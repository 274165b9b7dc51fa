#include "Audio/Denoise/SpeexEngine.h"

#include <speex/speex_preprocess.h>

#include <cmath>

std::unique_ptr<DenoiseEngine> SpeexEngine::make(std::string& error) {
  SpeexPreprocessState* st = speex_preprocess_state_init(kFrame, 48000);
  if (!st) {
    error = "the Speex preprocessor could not be made";
    return nullptr;
  }
  spx_int32_t on = 1, off = 0, suppress = -30;
  speex_preprocess_ctl(st, SPEEX_PREPROCESS_SET_DENOISE, &on);
  speex_preprocess_ctl(st, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppress);
  speex_preprocess_ctl(st, SPEEX_PREPROCESS_SET_AGC, &off);
  speex_preprocess_ctl(st, SPEEX_PREPROCESS_SET_DEREVERB, &off);
  return std::unique_ptr<DenoiseEngine>(new SpeexEngine(st));
}

SpeexEngine::~SpeexEngine() { speex_preprocess_state_destroy(static_cast<SpeexPreprocessState*>(state_)); }

void SpeexEngine::frame(const float* in, float* out) {
  for (int i = 0; i < kFrame; ++i) {
    float v = in[i];
    // Full scale (+32768) and anything louder is clipped to the 16-bit range; NaN becomes 0.
    buf_[i] = int16_t(v >= 32767.0f ? 32767 : v <= -32768.0f ? -32768 : std::isfinite(v) ? std::lrint(v) : 0);
  }
  speex_preprocess_run(static_cast<SpeexPreprocessState*>(state_), buf_);
  for (int i = 0; i < kFrame; ++i) out[i] = float(buf_[i]);
}
