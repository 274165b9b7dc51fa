#pragma once
// Setting the side panel's words: the text style the panel keys, greedy line breaking, pages
// that prefer to end at a sentence, and the one or two sub lines under the text. Pure and
// thread-safe (widths come from the memoised width table).
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Graphics/Canvas/GFont.h"

using json = nlohmann::json;

namespace SideText {
inline const char* kSans = "system-ui, \"SF Pro Display\", \"Helvetica Neue\", Arial, sans-serif";
inline const char* kSerif = "\"Iowan Old Style\", Georgia, \"Times New Roman\", serif";

struct Style {
  std::string fam;  // a quoted installed family, or empty
  double pt = 0;    // 0: the drawing chooses
  bool bold = false, italic = false;
  std::string color;
  std::string key() const;
  // `list` with the family in front when there is one.
  std::string families(const char* list) const { return fam.empty() ? list : fam + ", " + list; }
};
Style style(const json& side);

using Lines = std::vector<std::vector<int>>;
// Word indices a line; a word wider than maxW stands alone on its line.
Lines wrap(const std::vector<std::string>& words, const GFont& font, double maxW);
// Lines in pages of at most `perPage`; a page ends early only at a line ending a sentence at
// least ceil(0.6 perPage) lines after its first, the latest such line.
std::vector<Lines> paginate(const Lines& lines, const std::vector<std::string>& words, int perPage);
// Greedy breaking of a text split at spaces (empty pieces dropped) into line texts.
std::vector<std::string> wrapWords(const std::string& text, const GFont& font, double maxW);

struct SubLines {
  std::vector<std::pair<std::string, GFont>> lines;
  double dy = 0;  // between the centres of two lines
};
// One line when it fits (or cannot be helped), else two split at " · ", each shrunk to fit.
SubLines fitSubLines(const std::string& text, double size, double maxW);
// A sub line at `size`, smaller (down to max(0.6 size, 11)) and then cut with "…" to fit.
std::pair<std::string, GFont> shrink(const std::string& text, double size, double maxW);
}  // namespace SideText
