#include "Engine/Looks/LayerLook.h"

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

void set(float (&lane)[4], double a, double b, double c, double d) {
  lane[0] = float(a), lane[1] = float(b), lane[2] = float(c), lane[3] = float(d);
}
}  // namespace

namespace LayerLook {
void setLook(LayerU& u, const json& look) {
  double e = num(look, "e", 0), c = num(look, "c", 0), b = num(look, "b", 0), w = num(look, "w", 0);
  double t = num(look, "t", 0), s = num(look, "s", 0), sh = num(look, "sh", 0), ll = num(look, "ll", 0);
  if (e == 0 && c == 0 && b == 0 && w == 0 && t == 0 && s == 0 && sh == 0 && ll == 0) return;
  u.key7[2] = float(std::min(std::max(ll, 0.0), 100.0) / 100.0);
  double cf = 1 + c / 100;  // contrast about mid grey, then brightness
  set(u.look0, std::pow(2.0, e / 50) * cf, 0.5 - 0.5 * cf + b / 250, std::max(1 + s / 50, 0.0),
      0.7 * std::min(std::max(sh, 0.0), 100.0) / 100.0);
  set(u.look1, (1 + w / 220) * (1 + t / 520), 1 - t / 260, (1 - w / 220) * (1 + t / 520), 1);
}

void setKey(LayerU& u, const json& key, double texW, double texH) {
  if (!key.is_object() || !Dictionary::boolean(key, "on")) return;
  auto kc = LookColor::hex(Dictionary::str(key, "color", "#00b140"));
  set(u.key0, kc[0], kc[1], kc[2], 1);
  double shrink = std::max(num(key, "shrink", 0), 0.0);
  set(u.key1, num(key, "sim", 0.4) * 0.5, num(key, "smooth", 0.08), num(key, "spill", 0.1), shrink > 0 ? 1 : 0);
  bool hasBg = key.contains("bgColor") && key["bgColor"].is_string();
  bool matchOff = key.contains("matchBg") && key["matchBg"].is_boolean() && !key["matchBg"].get<bool>();
  set(u.key2, num(key, "core", 0), num(key, "clear", 0), Dictionary::boolean(key, "view") ? 1 : 0,
      hasBg && !matchOff ? 1 : 0);
  json g = Dictionary::obj(key, "garb");
  set(u.garb, num(g, "l", 0) / 100, num(g, "t", 0) / 100, num(g, "r", 0) / 100, num(g, "b", 0) / 100);
  auto bg = LookColor::hex(hasBg ? key["bgColor"].get<std::string>() : std::string("#808080"));
  set(u.bgc, bg[0], bg[1], bg[2], hasBg ? num(key, "match", 0) : 0);
  double aspect = std::isfinite(texW / texH) && texH > 0 ? texW / texH : 1.0;  // same texel count both ways
  set(u.key5, shrink / 960, shrink * aspect / 960, hasBg ? num(key, "wrap", 0) : 0, num(key, "shadow", 0));
  set(u.key6, 1.0 / 120, 8 * aspect / 960, Dictionary::str(key, "mode") == "person" ? 1 : 0,
      Dictionary::boolean(key, "both") ? 1 : 0);
}

void setGrade(LayerU& u, const json& raw) {
  if (!raw.is_object() || !raw.contains("grade") || !raw["grade"].is_object()) return;
  const json& g = raw["grade"];
  auto v = [&](const char* k) { return num(g, k, Looks::neutral(k)); };
  set(u.grade0, v("amount"), v("w"), v("t"), v("s"));
  set(u.grade1, v("c"), v("fade"), v("gamma"), v("vig"));
  set(u.grade2, v("sr"), v("sg"), v("sb"), v("ss"));
  set(u.grade3, v("hr"), v("hg"), v("hb"), v("hs"));
}
}  // namespace LayerLook
