#pragma once
// Colours as the designs, settings and saved shows write them ("#2f6bff", "#fff",
// "rgba(255,255,255,.88)"), parsed at paint time. Parsing never fails: an unreadable text is
// opaque black.
#include <string>

struct GColor {
  double r = 0, g = 0, b = 0, a = 1;
  bool operator==(const GColor&) const = default;
};

// The colour of a colour text, memoised under the text exactly as given (any thread).
GColor gfxColor(const std::string& text);
// The colour re-written with another alpha: "rgba(R,G,B,A)" ("#000000" for an empty text).
std::string gfxMix(const std::string& text, double alpha);

// Shortest decimal text that reads back to the same number, always with a point ("1.0").
std::string gfxDecimal(double v);

namespace GColorMemo {
// Entries held now, and the most the memo keeps before it starts over.
size_t size();
constexpr size_t kMax = 2001;
}  // namespace GColorMemo
