#include "Graphics/Side/SideTiming.h"

#include <algorithm>
#include <cmath>

#include "Helpers/Dictionary.h"

namespace SideTiming {
const std::vector<Speed>& sideSpeeds() {
  static const std::vector<Speed> list = {{"slow", "Slow", 0.7}, {"normal", "Normal", 1.0}, {"fast", "Fast", 1.6}, {"fastest", "Fastest", 2.4}};
  return list;
}

const std::vector<Speed>& textSpeeds() {
  static const std::vector<Speed> list = {
      {"same", "Same as the panel", 0}, {"slow", "Slow", 0.7}, {"normal", "Normal", 1.0}, {"fast", "Fast", 1.6}, {"fastest", "Fastest", 2.4}};
  return list;
}

namespace {
double factor(const std::vector<Speed>& list, const std::string& id) {
  for (const auto& s : list)
    if (id == s.id) return s.factor;
  return 0;
}
}  // namespace

double panelSpeed(const json& side) {
  double f = factor(sideSpeeds(), Dictionary::str(side, "speed"));
  return f > 0 ? f : 1.0;
}

double textSpeed(const json& side) {
  double f = factor(textSpeeds(), Dictionary::str(side, "textSpeed"));
  return f > 0 ? f : panelSpeed(side);
}

T sideT(const json& side) {
  double s = panelSpeed(side), ts = textSpeed(side);
  return T{350 / s, 1700 / s, 70 / ts, 520 / ts, 40 / ts, 320 / ts, 1300 / s, 1100 / s};
}

double ease(const json& side, double t) {
  t = std::isnan(t) ? 0 : std::clamp(t, 0.0, 1.0);
  if (Dictionary::str(side, "motion") == "spring") {
    if (t >= 1) return 1;
    constexpr double w = 5.884513573779909, k = 0.7902097499986017;
    return 1 - (k * std::sin(w * t) + std::cos(w * t)) * std::exp(-4.65 * t);
  }
  return t * t * t * (t * (6 * t - 15) + 10);
}

double sideStage(const std::string& name) {
  if (name == "half") return 0.5;
  if (name == "twothirds") return 2.0 / 3;
  if (name == "full") return 1.0;
  return 1.0 / 3;
}

std::vector<std::string> allWords(const json& side) {
  std::vector<std::string> out;
  std::string word;
  for (char c : Dictionary::str(side, "text")) {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) out.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

std::optional<State> state(const json& side, bool on, double t0, size_t n, const Clocks& clocks, double t) {
  T tm = sideT(side);
  double d = t - t0;
  double count = double(n);
  if (!on) {
    if (n == 0) return std::nullopt;
    double wordsGone = (count - 1) * tm.outGap + tm.outFade;
    if (d >= wordsGone + tm.slideOut) return std::nullopt;
    State s{1 - ease(side, (d - wordsGone) / tm.slideOut), {}};
    for (size_t i = 0; i < n; ++i) {
      double m = (d - (count - 1 - double(i)) * tm.outGap) / tm.outFade;
      s.words.push_back(m < 0 ? 1 : 1 - std::min(m, 1.0));
    }
    return s;
  }
  State s{ease(side, (d - tm.lead) / tm.in), {}};
  double r = std::max(t0 + tm.lead + tm.in, clocks.textT0);
  for (size_t i = 0; i < n; ++i) s.words.push_back(std::clamp((t - r - double(i) * tm.wordGap) / tm.wordFade, 0.0, 1.0));
  return s;
}

double panelX(const json& side, const Clocks& clocks, double now, double pw, double W, double p) {
  bool left = Dictionary::str(side, "pos") == "left";
  double q = p;
  if (clocks.posFromT0 != 0) {
    double glide = sideT(side).glide;
    double e = now - clocks.posFromT0;
    bool oldLeft = clocks.posFrom == "left";
    if (ease(side, e / glide) < 1 && oldLeft != left) {
      double f = e / glide;
      if (f < 0.5) q = 1 - ease(side, 2 * f), left = oldLeft;
      else q = ease(side, (f - 0.5) * 2);
    }
  }
  return left ? q * pw - pw : W - q * pw;
}
}  // namespace SideTiming
