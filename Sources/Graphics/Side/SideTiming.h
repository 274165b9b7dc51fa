#pragma once
// The side panel's choreography, common to every side-panel painter: the speed tables, the
// eight durations they scale, the easing curve, the stage widths, the panel's left edge with
// its glide between sides, and the slide and word-by-word reveal at a time. Pure functions of
// the side dictionary and its clocks, recomputed on every read (several times a frame).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace SideTiming {
struct Speed {
  const char* id;
  const char* label;
  double factor;
};
const std::vector<Speed>& sideSpeeds();
const std::vector<Speed>& textSpeeds();  // "same" (factor 0) first: follows the panel
double panelSpeed(const json& side);
double textSpeed(const json& side);

struct T {
  double lead, in, wordGap, wordFade, outGap, outFade, slideOut, glide;
};
T sideT(const json& side);
// 0..1 through the smooth curve, or the damped spring when "motion" is "spring".
double ease(const json& side, double t);
// "third" 1/3, "half" 0.5, "twothirds" 2/3, "full" 1; anything else a third.
double sideStage(const std::string& name);
// The text split at spaces and line feeds, empty pieces dropped.
std::vector<std::string> allWords(const json& side);

// The clocks the timing reads besides the element's own.
struct Clocks {
  double textT0 = 0;      // the reveal starts no earlier than this
  std::string posFrom = "right";
  double posFromT0 = 0;   // 0: no glide between sides
};
struct State {
  double p;                    // slide progress 0..1
  std::vector<double> words;   // one visibility 0..1 a word
};
// The slide and the words at time t for a panel with `n` words switched on/off at t0; none
// once a panel that is off has finished leaving.
std::optional<State> state(const json& side, bool on, double t0, size_t n, const Clocks& clocks, double t);
// The panel's left edge for a panel `pw` wide on a frame `W` wide at slide progress p.
double panelX(const json& side, const Clocks& clocks, double now, double pw, double W, double p);
}  // namespace SideTiming
