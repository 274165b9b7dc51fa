#include "Engine/Looks/SegmenterInstall.h"

#include "Model/DataRoot.h"
#include "Platform/Log/Log.h"
#include "Platform/Vision/SelfieSegmenter.h"

namespace SegmenterInstall {
std::vector<std::string> folders() {
  std::string npm = VL_NPM_DIR;
  npm += "/@mediapipe/selfie_segmentation";
  std::string data = DataRoot::dir();
  data += "/models";
  return {npm, data};
}

void atStart() {
  std::string reasons;
  for (const auto& folder : folders()) {
    std::string why;
    auto seg = SelfieSegmenter::open(folder, &why);
    if (seg) {
      Segmenter::install(seg);
      Log::line("looks: person keying segments on the CPU with the networks in " + folder +
                (why.empty() ? "" : " (" + why + ")"));
      return;
    }
    reasons += (reasons.empty() ? "" : "; ") + why;
  }
  Log::line("looks: person keying is off, no segmentation network could be loaded: " + reasons);
}
}  // namespace SegmenterInstall
