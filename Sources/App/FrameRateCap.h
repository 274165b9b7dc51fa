#pragma once
// The one fixed rate of the frame tick. The link never runs at a variable rate: one rate serves
// the outputs and the user interface together, the larger of what each needs.
#include <nlohmann/json.hpp>

struct FrameRateState {
  // The main window is visible, not covered and not minimised.
  bool windowShowing = true;
  // At least one full-screen monitor window is open.
  bool monitorWindows = false;
  // Outputs that pace frames: the encoder, the NDI sender, playout cards, ISO recording.
  bool outputRunning = false;
  bool ndiSending = false;
  bool playoutRunning = false;
  bool isoRecording = false;
  double outputFps = 30;
  double playoutMaxFps = 0;
  // The preview rate setting (30, 60 or 120).
  int previewFps = 60;
  // The highest refresh rate of the window's screen; 0 when the window has no screen.
  double screenMaxFps = 0;
};

// Output rate (while an output runs: the larger of the output and playout rates rounded up,
// else 30) against the UI rate (while the window shows or a monitor window is open: the preview
// rate, at most the larger of the screen's maximum and 60; else 30); the larger wins.
int frameRateCap(const FrameRateState& state);

namespace PreviewRate {
// The stored "nativePreviewFps": 30 and 120 give themselves; anything else, or nothing, is 60.
int read(const nlohmann::json& stored);
// What a request for `fps` stores: 120 and 60 as given, anything else 30.
int stored(int fps);
}  // namespace PreviewRate
