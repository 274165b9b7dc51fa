// What the audience sees of the live side: captions, the viewer badge, a viewer's comment card
// and the replay plate. Each is one sprite, repainted only when its text or the frame height
// changes; fades change the draw opacity alone.
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/GfxQuad.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Text.h"
#include "Model/AppSettings.h"

namespace {
constexpr double kCaptionHoldMs = 6000, kCaptionFadeMs = 600, kCommentMs = 300;
constexpr const char* kCaptionFamily = "system-ui, -apple-system, \"Helvetica Neue\", Arial, sans-serif";
constexpr const char* kBadgeFamily = "system-ui, \"Helvetica Neue\", Arial, sans-serif";
constexpr const char* kCommentFamily = "\"Helvetica Neue\", sans-serif";

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

std::vector<std::string> words(const std::string& text) {
  static const QRegularExpression space("\\s+");
  std::vector<std::string> out;
  for (const QString& w : QString::fromStdString(text).split(space, Qt::SkipEmptyParts)) out.push_back(w.toStdString());
  return out;
}

// Half away from zero, as the card's column is placed.
double rounded(double v) { return std::round(v); }
}  // namespace

void Graphics::blit(const Frame& f, const std::string& name, const GpuTexture* tex, double x, double y, double alpha) {
  if (!tex || !(alpha > 0.001)) return;
  if (auto surf = sprites.surface(name)) surf->markRead(f.cb);
  QRectF dst(x, y, tex->width(), tex->height());
  f.gpu.drawSprite(f.pass, *tex, GfxQuad::quad(dst, f.W, f.H, alpha), QRectF(0, 0, f.W, f.H), QSize(int(f.W), int(f.H)));
}

json Graphics::captionStyle() {
  json style = {{"model", "small.en"}, {"language", "en"}, {"show", true}, {"size", 46}, {"pos", "bottom"}};
  return gfxMerged(style, AppSettings::shared().ui("captions"));
}

double Graphics::captionSize(const json& style) {
  double v = Dictionary::num(style, "size", 46);
  return std::isfinite(v) && v >= 12 && v <= 200 ? v : 46;
}

void Graphics::drawCaptions(const Frame& f) {
  if (!cap.style || !Dictionary::boolean(*cap.style, "show") || cap.lines.empty()) return;
  double age = f.now - cap.lines.back().second;
  double a = age < kCaptionHoldMs ? 1 : 1 - (age - kCaptionHoldMs) / kCaptionFadeMs;
  if (!(a > 0)) return;
  double s = f.u, fs = captionSize(*cap.style) * s;
  GFont font = GFonts::css(600, fs, kCaptionFamily);
  std::string text = cap.lines.size() > 1 ? cap.lines[cap.lines.size() - 2].first + " " + cap.lines.back().first : cap.lines.back().first;
  std::vector<std::string> lines;
  std::string current;
  for (const auto& w : words(text)) {
    if (current.empty()) current = w;
    else if (gfxTextWidth(current + " " + w, font) > 0.8 * f.W) lines.push_back(std::exchange(current, w));
    else current += " " + w;
  }
  if (!current.empty()) lines.push_back(current);
  if (lines.empty()) return;
  if (lines.size() > 2) lines.erase(lines.begin(), lines.end() - 2);
  double lh = 1.3 * fs, maxW = 0;
  for (const auto& l : lines) maxW = std::max(maxW, gfxTextWidth(l, font));
  double bw = maxW + 1.2 * fs, bh = double(lines.size()) * lh + 0.5 * fs;
  double x = (f.W - bw) / 2, y = Dictionary::str(*cap.style, "pos") == "top" ? 60 * s : f.H - bh - 70 * s;
  const GpuTexture* tex = sprites.sprite("captions", std::ceil(bw) + 1, std::ceil(bh) + 1, joined(lines) + "|" + gfxDecimal(fs), INFINITY,
                                         [lines, font, bw, bh, fs, lh, s](GCanvas& c) {
                                           c.fillStyle("rgba(0,0,0,.72)");
                                           c.beginPath();
                                           c.roundRect(0, 0, bw, bh, 12 * s);
                                           c.fill();
                                           c.fillStyle("#fff");
                                           c.font(font);
                                           c.textAlign("center");
                                           c.textBaseline("alphabetic");
                                           for (size_t i = 0; i < lines.size(); ++i) c.fillText(lines[i], bw / 2, 1.25 * fs + double(i) * lh);
                                         });
  blit(f, "captions", tex, x, y, a);
}

std::string Graphics::viewerText(long count) {
  QString n = QLocale().toString(qlonglong(count));
  return (n.isEmpty() ? std::to_string(count) : n.toStdString()) + " watching";
}

