#include "Graphics/Side/SideText.h"

#include <QString>
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Text.h"

namespace SideText {
std::string Style::key() const {
  long size = std::isfinite(pt) ? long(pt) : 0;
  return fam + "|" + std::to_string(size) + "|" + (bold ? "true" : "false") + "|" + (italic ? "true" : "false") + "|" + color;
}

Style style(const json& side) {
  Style s;
  std::string name = Dictionary::str(side, "textFont");
  if (GFonts::known(name)) s.fam = "\"" + name + "\"";
  double pt = Dictionary::num(side, "textSize", 0);
  s.pt = std::isfinite(pt) && pt > 0 && pt <= 400 ? pt : 0;
  s.bold = Dictionary::boolean(side, "textBold");
  s.italic = Dictionary::boolean(side, "textItalic");
  s.color = Dictionary::str(side, "textColor");
  return s;
}

Lines wrap(const std::vector<std::string>& words, const GFont& font, double maxW) {
  Lines lines(1);
  double space = gfxTextWidth(" ", font), x = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    double w = gfxTextWidth(words[i], font);
    if (!lines.back().empty() && space + x + w > maxW) {
      lines.emplace_back();
      x = 0;
    }
    x += w + (lines.back().empty() ? 0 : space);
    lines.back().push_back(int(i));
  }
  return lines;
}

namespace {
bool endsSentence(const std::vector<int>& line, const std::vector<std::string>& words) {
  if (line.empty() || size_t(line.back()) >= words.size()) return false;
  const std::string& w = words[size_t(line.back())];
  return !w.empty() && std::string(".;:?!").find(w.back()) != std::string::npos;
}
}  // namespace

std::vector<Lines> paginate(const Lines& lines, const std::vector<std::string>& words, int perPage) {
  size_t P = size_t(std::max(1, perPage)), least = size_t(std::ceil(0.6 * double(P)));
  std::vector<Lines> pages;
  for (size_t first = 0; first < lines.size();) {
    size_t e = std::min(first + P, lines.size());
    if (e < lines.size())
      for (size_t i = e; i-- > first + least;)
        if (endsSentence(lines[i], words)) {
          e = i + 1;
          break;
        }
    pages.emplace_back(lines.begin() + long(first), lines.begin() + long(e));
    first = e;
  }
  return pages;
}

std::vector<std::string> wrapWords(const std::string& text, const GFont& font, double maxW) {
  std::vector<std::string> out;
  std::string line;
  for (const QString& piece : QString::fromStdString(text).split(' ', Qt::SkipEmptyParts)) {
    std::string word = piece.toStdString();
    if (line.empty()) {
      line = word;
    } else if (gfxTextWidth(line + " " + word, font) <= maxW) {
      line += " " + word;
    } else {
      out.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

namespace {
GFont subFont(double size) { return GFonts::css(600, size, kSans); }
constexpr const char* kDot = " \u00b7 ";
}  // namespace

std::pair<std::string, GFont> shrink(const std::string& text, double size, double maxW) {
  double s = size, least = std::max(0.6 * size, 11.0);
  GFont f = subFont(s);
  while (gfxTextWidth(text, f) > maxW && s > least) f = subFont(--s);
  std::string t = text;
  while (gfxTextWidth(t, f) > maxW && Text::length(t) > 4) {
    t = Text::cut(t, Text::length(t) - 2);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    t += "\u2026";
  }
  return {t, f};
}

SubLines fitSubLines(const std::string& text, double size, double maxW) {
  GFont f = subFont(size);
  if (text.empty() || maxW <= 20 || gfxTextWidth(text, f) <= maxW) return {{{text, f}}, 0};
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    size_t next = text.find(kDot, at);
    parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + std::string(kDot).size();
  }
  std::string first = parts[0];
  size_t used = 1;
  while (used < parts.size() && gfxTextWidth(first + kDot + parts[used], f) <= maxW) first += kDot + parts[used++];
  SubLines out{{shrink(first, size, maxW)}, 0};
  if (used == parts.size()) return out;
  std::string rest = parts[used];
  for (size_t i = used + 1; i < parts.size(); ++i) rest += kDot + parts[i];
  double s2 = std::max(0.62 * size, 11.0);
  out.lines.push_back(shrink(rest, s2, maxW));
  out.dy = 0.9 * s2 + 0.62 * size + 6;
  return out;
}
}  // namespace SideText
