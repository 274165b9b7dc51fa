#pragma once
// Where each area of the studio window goes, in design points, from the canvas size and what is
// shown: header and toolbar across the top, the rail along the right edge with the side panel to
// its left, the preview/transition/program group centred in what is left, and the scenes card and
// the docked mixer in the row below.
#include <QRectF>
#include <optional>

namespace WindowLayout {
struct Input {
  double width = 1440, height = 900;
  bool panelOpen = true;
  bool studioShown = true;    // the Studio view (not the Streamer view) is shown
  bool scenesDetached = false;  // the scenes card is in its own window
  bool mixerShown = true;     // the operator wants the mixer
  bool mixerDetached = false;  // the mixer is in its own window
};

struct Frames {
  QRectF header, streamer, toolbar, rail, panel, viewSwitch;
  QRectF pvw, tcol, pgm;
  double pictureHeight = 0;
  bool monitorsShown = true;
  std::optional<QRectF> scenes;  // none while the scenes card is in its own window
  bool scenesFrameShown = true;
  QRectF mixer;
  bool mixerDocked = true;  // the docked mixer shows
};

constexpr double headerHeight = 46, toolbarHeight = 66, top = 124, railWidth = 84, panelWidth = 340;
constexpr double columnWidth = 84, mixerMaxHeight = 540, rowMinHeight = 300;

Frames frames(const Input& in);
}  // namespace WindowLayout
