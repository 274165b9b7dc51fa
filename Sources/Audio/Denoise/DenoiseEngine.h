#pragma once
// One speech-denoise engine behind the channel wrapper (Vldn.h): mono 480-sample frames at
// 48 kHz in the 16-bit range (full scale ±32768). Made on the main thread; `frame` and
// `reset` run on the render thread and allocate nothing.
#include <memory>
#include <string>

class DenoiseEngine {
 public:
  enum class Kind { none, rnnoise, webrtc, speex };
  static constexpr int kFrame = 480;

  virtual ~DenoiseEngine() = default;
  // One frame in, one frame out (in and out may not overlap).
  virtual void frame(const float* in, float* out) = 0;
  // Starts again as new where the engine can do that without allocating.
  virtual void reset() = 0;

  // The engine this process uses: `VL_DENOISE_ENGINE` (rnnoise, webrtc or speex) when set,
  // else the system's RNNoise library when it loads, else the WebRTC noise suppressor, else
  // the Speex preprocessor. Chosen once.
  static Kind active();
  static const char* name(Kind kind);
  // The delay in samples between a frame going in and its sound coming out, on top of the
  // wrapper's own frame.
  static int delay(Kind kind);
  // A new engine of `kind`, or null with the reason in `error`.
  static std::unique_ptr<DenoiseEngine> make(Kind kind, std::string* error = nullptr);
};
