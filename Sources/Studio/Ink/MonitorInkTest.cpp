// --ink-test: draws three lines on the program 2.5 s after start, takes the last back, and
// prints what it sees.
#include <cmath>
#include <cstdio>

#include "Engine/Sources/Ink.h"
#include "Helpers/Args.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Ink/MonitorInk.h"

void MonitorInk::runTestHooks() {
  if (!Args::has("--ink-test")) return;
  Dispatch::after(2.5, [] {
    auto& ink = MonitorInk::shared();
    json kept = AppSettings::shared().value({"ui", "ink"});
    ink.toggle(true);
    auto line = [&](const char* tool, const char* colour, const std::vector<QPointF>& points) {
      AppSettings::shared().set({"ui", "ink"}, json{{"tool", tool}, {"color", colour}, {"size", 1}, {"fade", 0}});
      ink.begin(points.front());
      for (size_t i = 1; i < points.size(); ++i) ink.move(points[i]);
      ink.end();
    };
    std::vector<QPointF> wave{{0.15, 0.74}};
    for (int i = 1; i <= 40; ++i) {
      double c = i / 40.0;
      wave.emplace_back(0.15 + 0.7 * c, 0.74 + 0.1 * std::sin(12 * c));
    }
    line("pen", "#ff375f", wave);
    line("hi", "#ffd60a", {{0.55, 0.35}, {0.75, 0.37}, {0.95, 0.35}});
    line("pen", "#0a84ff", {{0.1, 0.9}, {0.9, 0.1}});
    ink.undo();
    AppSettings::shared().set({"ui", "ink"}, kept.is_null() ? std::optional<json>() : std::optional<json>(kept));
    Log::line(std::string("ink: on=") + (ink.on ? "true" : "false") + " live=" + std::to_string(ink.live.size()) +
              " canUndo=" + (Ink::historySize() > 0 ? "true" : "false") + " at(.25,.25)=" + ink.targetAt({0.25, 0.25}).target.text() +
              " at(.75,.5)=" + ink.targetAt({0.75, 0.5}).target.text());
    std::fflush(stdout);
  });
}
