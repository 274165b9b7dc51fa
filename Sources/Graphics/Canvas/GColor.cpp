#include "Graphics/Canvas/GColor.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {
std::mutex memoLock;
std::unordered_map<std::string, GColor>& memo() {
  static std::unordered_map<std::string, GColor> m;
  return m;
}

std::string trimmedLower(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = text.find_last_not_of(" \t");
  std::string s = text.substr(b, e - b + 1);
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

GColor hex(std::string h) {
  const GColor black{0, 0, 0, 1};
  if (h.size() == 3 || h.size() == 4) {
    std::string d;
    for (char c : h) d += std::string(2, c);
    h = d;
  }
  std::string digits = h.substr(0, 8);
  if (digits.empty()) return black;
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
  if (ec != std::errc() || end != digits.data() + digits.size()) return black;
  if (h.size() >= 8)
    return {double((v >> 24) & 255) / 255, double((v >> 16) & 255) / 255, double((v >> 8) & 255) / 255, double(v & 255) / 255};
  if (h.size() >= 6) return {double((v >> 16) & 255) / 255, double((v >> 8) & 255) / 255, double(v & 255) / 255, 1};
  return black;
}

// Reads a piece as a decimal number ("88", ".88", "-1e2"); percent signs are dropped.
// Pieces that read as nan or inf are skipped like unreadable ones: they would poison the
// colour and everything mixed from it.
bool number(std::string piece, double& out) {
  std::string p;
  for (char c : piece)
    if (c != '%' && c != ' ' && c != '\t') p += c;
  if (p.empty()) return false;
  if (p[0] == '+') p.erase(0, 1);
  double v = 0;
  auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
  if (ec != std::errc() || end != p.data() + p.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

GColor rgb(const std::string& s) {
  std::string inner;
  if (size_t open = s.find('('); open != std::string::npos) {
    size_t close = s.find(')', open + 1);
    inner = s.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  }
  std::vector<double> n;
  std::string piece;
  auto flush = [&] {
    double v;
    if (!piece.empty() && number(piece, v)) n.push_back(v);
    piece.clear();
  };
  for (char c : inner) {
    if (c == ',' || c == ' ' || c == '/') flush();
    else piece += c;
  }
  flush();
  if (n.size() < 3) return {0, 0, 0, 1};
  return {n[0] / 255, n[1] / 255, n[2] / 255, n.size() > 3 ? n[3] : 1};
}

GColor parse(const std::string& text) {
  std::string s = trimmedLower(text);
  if (!s.empty() && s[0] == '#') return hex(s.substr(1));
  if (s.rfind("rgb", 0) == 0) return rgb(s);
  if (s.empty() || s == "transparent") return {0, 0, 0, 0};
  if (s == "white") return {1, 1, 1, 1};
  if (s == "red") return {1, 0, 0, 1};
  return {0, 0, 0, 1};
}

}  // namespace

GColor gfxColor(const std::string& text) {
  {
    std::lock_guard lock(memoLock);
    if (auto it = memo().find(text); it != memo().end()) return it->second;
  }
  GColor c = parse(text);
  std::lock_guard lock(memoLock);
  if (memo().size() >= GColorMemo::kMax) memo().clear();
  memo().emplace(text, c);
  return c;
}

std::string gfxMix(const std::string& text, double alpha) {
  GColor c = gfxColor(text.empty() ? "#000000" : text);
  auto byte = [](double v) { return std::to_string(std::llround(v * 255)); };
  return "rgba(" + byte(c.r) + "," + byte(c.g) + "," + byte(c.b) + "," + gfxDecimal(std::isfinite(alpha) ? alpha : 1.0) + ")";
}

std::string gfxDecimal(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, end);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

size_t GColorMemo::size() {
  std::lock_guard lock(memoLock);
  return memo().size();
}
