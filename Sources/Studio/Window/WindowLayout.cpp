#include "Studio/Window/WindowLayout.h"

#include <algorithm>

namespace WindowLayout {
Frames frames(const Input& in) {
  const double W = in.width, H = in.height;
  Frames f;
  f.header = {0, 0, W, headerHeight};
  f.streamer = {0, headerHeight, W, H - headerHeight};
  f.toolbar = {0, headerHeight, W, toolbarHeight};
  double P = in.panelOpen ? panelWidth : 0;
  double A = W - 24 - P - railWidth;  // the centre: monitors, scenes and mixer, from x = 12
  f.rail = {W - railWidth, top, 72, H - 136};
  f.panel = {A + 24, top, P - 12, H - 136};

  bool mixerDocked = in.mixerShown && !in.mixerDetached;
  f.mixerDocked = mixerDocked && in.studioShown;
  // With the scenes card away and no docked mixer, the monitors take the freed height.
  double R = in.scenesDetached && !mixerDocked ? 222 : 522;
  double M = W > 460 ? std::min(std::max(2 * (H - R) * 16 / 9 + 108, 428.0), A) : A;
  double m = (M - 108) / 2;
  f.pictureHeight = m * 9 / 16;
  double T = f.pictureHeight + 62;
  f.monitorsShown = in.studioShown;
  f.viewSwitch = {A / 2 + 12 - 42, 125, 84, 22};
  double x0 = (A - M) / 2 + 12;
  f.pvw = {x0, top, m, T};
  f.tcol = {x0 + m + 12, top, columnWidth, T};
  f.pgm = {x0 + m + 108, top, m, T};

  double Y = top + T + 20;
  double L = std::max(H - 12 - Y, rowMinHeight);  // a short window runs the row past its edge
  double D = std::max((W - 460) / 2, 0.0);
  if (in.scenesDetached) {
    f.scenesFrameShown = false;
    f.mixer = {12, Y, A, L};
  } else {
    f.scenes = QRectF(12, Y, mixerDocked ? std::max(A - 12 - D, 0.0) : A, L);
    f.scenesFrameShown = in.studioShown;
    f.mixer = {A + 12 - D, Y, D, std::min(mixerMaxHeight, L)};
  }
  return f;
}
}  // namespace WindowLayout
