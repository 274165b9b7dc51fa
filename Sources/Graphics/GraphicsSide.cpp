// The side panel's state at a frame: its slide and word-by-word reveal and whether it still
// needs drawing. Its painters, the program push and the text layout are not built yet, so
// only the timing reaches the frame (what the engine's "animating" test and the reveal hook
// read).
#include "Graphics/Graphics.h"
#include "Graphics/Side/SideTiming.h"
#include "Helpers/Dictionary.h"

std::optional<Graphics::SideState> Graphics::sideState(double t) const {
  SideTiming::Clocks clocks{sideTextT0, sidePosFrom.first, sidePosFrom.second};
  auto s = SideTiming::state(side.j, side.on, side.t0, SideTiming::allWords(side.j).size(), clocks, t);
  if (!s) return std::nullopt;
  return SideState{s->p, std::move(s->words)};
}

bool Graphics::sideIsActive(double t) const {
  if (Dictionary::str(side.j, "style") == "reveal") return side.on || t - side.t0 < 900;
  if (auto s = sideState(t))
    if (s->p > 0.0005 || std::any_of(s->words.begin(), s->words.end(), [](double v) { return v > 0; })) return true;
  auto tm = SideTiming::sideT(side.j);
  bool moving = t - sidePointT0 < 700 / SideTiming::panelSpeed(side.j) || t - sidePosFrom.second < tm.glide + 50;
  return side.on && moving;
}
