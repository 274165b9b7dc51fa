// The side panel's "points" style (numbered points in a panel, the newest sliding in) and the
// "band" and "corner" styles (the text in its template's look in a band rising from the bottom,
// or beside the program shrunk into a corner box). Their text is one sprite each, painted on
// the sprite worker from values captured here and keyed by the reveal's progress steps.
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <numeric>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/GfxQuad.h"
#include "Graphics/Graphics.h"
#include "Graphics/Side/SideTemplates.h"
#include "Graphics/Side/SideText.h"
#include "Graphics/Side/SideTiming.h"
#include "Helpers/Dictionary.h"

namespace {
std::string upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

// Draws the text at (x, y), popping in: rising 10 u and growing from 94 % while q < 0.999.
void popText(GCanvas& c, const std::string& text, double x, double y, double q, double u) {
  if (q >= 0.999) {
    c.fillText(text, x, y);
    return;
  }
  double t = std::clamp(q, 0.0, 1.0), S = t * t * t * (t * (6 * t - 15) + 10), s = 0.94 + 0.06 * S;
  c.save();
  c.ctx().translate(x, y + (1 - S) * 10 * u);
  c.ctx().scale(s, s);
  c.fillText(text, 0, 0);
  c.restore();
}

std::vector<std::string> points(const json& side) {
  std::vector<std::string> out;
  static const QRegularExpression breaks("[;\n]");
  for (const QString& line : QString::fromStdString(Dictionary::str(side, "text")).split(breaks)) {
    QString p = line.trimmed();
    if (!p.isEmpty()) out.push_back(p.toStdString());
  }
  return out;
}
}  // namespace

void Graphics::drawPoints(const Frame& f) {
  double now = f.now, W = f.W, H = f.H, u = f.u;
  auto st = sideState(now);
  if (!st || st->p <= 0.0005) return;
  double s = sideWidthAt(now), pw = std::round(s * W);
  SideTiming::Clocks clocks{sideTextT0, sidePosFrom.first, sidePosFrom.second};
  double x = SideTiming::panelX(side.j, clocks, now, pw, W, st->p);
  PanelCut cut;
  cut.left = Dictionary::str(side.j, "pos") == "left";
  drawPanelBg(f, QRectF(x, 0, pw, H), u, 1, cut, false);
  auto pts = points(side.j);
  if (pts.empty()) return;
  double asked = Dictionary::num(side.j, "point", 1);
  long c = std::isfinite(asked) && asked >= 1 ? long(std::min(asked, double(pts.size()))) : 1;
  double speed = SideTiming::panelSpeed(side.j);
  double entry = side.on ? 1 - std::pow(1 - std::clamp((now - sidePointT0) / (650 / speed), 0.0, 1.0), 3) : 1;
  double w0 = st->words.empty() ? 0 : st->words.front();
  SideText::Style style = SideText::style(side.j);
  double q = (s - 1.0 / 3) * 3, size = q < 0 ? 36 : q < 1 ? 36 + 10 * q : 46;
  if (style.pt > 0) size = size * style.pt / 44;
  GFont font = GFonts::css(style.bold ? 700 : 500, size * u, style.families(SideText::kSans), style.italic);
  GFont numFont = GFonts::css(800, 24 * u, SideText::kSans), labelFont = GFonts::css(700, 23 * u, SideText::kSans);
  auto shapeInset = [&](const std::string& shape) {
    return shape == "float" ? 28 * u + 0.037 * W : shape == "slant" ? 20 * u + 0.055 * W : 0.0;
  };
  double inset = shapeInset(sideShape());
  double glide = SideTiming::sideT(side.j).glide;
  if (sideShapeFrom.second != 0 && SideTiming::ease(side.j, (now - sideShapeFrom.second) / glide) < 1)
    inset = std::max(inset, shapeInset(sideShapeFrom.first));
  double base = std::max(48 * u, 0.09 * pw);
  double insetL = cut.left ? base : std::max(base, inset), insetR = cut.left ? std::max(base, inset) : base;
  std::string label = Dictionary::str(side.j, "label");
  label = label.empty() ? SideTemplates::of(Dictionary::str(side.j, "template")).tag : upper(label);
  std::string accent = sideAccent(Dictionary::str(side.j, "template"));
  double xt = insetL + 46 * u + 22 * u, aw = pw - xt - insetR;
  std::vector<std::vector<std::string>> blocks;
  for (long i = 0; i < c; ++i) blocks.push_back(SideText::wrapWords(pts[size_t(i)], font, aw));
  double lh = GFonts::ascent(font) + GFonts::descent(font) + 8 * u, labelH = label.empty() ? 0 : 60 * u;
  double content = labelH + double(c - 1) * 34 * u;
  for (const auto& b : blocks) content += std::max(46 * u, double(b.size()) * lh);
  std::string joined;
  for (const auto& p : pts) joined += (joined.empty() ? "" : ";") + p;
  std::string key = std::to_string(c) + "|" + std::to_string(int(20 * entry)) + "|" + std::to_string(int(20 * w0)) + "|" +
                    gfxDecimal(pw) + "|" + joined + "|" + label + "|" + accent + "|" + style.key();
  std::string colour = style.color.empty() ? "#ffffff" : style.color;
  const GpuTexture* tex = sprites.sprite("sidepoints", int(pw), int(H), key, INFINITY, [=](GCanvas& cv) {
    cv.textBaseline("middle");
    cv.textAlign("left");
    double top = std::round(0.45 * H - content / 2), y = top;
    if (!label.empty()) {
      cv.font(labelFont);
      cv.letterSpacing(3 * u);
      cv.fillStyle(accent);
      cv.globalAlpha(std::clamp(w0, 0.0, 1.0));
      cv.fillText(label, insetL, top + 14 * u);
      cv.letterSpacing(0);
      cv.globalAlpha(1);
      y = top + 60 * u;
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
      bool newest = long(i) == c - 1;
      double a = newest ? (c == 1 ? w0 : entry) : 0.5, slide = newest && c >= 2 ? (1 - entry) * 40 * u : 0;
      cv.globalAlpha(std::clamp(a, 0.0, 1.0));
      double bx = insetL + 23 * u + slide, by = y + 23 * u;
      cv.fillStyle(accent);
      cv.beginPath();
      cv.arc(bx, by, 23 * u, 0, 2 * M_PI);
      cv.fill();
      cv.font(numFont);
      cv.textAlign("center");
      cv.fillStyle("#111111");
      cv.fillText(std::to_string(i + 1), bx, by + 1 * u);
      cv.textAlign("left");
      cv.font(font);
      cv.fillStyle(colour);
      for (size_t j = 0; j < blocks[i].size(); ++j) cv.fillText(blocks[i][j], xt + slide, by + double(j) * lh);
      cv.globalAlpha(1);
      y += std::max(46 * u, double(blocks[i].size()) * lh) + 34 * u;
    }
  });
  blit(f, "sidepoints", tex, x, 0, 1);
}

