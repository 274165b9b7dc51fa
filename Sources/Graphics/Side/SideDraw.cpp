// The side panel over the program: dispatch by style, and the default "side" style, a panel
// beside the picture with a small coloured tag, an optional quote mark, the text revealed word
// by word from word pictures and a sub line under a short rule. A word whose picture is still
// painting is left out for that frame.
#include <QString>
#include <cmath>

#include "Engine/HexColor.h"
#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/GfxQuad.h"
#include "Graphics/Graphics.h"
#include "Graphics/Side/SideTemplates.h"
#include "Graphics/Side/SideText.h"
#include "Graphics/Side/SideTiming.h"
#include "Helpers/Dictionary.h"

namespace {
double smootherstep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * x * (x * (6 * x - 15) + 10);
}

// The panel's own drawing: word pictures and solid rules at panel-relative x.
struct Pen {
  Graphics& g;
  const Graphics::Frame& f;
  double px, k;
  void quad(const GpuTexture& tex, const std::string& name, const QRectF& dst, double alpha, const float tint[4]) const {
    if (auto surf = g.sprites.surface(name)) surf->markRead(f.cb);
    SpriteU u = GfxQuad::quad(dst, f.W, f.H, alpha);
    std::copy(tint, tint + 4, u.tint);
    f.gpu.drawSprite(f.pass, tex, u, QRectF(0, 0, f.W, f.H), QSize(int(f.W), int(f.H)));
  }
  // A word picture with its text from x, centred on y, rising 10 k and growing into place.
  void put(const std::optional<Graphics::WordTex>& t, bool settle, double x, double y, double p, double alphaScale) const {
    if (!t || p <= 0.001 || p * alphaScale <= 0.001) return;
    double e = settle ? smootherstep(std::min(p, 1.0)) : 1, r = 0.94 + 0.06 * e;
    static const float white[4] = {1, 1, 1, 1};
    quad(*t->tex, t->name, QRectF(px + x - r * t->padL, y + 10 * k * (1 - e) - 0.5 * r * t->h, r * t->w, r * t->h), p * alphaScale,
         white);
  }
  void rule(double x, double y, double w, double h, double alpha, const std::string& colour) const {
    if (alpha <= 0.001) return;
    auto c = HexColor::rgba(colour, 1);
    quad(*f.gpu.white, "", QRectF(px + x, y, w, h), alpha, c.data());
  }
};
}  // namespace

void Graphics::drawSide(const Frame& f) {
  std::string style = sideStyle();
  if (style == "reveal") drawReveal(f);
  else if (style == "points") drawPoints(f);
  else if (style == "band" || style == "corner") drawBlock(f);
  else drawSideStyle(f);
}