void Graphics::drawViewers(const Frame& f) {
  if (!viewerBadge.first || !viewerBadge.second) return;
  double s = f.u;
  std::string text = viewerText(*viewerBadge.second);
  GFont font = GFonts::css(700, 26 * s, kBadgeFamily);
  double w = 64 * s + gfxTextWidth(text, font), h = 48 * s;
  const GpuTexture* tex = sprites.sprite("viewers", std::ceil(w) + 1, std::ceil(h) + 1, text + "|" + gfxDecimal(s), INFINITY,
                                         [text, font, w, h, s](GCanvas& c) {
                                           c.fillStyle("rgba(10,12,18,.72)");
                                           c.beginPath();
                                           c.roundRect(0, 0, w, h, h / 2);
                                           c.fill();
                                           c.fillStyle("#ff3b4e");
                                           c.beginPath();
                                           c.arc(26 * s, h / 2, 7 * s, 0, 2 * M_PI);
                                           c.fill();
                                           c.fillStyle("#fff");
                                           c.font(font);
                                           c.textBaseline("middle");
                                           c.fillText(text, 44 * s, h / 2 + s);
                                         });
  blit(f, "viewers", tex, f.W - w - 40 * s, 36 * s, 1);
}

std::vector<std::string> Graphics::wrapComment(const std::string& text, size_t width, size_t maxLines) {
  std::vector<std::string> lines;
  std::string current;
  for (const auto& w : words(text)) {
    std::string candidate = Text::trim(current + " " + w);
    if (Text::length(candidate) > width && !current.empty()) lines.push_back(std::exchange(current, w));
    else current = candidate;
  }
  if (!current.empty()) lines.push_back(current);
  if (lines.size() <= maxLines) return lines;
  lines.resize(maxLines);
  if (!lines.empty()) lines.back() = Text::cut(lines.back(), width > 0 ? width - 1 : 0) + "\u2026";
  return lines;
}

void Graphics::drawComment(const Frame& f) {
  double p = std::clamp((f.now - comment.t0) / kCommentMs, 0.0, 1.0);
  double a = comment.on ? p : 1 - p;
  std::string text = Dictionary::str(comment.j, "text");
  if (!(a > 0.001) || text.empty()) return;
  double s = f.u, fs = 44 * s;
  GFont regular = GFonts::css(400, fs, kCommentFamily), bold = GFonts::css(700, fs, kCommentFamily);
  std::vector<std::string> lines{Dictionary::str(comment.j, "author", "Viewer")};
  for (auto& l : wrapComment(text, 44, 4)) lines.push_back(std::move(l));
  double maxW = 0;
  for (size_t i = 0; i < lines.size(); ++i) maxW = std::max(maxW, gfxTextWidth(lines[i], i ? regular : bold));
  double pad = 14 * s, lh = 1.25 * fs;
  double cw = rounded(0.64 * f.W), ch = rounded(380 * s);
  double bw = std::min(maxW + 2.8 * pad, cw), bh = std::min(2 * pad + double(lines.size()) * lh, ch);
  const GpuTexture* tex = sprites.sprite("comment", std::ceil(bw) + 1, std::ceil(bh) + 1, joined(lines) + "|" + gfxDecimal(s), INFINITY,
                                         [lines, regular, bold, bw, bh, pad, fs, lh](GCanvas& c) {
                                           c.fillStyle("rgba(0,0,0,.65)");
                                           c.fillRect(0, 0, bw, bh);
                                           c.fillStyle("#fff");
                                           c.textAlign("center");
                                           c.textBaseline("alphabetic");
                                           for (size_t i = 0; i < lines.size(); ++i) {
                                             c.font(i ? regular : bold);
                                             c.fillText(lines[i], bw / 2, pad + 0.95 * fs + double(i) * lh);
                                           }
                                         });
  blit(f, "comment", tex, rounded(0.18 * f.W) + (cw - bw) / 2, rounded(0.56 * f.H), a);
}

void Graphics::replayBadge(const Frame& f) {
  double s = f.u;
  const GpuTexture* tex = sprites.sprite("replay", std::ceil(210 * s), std::ceil(56 * s), gfxDecimal(s), INFINITY, [s](GCanvas& c) {
    c.fillStyle("rgba(10,12,18,.8)");
    c.fillRect(0, 0, 210 * s, 56 * s);
    c.fillStyle("#ff3b4f");
    c.fillRect(0, 0, 8 * s, 56 * s);
    c.fillStyle("#fff");
    c.font(GFonts::css(800, 30 * s, kBadgeFamily));
    c.textBaseline("middle");
    c.textAlign("left");
    c.letterSpacing(6 * s);
    c.fillText("REPLAY", 24 * s, 29 * s);
    c.letterSpacing(0);
  });
  blit(f, "replay", tex, f.W - 260 * s, 50 * s, 1);
}
