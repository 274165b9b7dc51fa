#include "Helpers/Num.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Num {

namespace {
bool ieq(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Checks the grammar before strtod so that strtod's leniency (leading spaces, trailing junk)
// never lets a malformed text through.
bool wellFormed(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::string_view body = s.substr(i);
  if (ieq(body, "inf") || ieq(body, "infinity") || ieq(body, "nan")) return true;
  auto digits = [&](bool hex) {
    size_t start = i;
    while (i < s.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s[i])) : std::isdigit(static_cast<unsigned char>(s[i])))) ++i;
    return i - start;
  };
  bool hex = body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
  if (hex) i += 2;
  size_t mant = digits(hex);
  if (i < s.size() && s[i] == '.') {
    ++i;
    mant += digits(hex);
  }
  if (mant == 0) return false;
  if (i < s.size() && (hex ? (s[i] == 'p' || s[i] == 'P') : (s[i] == 'e' || s[i] == 'E'))) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits(false) == 0) return false;
  } else if (hex && s.find('.') != std::string_view::npos) {
    // A hexadecimal fraction without an exponent is still accepted by strtod; allow it.
  }
  return i == s.size();
}
}  // namespace

std::optional<double> parse(std::string_view text) {
  if (text.empty() || !wellFormed(text)) return std::nullopt;
  std::string s(text);
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  if (errno == ERANGE) return std::nullopt;
  return v;
}

std::optional<double> within(double v, double lo, double hi) {
  if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<double> parseWithin(std::string_view text, double lo, double hi) {
  auto v = parse(text);
  return v ? within(*v, lo, hi) : std::nullopt;
}

std::optional<int64_t> parseCount(std::string_view text, int64_t lo, int64_t hi) {
  auto v = parseWithin(text, static_cast<double>(lo), static_cast<double>(hi));
  if (!v || std::floor(*v) != *v) return std::nullopt;
  return static_cast<int64_t>(*v);
}

double clamp(double v, double lo, double hi, double fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

std::optional<int64_t> toInt(double v) {
  if (!std::isfinite(v) || v < -9.2e18 || v > 9.2e18) return std::nullopt;
  return static_cast<int64_t>(v);
}

}  // namespace Num
