#include "Model/Layouts/SceneBackgrounds.h"

#include <charconv>

const nlohmann::json& frameBg() {
  static const nlohmann::json bg = {{"from", "#1b2236"}, {"to", "#0a0d16"}};
  return bg;
}

const std::vector<SceneBg>& sceneBgs() {
  static const std::vector<SceneBg> list = [] {
    auto grad = [](const char* from, const char* to) { return nlohmann::json{{"from", from}, {"to", to}}; };
    return std::vector<SceneBg>{
        {"none", "Black", std::nullopt},
        {"midnight", "Midnight", frameBg()},
        {"blue", "Studio blue", grad("#16386a", "#061226")},
        {"warm", "Warm", grad("#3a2216", "#0d0705")},
        {"plum", "Plum", grad("#2f1846", "#0b0612")},
        {"forest", "Forest", grad("#12352a", "#04100c")},
        {"light", "Light", grad("#eef1f6", "#cdd3df")},
    };
  }();
  return list;
}

namespace {
// Horizontal white space only: a line break is not trimmed.
bool horizontalSpace(char c) { return c == ' ' || c == '\t'; }
bool hexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
}  // namespace

std::array<float, 4> hexColor(std::string_view text, float alpha) {
  const std::array<float, 4> black{0, 0, 0, alpha};
  while (!text.empty() && horizontalSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && horizontalSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  std::string s(text);
  if (s.size() == 3) s = {s[0], s[0], s[1], s[1], s[2], s[2]};
  if (s.size() < 6) return black;
  for (int i = 0; i < 6; ++i)
    if (!hexDigit(s[i])) return black;
  unsigned v = 0;
  std::from_chars(s.data(), s.data() + 6, v, 16);
  return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f, alpha};
}
