#include "App/FrameRateCap.h"

#include <algorithm>
#include <cmath>

#include "Helpers/Num.h"

int frameRateCap(const FrameRateState& s) {
  bool outputs = s.outputRunning || s.ndiSending || s.playoutRunning || s.isoRecording;
  double outputRate = 30;
  if (outputs) {
    // Rates reported by devices are checked before they become a whole number.
    double fastest = std::max(Num::clamp(s.outputFps, 0, 1000, 30), Num::clamp(s.playoutMaxFps, 0, 1000, 0));
    outputRate = std::ceil(fastest);
  }
  double uiRate = 30;
  if (s.windowShowing || s.monitorWindows) {
    double screen = Num::clamp(s.screenMaxFps, 0, 1000, 0);
    double limit = std::max(screen > 0 ? screen : 60.0, 60.0);
    uiRate = std::min(static_cast<double>(s.previewFps), limit);
  }
  return static_cast<int>(std::max(outputRate, uiRate));
}

namespace PreviewRate {

int read(const nlohmann::json& stored) {
  if (!stored.is_number()) return 60;
  double v = stored.get<double>();
  return v == 30 ? 30 : v == 120 ? 120 : 60;
}

int stored(int fps) { return fps == 120 || fps == 60 ? fps : 30; }

}  // namespace PreviewRate
