#include "Engine/Looks/LookLanes.h"

#include <algorithm>
#include <cmath>

#include "Engine/Looks/LookColor.h"
#include "Engine/Looks/Looks.h"

namespace {
// Show-file numbers reach the GPU as floats; a non-finite one falls back to the key's default.
double num(const json& d, const std::string& key, double def) {
  double v = Dictionary::num(d, key, def);
  return std::isfinite(v) ? v : def;
}
float f(double v) { return float(v); }
}  // namespace

void LookLanes::setLook(const json& look) {
  double e = num(look, "e", 0), c = num(look, "c", 0), b = num(look, "b", 0), w = num(look, "w", 0);
  double t = num(look, "t", 0), s = num(look, "s", 0), sh = num(look, "sh", 0), ll = num(look, "ll", 0);
  if (e == 0 && c == 0 && b == 0 && w == 0 && t == 0 && s == 0 && sh == 0 && ll == 0) return;
  key7[2] = f(std::min(std::max(ll, 0.0), 100.0) / 100.0);
  double cf = 1 + c / 100;
  look0[0] = f(std::pow(2.0, e / 50) * cf);
  look0[1] = f(0.5 - 0.5 * cf + b / 250);
  look0[2] = f(std::max(1 + s / 50, 0.0));
  look0[3] = f(0.7 * std::min(std::max(sh, 0.0), 100.0) / 100.0);
  look1 = {f((1 + w / 220) * (1 + t / 520)), f(1 - t / 260), f((1 - w / 220) * (1 + t / 520)), 1};
}

void LookLanes::setKey(const json& key, double texW, double texH) {
  if (!key.is_object() || !key.contains("on") || !Dictionary::boolean(key, "on")) return;
  auto kc = LookColor::hex(Dictionary::str(key, "color", "#00b140"));
  key0 = {kc[0], kc[1], kc[2], 1};
  double sim = num(key, "sim", 0.4), smooth = num(key, "smooth", 0.08), spill = num(key, "spill", 0.1);
  double shrink = std::max(num(key, "shrink", 0), 0.0);
  key1 = {f(sim * 0.5), f(smooth), f(spill), shrink > 0 ? 1.0f : 0.0f};
  bool hasBg = key.contains("bgColor") && key["bgColor"].is_string();
  bool matchOff = key.contains("matchBg") && key["matchBg"].is_boolean() && !key["matchBg"].get<bool>();
  key2 = {f(num(key, "core", 0)), f(num(key, "clear", 0)), Dictionary::boolean(key, "view") ? 1.0f : 0.0f,
          hasBg && !matchOff ? 1.0f : 0.0f};
  json g = Dictionary::obj(key, "garb");
  garb = {f(num(g, "l", 0) / 100), f(num(g, "t", 0) / 100), f(num(g, "r", 0) / 100), f(num(g, "b", 0) / 100)};
  auto bg = LookColor::hex(hasBg ? key["bgColor"].get<std::string>() : std::string("#808080"));
  bgc = {bg[0], bg[1], bg[2], hasBg ? f(num(key, "match", 0)) : 0.0f};
  double aspect = texW / std::max(texH, 1.0);  // texels of the same size both ways
  key5 = {f(shrink / 960), f(shrink * aspect / 960), hasBg ? f(num(key, "wrap", 0)) : 0.0f,
          f(num(key, "shadow", 0))};
  key6 = {f(1.0 / 120), f(8 * aspect / 960), Dictionary::str(key, "mode") == "person" ? 1.0f : 0.0f,
          Dictionary::boolean(key, "both") ? 1.0f : 0.0f};
}

void LookLanes::setGrade(const json& raw) {
  if (!raw.is_object() || !raw.contains("grade") || !raw["grade"].is_object()) return;
  const json& g = raw["grade"];
  auto v = [&](const char* k) { return f(num(g, k, Looks::neutral(k))); };
  grade0 = {v("amount"), v("w"), v("t"), v("s")};
  grade1 = {v("c"), v("fade"), v("gamma"), v("vig")};
  grade2 = {v("sr"), v("sg"), v("sb"), v("ss")};
  grade3 = {v("hr"), v("hg"), v("hb"), v("hs")};
}
