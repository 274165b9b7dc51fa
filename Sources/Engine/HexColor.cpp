#include "Engine/HexColor.h"

#include <cctype>

namespace HexColor {
std::array<float, 4> rgba(const std::string& text, float alpha) {
  size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
  std::string s = a == std::string::npos ? "" : text.substr(a, b - a + 1);
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() == 3) s = {s[0], s[0], s[1], s[1], s[2], s[2]};
  if (s.size() < 6) return {0, 0, 0, alpha};
  int v[3];
  for (int i = 0; i < 3; ++i) {
    int n = 0;
    for (int k = 0; k < 2; ++k) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[static_cast<size_t>(i * 2 + k)])));
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (d < 0) return {0, 0, 0, alpha};
      n = n * 16 + d;
    }
    v[i] = n;
  }
  return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, alpha};
}
}  // namespace HexColor
