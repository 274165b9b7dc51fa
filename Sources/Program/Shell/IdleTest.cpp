#include "Program/Shell/IdleTest.h"

#include <cstdio>
#include <map>
#include <string>

#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/PackBuffer.h"
#include "Platform/Gpu/RenderPass.h"
#include "Platform/Log/Log.h"
#include "Studio/Monitor/Presents.h"

namespace IdleTest {
namespace {
constexpr double kCalm = 2.0;     // seconds without a pass, a picture or a read: settled
constexpr double kLongest = 10.0;  // a program that never settles is measured after this

struct Counts {
  uint64_t passes = 0, presents = 0, reads = 0;
  bool operator==(const Counts&) const = default;
};

Counts now() { return {RenderPass::counts().passes, Presents::total(), PackBuffer::reads()}; }

struct Run {
  double seconds = 0;
  double start = 0;
  double calmSince = 0;
  Counts last;
  Timer watch;
};

void report(const Counts& base, const std::map<std::string, uint64_t>& before, double seconds) {
  Counts c = now();
  char line[160];
  std::snprintf(line, sizeof line, "idle-test: passes=%llu presents=%llu readbacks=%llu", static_cast<unsigned long long>(c.passes - base.passes),
                static_cast<unsigned long long>(c.presents - base.presents), static_cast<unsigned long long>(c.reads - base.reads));
  Log::line(line);
  std::string by = "idle-test: presented";
  for (const auto& [who, count] : Presents::all()) {
    auto was = before.find(who);
    by += " " + who + "=" + std::to_string(count - (was == before.end() ? 0 : was->second));
  }
  std::snprintf(line, sizeof line, " in %.1f s", seconds);
  Log::line(by + line);
  std::fflush(stdout);
}

void measure(Run& run) {
  run.watch.stop();
  Counts base = now();
  auto before = Presents::all();
  double seconds = run.seconds;
  Dispatch::after(seconds, [base, before, seconds] { report(base, before, seconds); });
}

void check(Run& run) {
  double t = Clock::shared().now();
  Counts c = now();
  if (!(c == run.last)) {
    run.last = c;
    run.calmSince = t;
  }
  if (t - run.calmSince >= kCalm || t - run.start >= kLongest) measure(run);
}
}  // namespace

void install() {
  if (!DataRoot::isTest()) return;
  auto seconds = LaunchSwitches::duration(LaunchSwitches::value(Args::all(), "--idle-test"));
  if (!seconds || *seconds <= 0) return;
  static Run run;
  run.seconds = *seconds;
  run.start = run.calmSince = Clock::shared().now();
  run.last = now();
  run.watch.repeat(0.25, [] { check(run); });
}
}  // namespace IdleTest