void Graphics::drawBlock(const Frame& f) {
  double now = f.now, W = f.W, H = f.H, u = f.u;
  auto st = sideState(now);
  if (!st || st->p <= 0.0005) return;
  double s = sideWidthAt(now);
  if (sideStyle() == "band") {
    double G = std::round(s * H), yb = H - G * st->p;
    drawPanelBg(f, QRectF(0, yb, W, G), u, 1, PanelCut{}, false);
    const GpuTexture* tex = templateText("sideband", int(W), int(G), QRectF(0.08 * W, 0, 0.84 * W, G), *st, u, 46);
    blit(f, "sideband", tex, 0, yb, 1);
    return;
  }
  // The text stands beside the picture box the push made, away from it.
  double b = ((s - 1.0 / 3) * 0.45 + 0.26) * W, margin = 56 * u;
  bool left = Dictionary::str(side.j, "pos") == "left";
  double bx = left ? margin : W - margin - b;
  double tx = left ? bx + b + 96 * u : 96 * u, tw = left ? W - (bx + b) - 192 * u : bx - 192 * u, dir = left ? -1 : 1;
  const GpuTexture* tex = templateText("sidecorner", int(W), int(H), QRectF(tx, 0.1 * H, tw, 0.62 * H), *st, u, 58);
  if (tex && st->p > 0.001) blit(f, "sidecorner", tex, (1 - st->p) * 60 * u * dir, 0, st->p);
}

