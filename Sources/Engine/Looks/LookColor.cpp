#include "Engine/Looks/LookColor.h"

namespace LookColor {
namespace {
int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::array<float, 4> hex(const std::string& text, float alpha) {
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  std::string s = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() == 3) s = {s[0], s[0], s[1], s[1], s[2], s[2]};
  std::array<float, 4> black{0, 0, 0, alpha};
  if (s.size() < 6) return black;
  std::array<float, 4> out{0, 0, 0, alpha};
  for (int i = 0; i < 3; ++i) {
    int hi = digit(s[2 * i]), lo = digit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return black;
    out[i] = float(hi * 16 + lo) / 255.0f;
  }
  return out;
}
}  // namespace LookColor
