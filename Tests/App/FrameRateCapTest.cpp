#include <gtest/gtest.h>

#include "App/FrameRateCap.h"

namespace {
struct Case {
  const char* what;
  FrameRateState state;
  int rate;
};

FrameRateState window(bool showing, int preview, double screen) {
  FrameRateState s;
  s.windowShowing = showing;
  s.previewFps = preview;
  s.screenMaxFps = screen;
  return s;
}
FrameRateState withOutput(FrameRateState s, double fps) {
  s.outputRunning = true;
  s.outputFps = fps;
  return s;
}
FrameRateState withPlayout(FrameRateState s, double fps) {
  s.playoutRunning = true;
  s.playoutMaxFps = fps;
  return s;
}
}  // namespace

TEST(FrameRateCap, OneRateServesOutputsAndWindow) {
  FrameRateState monitorOnly = window(false, 60, 60);
  monitorOnly.monitorWindows = true;
  FrameRateState ndi = window(false, 60, 60);
  ndi.ndiSending = true;
  ndi.outputFps = 25;
  FrameRateState iso = window(false, 60, 60);
  iso.isoRecording = true;
  iso.outputFps = 50;
  const Case cases[] = {
      {"visible, 120 Hz screen, default preview", window(true, 60, 120), 60},
      {"visible, 120 Hz screen, preview 120", window(true, 120, 120), 120},
      {"visible, 60 Hz screen, preview 120 is held to the screen", window(true, 120, 60), 60},
      {"visible, 144 Hz screen, preview 120", window(true, 120, 144), 120},
      {"visible, 50 Hz screen still allows 60", window(true, 60, 50), 60},
      {"visible, preview 30", window(true, 30, 60), 30},
      {"visible, no screen: limit 60", window(true, 120, 0), 60},
      {"hidden or minimised, nothing running", window(false, 120, 120), 30},
      {"minimised with a monitor window open", monitorOnly, 60},
      {"hidden, output at 30", withOutput(window(false, 60, 60), 30), 30},
      {"visible at 60, output at 50", withOutput(window(true, 60, 60), 50), 60},
      {"hidden, output at 50", withOutput(window(false, 60, 60), 50), 50},
      {"visible preview 30, output at 60", withOutput(window(true, 30, 60), 60), 60},
      {"minimised, playout at 59.94 rounds up", withPlayout(window(false, 60, 60), 59.94), 60},
      {"hidden, output 30 and playout 50", withPlayout(withOutput(window(false, 60, 60), 30), 50), 50},
      {"hidden, NDI at 25: the 30 of a hidden window is larger", ndi, 30},
      {"hidden, ISO recording at 50", iso, 50},
      {"hidden, output rate not a number", withOutput(window(false, 60, 60), std::nan("")), 30},
      {"visible, screen rate not a number", window(true, 120, std::nan("")), 60},
      {"hidden, absurd output rate is held to 1000", withOutput(window(false, 60, 60), 1e12), 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(frameRateCap(c.state), c.rate) << c.what;
}

TEST(FrameRateCap, PreviewRateSetting) {
  const std::pair<nlohmann::json, int> reads[] = {
      {nullptr, 60}, {30, 30}, {60, 60}, {120, 120}, {45, 60}, {"120", 60}, {true, 60}, {30.0, 30}, {120.5, 60}};
  for (const auto& [stored, fps] : reads) EXPECT_EQ(PreviewRate::read(stored), fps) << stored.dump();
  const std::pair<int, int> writes[] = {{120, 120}, {60, 60}, {30, 30}, {45, 30}, {0, 30}, {240, 30}};
  for (const auto& [asked, stored] : writes) EXPECT_EQ(PreviewRate::stored(asked), stored) << asked;
}
