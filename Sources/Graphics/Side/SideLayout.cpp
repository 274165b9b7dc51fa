// The "side" style's text layout: sizes from the panel's target width, lines broken into the
// column, shrunk or split into pages when they do not fit, kept until something that changes
// them changes; and the word pictures the painter draws one quad each.
#include <QString>
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Graphics.h"
#include "Graphics/Side/SideTemplates.h"
#include "Graphics/Side/SideText.h"
#include "Graphics/Side/SideTiming.h"
#include "Helpers/Dictionary.h"

namespace {
std::string whole(double v) { return std::to_string(std::isfinite(v) ? long(v) : 0); }

std::string joined(const std::vector<std::string>& words) {
  std::string s;
  for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}
}  // namespace

std::optional<Graphics::WordTex> Graphics::wordTex(const std::string& text, const GFont& font, const std::string& colour,
                                                   double letterSpacing) {
  if (text.empty()) return std::nullopt;
  std::string name = "word|" + font.key + "|" + colour + "|" + whole(10 * letterSpacing) + "|" + text;
  double a = GFonts::ascent(font), d = GFonts::descent(font);
  double padL = std::ceil(0.25 * a), padR = std::ceil(0.4 * a);
  double chars = double(QString::fromStdString(text).size());
  double w = std::ceil(gfxTextWidth(text, font) + chars * letterSpacing + padL + padR), h = std::ceil(a + d) + 8;
  if (!(w > 0) || !(h > 0)) return std::nullopt;
  const GpuTexture* tex = sprites.sprite(name, w, h, "w", INFINITY, [=](GCanvas& c) {
    c.textBaseline("middle");
    c.textAlign("left");
    c.font(font);
    c.letterSpacing(letterSpacing);
    c.fillStyle(colour);
    c.fillText(text, padL, h / 2);
  });
  if (!tex) return std::nullopt;
  return WordTex{tex, name, w, h, padL};
}

Graphics::SideLayout Graphics::sideLayout(double W, double H, double now) {
  double k = H / 1080, g = std::max(0.0, (sideWidth.to - 1.0 / 3) * 1.5);
  auto words = SideTiming::allWords(side.j);
  const SideTemplate& tp = SideTemplates::of(Dictionary::str(side.j, "template"));
  std::string tpId = tp.id;
  SideText::Style style = SideText::style(side.j);
  std::string label = Dictionary::str(side.j, "label");
  SideLayout L{};
  L.k = k;
  L.tag = label.empty() ? tp.tag : QString::fromStdString(label).toUpper().toStdString();
  L.sub = Dictionary::str(side.j, "sub");
  L.tagFont = GFonts::css(700, (6 * g + 23) * k, SideText::kSans);
  L.quoteFont = GFonts::css(400, (60 * g + 150) * k, SideText::kSerif);
  // Column and block sizes, for the panel's target width.
  double pwT = std::round(W * sideWidth.to);
  double T = style.pt > 0 ? style.pt * (26 * g + 44) / 44 : 26 * g + 44;
  double m = tpId == "highlight" && words.size() < 13 ? 1.5 : 1;
  double basePad = std::max(48 * k, 0.1 * pwT);
  std::string shape = sideShape();
  double a = shape == "float" ? 28 * k + 0.037 * W : shape == "slant" ? 20 * k + 0.055 * W : 0;
  bool left = Dictionary::str(side.j, "pos") == "left";
  L.insetL = left ? basePad : std::max(basePad, a);
  L.insetR = left ? std::max(basePad, a) : basePad;
  L.maxW = pwT - L.insetL - L.insetR;
  L.tagH = L.tag.empty() ? 0 : 50 * k;
  L.quoteH = tpId == "quote" ? 70 * k : 0;
  L.subSize = (12 * g + 26) * k;
  L.subH = L.sub.empty() ? 0 : SideText::fitSubLines(tpId == "quote" ? "\u2014 " + L.sub : L.sub, L.subSize, L.maxW).dy + 76 * k;
  bool shrinkMode = Dictionary::str(side.j, "long") == "shrink";
  double minSize = Dictionary::num(side.j, "minSize", 24);
  if (!(minSize >= 20 && minSize <= 60)) minSize = 24;
  std::string key = joined(words) + "|" + whole(T) + "|" + whole(pwT) + "|" + whole(L.insetL) + "|" + whole(L.maxW) + "|" +
                    whole(H) + "|" + tpId + "|" + style.key() + "|" + whole(L.quoteH + L.tagH + L.subH) + "|" +
                    (shrinkMode ? "shrink" : "pages") + "|" + whole(minSize);
  if (!sideFit || sideFit->key != key) {
    if (side.on && sideFit && sideFit->words == words) {
      sideFitPrev = std::make_pair(*sideFit, now);
      sideTextT0 = now + 0.3 * SideTiming::sideT(side.j).glide;
    }
    double A = H - 144 * k - L.tagH - L.quoteH - L.subH - 40 * k;
    int weight = style.bold ? 700 : tpId == "highlight" ? 600 : 400;
    bool italic = tpId == "quote" || style.italic;
    auto fontAt = [&](double size) { return GFonts::css(weight, size * k, style.families(SideText::kSerif), italic); };
    double S = T * m;
    GFont font = fontAt(S);
    auto lines = SideText::wrap(words, font, L.maxW);
    auto lineH = [&] { return GFonts::ascent(font) + GFonts::descent(font) + 14 * k; };
    double lh = lineH();
    auto shrinkWhile = [&](auto tooBig) {
      while (tooBig() && S - 2 >= minSize) {
        S -= 2;
        font = fontAt(S);
        lines = SideText::wrap(words, font, L.maxW);
        lh = lineH();
      }
    };
    std::vector<SideText::Lines> pages;
    if (shrinkMode) {
      shrinkWhile([&] { return A < double(lines.size()) * lh; });
      pages = {lines};
    } else {
      shrinkWhile([&] { return std::floor(A / lh) < 2; });
      pages = A >= double(lines.size()) * lh ? std::vector<SideText::Lines>{lines}
                                              : SideText::paginate(lines, words, int(std::max(1.0, std::floor(A / lh))));
    }
    sideFit = SideFitL{key, font, lh, L.insetL, words, pages, pages.front()};
    if (sidePage() >= long(pages.size())) setGfx("side", {{"page", 0}});
  }
  size_t page = size_t(std::min(long(sideFit->pages.size()) - 1, sidePage()));
  sideFit->lines = sideFit->pages[page];
  return L;
}
