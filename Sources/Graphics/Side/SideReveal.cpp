// The "reveal" style of the side panel: large lines rising out of an accent bar in the lower
// part of the frame and a sub line dropping below it; no panel. Its own timing: the bar leads
// by 300 ms on the way in and trails by 300 ms on the way out.
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Graphics.h"
#include "Graphics/Side/SideTemplates.h"
#include "Helpers/Dictionary.h"

namespace {
constexpr const char* kSans = "system-ui, \"SF Pro Display\", \"Helvetica Neue\", Arial, sans-serif";

double easeOut(double x) { return 1 - std::pow(1 - std::clamp(x, 0.0, 1.0), 3); }
double fall(double x) { return std::pow(1 - std::clamp(x, 0.0, 1.0), 3); }

double fontHeight(const GFont& font) { return GFonts::ascent(font) + GFonts::descent(font); }
}  // namespace

std::string Graphics::sideAccent(const std::string& templateId) {
  const SideTemplate& t = SideTemplates::of(templateId);
  return std::string(t.id) == "plain" ? "#5b9bff" : t.accent;
}

std::pair<double, double> Graphics::revealProgress(double now) const {
  double d = now - side.t0;
  if (side.on) return {easeOut(d / 450), easeOut((d - 300) / 550)};
  return {fall((d - 300) / 420), fall(d / 380)};
}

void Graphics::drawReveal(const Frame& f) {
  auto [pb, pt] = revealProgress(f.now);
  if (pb <= 0.001 && pt <= 0.001) return;
  double u = f.u, m = 110 * u, widest = f.W - 220 * u, y0 = std::round(0.74 * f.H);
  std::string text = Dictionary::str(side.j, "text"), sub = Dictionary::str(side.j, "sub");
  std::string accent = sideAccent(Dictionary::str(side.j, "template"));
  QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  GCanvas measure(probe);
  GFont font = GFonts::css(800, 40 * u, kSans);
  std::vector<std::string> lines;
  for (double size : {76, 70, 64, 58, 52, 46, 40}) {
    font = GFonts::css(800, size * u, kSans);
    measure.font(font);
    lines = text.empty() ? std::vector<std::string>{} : gfxWrap(measure, text, widest);
    if (lines.size() <= 3) break;
  }
  GFont subFont = GFonts::css(500, 32 * u, kSans);
  double lh = fontHeight(font) * 1.08, ht = 10 * u + double(lines.size()) * lh, hs = 14 * u + fontHeight(subFont);
  double wide = sub.empty() ? 0 : gfxTextWidth(sub, subFont);
  for (const auto& l : lines) wide = std::max(wide, gfxTextWidth(l, font));
  double bw = std::min(wide + 60 * u, widest);
  double W = f.W, H = f.H;
  std::string key = text + "|" + sub + "|" + std::to_string(int(40 * pb)) + "|" + std::to_string(int(40 * pt)) + "|" + accent + "|" +
                    std::to_string(int(W));
  const GpuTexture* tex = sprites.sprite("sidereveal", int(W), int(H), key, INFINITY, [=](GCanvas& c) {
    c.textBaseline("middle");
    c.textAlign("left");
    c.fillStyle(accent);
    c.fillRect(m, y0 - 2 * u, bw * pb, 4 * u);
    c.save();
    c.beginPath();
    c.rect(0, 0, W, y0 - 3 * u);
    c.clip();
    c.shadowColor("rgba(0,0,0,.55)");
    c.shadowBlur(std::max(0.0, 16 * u));
    c.font(font);
    c.fillStyle("#ffffff");
    double n = double(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
      if (!lines[i].empty()) c.fillText(lines[i], m, y0 - 10 * u - lh / 2 - (n - 1 - double(i)) * lh + ht * (1 - pt));
    c.restore();
    if (sub.empty()) return;
    c.save();
    c.beginPath();
    c.rect(0, y0 + 3 * u, W, H);
    c.clip();
    c.shadowColor("rgba(0,0,0,.55)");
    c.shadowBlur(std::max(0.0, 12 * u));
    c.font(subFont);
    c.fillStyle("#ffffff");
    c.fillText(sub, m, y0 + 12 * u + hs / 2 - (1 - pt) * hs);
    c.restore();
  });
  blit(f, "sidereveal", tex, 0, 0, 1);
}