void Graphics::drawSideStyle(const Frame& f) {
  double t = f.now, W = f.W, H = f.H, k = H / 1080;
  auto st = sideState(t);
  if (!st || st->p <= 0.0005) return;
  auto tm = SideTiming::sideT(side.j);
  double pw = std::round(W * sideWidthAt(t));
  bool left = Dictionary::str(side.j, "pos") == "left";
  SideTiming::Clocks clocks{sideTextT0, sidePosFrom.first, sidePosFrom.second};
  double px = SideTiming::panelX(side.j, clocks, t, pw, W, st->p);
  // The cut: a leaning inner edge, or the program floating as a rounded card.
  PanelCut cut;
  cut.left = left;
  double pg = W - pw;
  if (pg > 100) {
    double fr = sideShapeFrom.second == 0 ? 1 : SideTiming::ease(side.j, (ms() - sideShapeFrom.second) / tm.glide);
    std::string shape = sideShape(), from = sideShapeFrom.first;
    auto amount = [&](const char* s) { return st->p * (shape == s ? fr : from == s ? 1 - fr : 0); };
    double sa = amount("slant"), fa = amount("float");
    if (sa > 0.001) cut.lean = 0.055 * W * sa;
    if (fa > 0.001) {
      double l = left ? -0.037 * W : 0.044 * W;
      cut.hole = QRectF(left ? pw + fa * l : (2 - fa) * l - pg, 0.15 * H, pg - 0.007 * W, 0.73 * H);
      cut.holeR = 40 * k;
      cut.lean = 0;
    }
  }
  drawPanelBg(f, QRectF(px, 0, pw, H), k, 1, cut, true);
  if (SideTiming::allWords(side.j).empty()) return;
  const SideTemplate& tp = SideTemplates::of(Dictionary::str(side.j, "template"));
  std::string tpId = tp.id;
  SideLayout L = sideLayout(W, H, t);
  const SideFitL& fit = *sideFit;
  std::string sub = L.sub;
  if (!sub.empty() && fit.pages.size() > 1) {
    size_t page = size_t(std::min(long(fit.pages.size()) - 1, sidePage()));
    sub += "  \u00b7  page " + std::to_string(page + 1) + " of " + std::to_string(fit.pages.size());
  }
  SideText::Style style = SideText::style(side.j);
  std::string colour = !style.color.empty() ? style.color : tpId == "highlight" ? tp.accent : "#ffffff";
  double alphaScale = style.color.empty() && tpId != "highlight" ? 0.96 : 1;
  Pen pen{*this, f, px, k};
  auto subText = [&](const std::string& s) { return tpId == "quote" ? "\u2014 " + s : s; };
  auto drawSub = [&](const std::string& text, double y1, double pad, double v, bool settle) {
    auto lines = SideText::fitSubLines(subText(text), L.subSize, L.maxW);
    pen.rule(pad, y1 + 22 * k, 56 * k, 3 * k, v, tp.accent);
    for (size_t j = 0; j < lines.lines.size(); ++j)
      pen.put(wordTex(lines.lines[j].first, lines.lines[j].second, "#ffffff", 0), settle, pad, y1 + 56 * k + double(j) * lines.dy,
              j == 0 ? v : 0.7 * v, 1);
  };
  // The previous layout fading out at its own geometry.
  if (sideFitPrev) {
    double q = smootherstep((t - sideFitPrev->second) / tm.glide / 0.45);
    if (q >= 1) {
      sideFitPrev.reset();
    } else {
      const SideFitL& old = sideFitPrev->first;
      double no = double(old.lines.size()), lho = old.lh;
      double subPrev = 0;
      if (!L.sub.empty())
        subPrev = SideText::fitSubLines(subText(old.pages.size() > 1 ? L.sub + "  \u00b7  page ?" : L.sub), L.subSize, L.maxW).dy +
                  76 * k;
      double yo = std::round(H / 2 - (no * lho + L.quoteH + L.tagH + subPrev) / 2) + L.tagH + L.quoteH;
      double space = gfxTextWidth(" ", old.font);
      for (size_t i = 0; i < old.lines.size(); ++i) {
        double x = old.pad;
        for (int w : old.lines[i]) {
          const std::string& word = old.words[size_t(w)];
          pen.put(wordTex(word, old.font, colour, 0), false, x, yo + double(i) * lho + lho / 2, 1 - q, alphaScale);
          x += gfxTextWidth(word, old.font) + space;
        }
      }
      if (!L.sub.empty()) drawSub(L.sub, yo + no * lho, old.pad, 1 - q, false);
    }
  }
  // The block: tag, quote mark, text and sub line centred as one.
  double n = double(fit.lines.size());
  double y = std::round(H / 2 - (n * fit.lh + L.quoteH + L.tagH + L.subH) / 2);
  double vFirst = st->words.empty() ? 0 : st->words.front(), vLast = st->words.empty() ? 0 : st->words.back();
  if (!L.tag.empty()) {
    if (auto tag = wordTex(L.tag, L.tagFont, tp.accent, 3 * k); tag && vFirst > 0.001) {
      double e = smootherstep(std::min(vFirst, 1.0)), r = 0.94 + 0.06 * e;
      static const float white[4] = {1, 1, 1, 1};
      pen.quad(*tag->tex, tag->name,
               QRectF(px + L.insetL - r * tag->padL, y + 14 * k + 10 * k * (1 - e) - 0.5 * r * tag->h, r * tag->w, r * tag->h),
               vFirst, white);
    }
    pen.rule(L.insetL, y + 34 * k, 36 * k, 2 * k, vFirst, tp.accent);
    y += L.tagH;
  }
  if (tpId == "quote") {
    pen.put(wordTex("\u201c", L.quoteFont, tp.accent, 0), true, L.insetL - 6 * k, y + 40 * k, vFirst, 1);
    y += L.quoteH;
  }
  double space = gfxTextWidth(" ", fit.font);
  int start = fit.pageStart();
  for (size_t i = 0; i < fit.lines.size(); ++i) {
    double cy = y + double(i) * fit.lh + fit.lh / 2, x = L.insetL;
    for (int w : fit.lines[i]) {
      const std::string& word = fit.words[size_t(w)];
      long at = long(w) - start;
      double v = at >= 0 && size_t(at) < st->words.size() ? st->words[size_t(at)] : 0;
      pen.put(wordTex(word, fit.font, colour, 0), true, x, cy, v, alphaScale);
      x += gfxTextWidth(word, fit.font) + space;
    }
  }
  if (!sub.empty()) drawSub(sub, y + n * fit.lh, L.insetL, vLast, true);
}
