#pragma once
// Puts the person segmentation engine in place at start-up when its network files are found:
// first in the npm folder of the build, then in the data folder's "models". Without them
// Segmenter::shared() stays empty and person keying leaves pictures unkeyed. Logs one line
// either way.
#include <string>
#include <vector>

namespace SegmenterInstall {
void atStart();
// The folders searched, in order.
std::vector<std::string> folders();
}  // namespace SegmenterInstall
