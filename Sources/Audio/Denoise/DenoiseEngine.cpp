#include "Audio/Denoise/DenoiseEngine.h"

#include <cstdlib>
#include <cstring>

#include "Audio/Denoise/RnnoiseEngine.h"
#include "Audio/Denoise/SpeexEngine.h"
#include "Audio/Denoise/WebrtcEngine.h"

DenoiseEngine::Kind DenoiseEngine::active() {
  static const Kind kind = [] {
    const char* asked = std::getenv("VL_DENOISE_ENGINE");
    if (asked && *asked) {
      for (Kind k : {Kind::rnnoise, Kind::webrtc, Kind::speex})
        if (std::strcmp(asked, name(k)) == 0) return k;
    }
    if (RnnoiseEngine::available()) return Kind::rnnoise;
    if (make(Kind::webrtc)) return Kind::webrtc;
    return Kind::speex;
  }();
  return kind;
}

const char* DenoiseEngine::name(Kind kind) {
  switch (kind) {
    case Kind::rnnoise: return "rnnoise";
    case Kind::webrtc: return "webrtc";
    case Kind::speex: return "speex";
    case Kind::none: break;
  }
  return "none";
}

int DenoiseEngine::delay(Kind kind) {
  switch (kind) {
    case Kind::rnnoise: return RnnoiseEngine::kDelay;
    case Kind::webrtc: return WebrtcEngine::kDelay;
    case Kind::speex: return SpeexEngine::kDelay;
    case Kind::none: break;
  }
  return 0;
}

std::unique_ptr<DenoiseEngine> DenoiseEngine::make(Kind kind, std::string* error) {
  std::string why;
  std::unique_ptr<DenoiseEngine> e;
  switch (kind) {
    case Kind::rnnoise: e = RnnoiseEngine::make(why); break;
    case Kind::webrtc: e = WebrtcEngine::make(why); break;
    case Kind::speex: e = SpeexEngine::make(why); break;
    case Kind::none: why = "no denoise engine"; break;
  }
  if (!e && error) *error = why;
  return e;
}
