// "--run-test": a two-step programme (a countdown, then live) run in a scripted timeline that
// prints the run's state every second.
#include <cstdio>

#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Run/RunOfShow.h"
#include "Studio/Run/RunSheet.h"
#include "Studio/Window/StudioView.h"

namespace RunOfShow {
namespace {
std::string stateLine(int t) {
  Engine* e = Engine::shared();
  int countdowns = 0;
  if (e)
    for (const auto& s : e->studio.sources) countdowns += s.type == "countdown";
  std::string kind = links().featureKind ? links().featureKind() : "";
  bool onAir = links().featureOnAir && links().featureOnAir();
  return "run-test: t=" + std::to_string(t) + " idx=" + std::to_string(state().idx) + " feature=" + kind + (onAir ? " on air" : "") +
         " made=" + std::to_string(state().made.size()) + " sources=" + std::to_string(countdowns) + " countdowns";
}
}  // namespace

void testHook() {
  if (!Args::has("--run-test")) return;
  Dispatch::after(1.5, [] {
    save(json::array({{{"kind", "countdown"}, {"spec", {{"design", "broadcast"}, {"title", "Starting soon"}, {"minutes", 1}, {"mode", "timer"}}}},
                      {{"kind", "live"}, {"minutes", 1}}}));
    if (auto* v = StudioView::shared()) v->showView("streamer");
    RunSheet::open();
  });
  Dispatch::after(4, [] {
    Log::line("run-test: start");
    clearLeftovers();
    step(0);
  });
  for (int t = 5; t <= 14; ++t) Dispatch::after(t, [t] { Log::line(stateLine(t)); });
  Dispatch::after(9.2, [] {
    Log::line("run-test: next");
    if (state().idx >= 0) step(state().idx + 1);
  });
  Dispatch::after(13.2, [] {
    Log::line("run-test: stop");
    stop(false);
  });
}
}  // namespace RunOfShow
