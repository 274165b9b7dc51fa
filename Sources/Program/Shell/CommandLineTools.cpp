#include "Program/Shell/CommandLineTools.h"

#include <cstdio>

#include "App/LaunchSwitches.h"
#include "Platform/Capture/CaptureDevices.h"
#include "Platform/Log/Log.h"

namespace CommandLineTools {

namespace {
int bench(const LaunchSwitches::Bench& b) {
  // The decode benchmark needs at least one video to lay out its grid.
  if (b.files.empty()) {
    std::fputs("usage: varnlight --bench [seconds] <video file>…\n", stderr);
    return 2;
  }
  // slot: the decode benchmark runs with b.seconds and b.files and ends the process (production engine, video sources)
  std::fputs("--bench: the decode benchmark is not part of this build\n", stderr);
  return 2;
}
}  // namespace

std::optional<int> run(const std::vector<std::string>& args) {
  if (auto b = LaunchSwitches::bench(args)) return bench(*b);
  if (auto convert = LaunchSwitches::pair(args, "--bible-convert")) {
    // slot: the Zefania XML converter (scripture)
    Log::line("bible-convert: failed: the Bible converter is not part of this build");
    return 1;
  }
  if (LaunchSwitches::has(args, "--cameras")) {
    for (const auto& d : CaptureDevices::list()) Log::line(d.name + " | " + d.model + " | " + d.uniqueId);
    return 0;
  }
  return std::nullopt;
}

}  // namespace CommandLineTools