const GpuTexture* Graphics::templateText(const std::string& name, int w, int h, const QRectF& rect, const SideState& st, double u,
                                         double size) {
  std::vector<std::string> words = sideWords();
  if (words.empty()) return nullptr;
  const SideTemplate& tp = SideTemplates::of(Dictionary::str(side.j, "template"));
  std::string tpId = tp.id, accent = tp.accent;
  std::string label = Dictionary::str(side.j, "label");
  std::string tag = label.empty() ? tp.tag : upper(label), sub = Dictionary::str(side.j, "sub");
  bool quote = tpId == "quote";
  SideText::Style style = SideText::style(side.j);
  double s = size * (words.size() > 60 ? 0.8 : 1);
  if (style.pt > 0) s = style.pt * s / 44;
  GFont font = GFonts::css(style.bold ? 700 : 400, s * u, style.families(SideText::kSerif), quote || style.italic);
  GFont tagFont = GFonts::css(700, 23 * u, SideText::kSans), quoteFont = GFonts::css(400, 130 * u, SideText::kSerif);
  SideText::SubLines subs;
  if (!sub.empty()) subs = SideText::fitSubLines(quote ? "\u2014 " + sub : sub, 28 * u, rect.width());
  auto lines = SideText::wrap(words, font, rect.width());
  double lh = GFonts::ascent(font) + GFonts::descent(font) + 12 * u, space = gfxTextWidth(" ", font);
  double tagH = tag.empty() ? 0 : 50 * u, quoteH = quote ? 60 * u : 0, subH = sub.empty() ? 0 : 72 * u + subs.dy;
  double top = std::round(rect.center().y() - (tagH + quoteH + double(lines.size()) * lh + subH) / 2);
  std::vector<double> q = st.words;
  q.resize(words.size(), 0);
  double first = q.front(), last = q.back();
  std::string key = std::accumulate(words.begin(), words.end(), std::string(), [](std::string a, const std::string& b) {
    return a.empty() ? b : a + " " + b;
  });
  key += "|" + tag + "|" + sub + "|" + tpId + "|" + gfxDecimal(rect.x()) + "," + gfxDecimal(rect.y()) + "," + gfxDecimal(rect.width()) +
         "," + gfxDecimal(rect.height()) + "|";
  for (double v : q) key += std::to_string(std::lround(v * 100)) + ",";
  key += "|" + style.key();
  std::string textColour = style.color;
  double x0 = rect.x();
  return sprites.sprite(name, w, h, key, INFINITY, [=](GCanvas& c) {
    c.textBaseline("middle");
    c.textAlign("left");
    double y = top;
    if (!tag.empty()) {
      c.font(tagFont);
      c.letterSpacing(3 * u);
      c.fillStyle(accent);
      c.globalAlpha(std::clamp(first, 0.0, 1.0));
      popText(c, tag, x0, top + 14 * u, first, u);
      c.letterSpacing(0);
      c.fillRect(x0, top + 34 * u, 36 * u, 2 * u);
      c.globalAlpha(1);
      y = top + 50 * u;
    }
    if (quote) {
      c.font(quoteFont);
      c.fillStyle(accent);
      c.globalAlpha(std::clamp(first, 0.0, 1.0));
      c.fillText("\u201c", x0 - 6 * u, y + 34 * u);
      c.globalAlpha(1);
      y += 60 * u;
    }
    c.font(font);
    for (size_t k = 0; k < lines.size(); ++k) {
      double cy = y + double(k) * lh + lh / 2, x = x0;
      for (int i : lines[k]) {
        double qi = std::clamp(q[size_t(i)], 0.0, 1.0);
        if (!textColour.empty() || tpId == "highlight") {
          c.fillStyle(textColour.empty() ? accent : textColour);
          c.globalAlpha(qi);
        } else {
          c.fillStyle("rgba(255,255,255," + gfxDecimal(0.96 * qi) + ")");
        }
        popText(c, words[size_t(i)], x, cy, qi, u);
        c.globalAlpha(1);
        x += gfxTextWidth(words[size_t(i)], font) + space;
      }
    }
    if (sub.empty()) return;
    y += double(lines.size()) * lh;
    c.fillStyle(accent);
    c.globalAlpha(std::clamp(last, 0.0, 1.0));
    c.fillRect(x0, y + 20 * u, 56 * u, 3 * u);
    for (size_t j = 0; j < subs.lines.size(); ++j) {
      c.font(subs.lines[j].second);
      c.globalAlpha(std::clamp(j == 0 ? last : 0.7 * last, 0.0, 1.0));
      popText(c, subs.lines[j].first, x0, y + 52 * u + double(j) * subs.dy, last, u);
    }
    c.globalAlpha(1);
  });
}
