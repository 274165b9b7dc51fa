#include "Program/Shell/CommandLineTools.h"

#include <QApplication>
#include <cstdio>

#include "App/LaunchSwitches.h"
#include "Platform/Capture/CaptureDevices.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/Bench.h"

namespace CommandLineTools {

namespace {
int bench(const LaunchSwitches::Bench& b, int& argc, char** argv) {
  // The decode benchmark needs at least one video to lay out its grid.
  if (b.files.empty()) {
    std::fputs("usage: varnlight --bench [seconds] <video file>…\n", stderr);
    return 2;
  }
  GpuContext::prepareApplication();
  QApplication app(argc, argv);
  return Bench::run(b.seconds, b.files);
}
}  // namespace

std::optional<int> run(const std::vector<std::string>& args, int& argc, char** argv) {
  if (auto refused = LaunchSwitches::secretRefusal(args)) {
    Log::line(*refused);
    return 2;
  }
  if (auto b = LaunchSwitches::bench(args)) return bench(*b, argc, argv);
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
