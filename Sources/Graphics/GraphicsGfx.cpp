// The ticker, the banner and the logo, drawn in that order over the program each frame from
// sprites painted once per text, colour and size; and the bottom band the ticker and banner
// take, which the lower third and the bottom-anchored overlays keep clear of.
#include <QRegularExpression>
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Canvas/GImages.h"
#include "Graphics/GfxQuad.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Text.h"

namespace {
constexpr double kTickerMs = 400, kBannerMs = 400, kLogoMs = 500;
constexpr double kBand = 58;  // ticker band and banner height at u = 1

GFont tickerFont(double u) { return GFonts::css(600, 30 * u, GFonts::kDefaultFamily); }

// A text value, or the fallback when it is missing or empty.
std::string text(const json& d, const char* key, const char* fallback) {
  std::string v = Dictionary::str(d, key);
  return v.empty() ? fallback : v;
}

// The crawl: white space runs made one space, trimmed, with the bullet separator after it.
std::string crawlText(const std::string& raw) {
  static const QRegularExpression spaces("\\s+");
  QString t = QString::fromStdString(raw).replace(spaces, " ").trimmed();
  return t.toStdString() + "     \u2022     ";
}
}  // namespace

double Graphics::tickerSpeed(const json& d) {
  double v = Dictionary::num(d, "speed", 1);
  if (!std::isfinite(v) || v <= 0) return 1;
  return std::min(v, 20.0);
}

double Graphics::logoSize(const json& d) {
  double v = Dictionary::num(d, "size", 12);
  if (!std::isfinite(v) || v <= 0) return 12;
  return std::min(v, 100.0);
}

double Graphics::tickerProgress(double now) const {
  if (Dictionary::str(ticker.j, "text").empty()) return 0;
  return GfxQuad::progress(ticker.on, ticker.t0, now, kTickerMs);
}

double Graphics::gfxInset(double now, double u) const {
  double h = 0;
  if (Dictionary::str(ticker.j, "pos") != "top") h += kBand * u * tickerProgress(now);
  if (!Dictionary::str(banner.j, "text").empty()) h += (kBand + 16) * u * GfxQuad::progress(banner.on, banner.t0, now, kBannerMs);
  return h;
}

void Graphics::drawGfx(const Frame& f) {
  drawTicker(f);
  drawBanner(f);
  drawLogo(f);
}

int Graphics::tickerChunk(const GfxGPU& gpu) { return std::max(1, std::min(8192, gpu.maxTextureSize - 2)); }

void Graphics::drawTicker(const Frame& f) {
  std::string raw = Dictionary::str(ticker.j, "text");
  double p = tickerProgress(f.now);
  if (raw.empty() || !(p > 0.001)) return;
  double u = f.u, o = kBand * u;
  double y = Dictionary::str(ticker.j, "pos") == "top" ? -o * (1 - p) : f.H - p * o;
  QRectF band(0, y, f.W, o);
  QSize target(int(f.W), int(f.H));
  GColor bg = gfxColor(text(ticker.j, "bg", "#c8102e"));
  SpriteU bandU = GfxQuad::quad(band, f.W, f.H, 0.94);
  float src[4] = {0.5f, 0.5f, 0, 0}, tint[4] = {float(bg.r * bg.a), float(bg.g * bg.a), float(bg.b * bg.a), float(bg.a)};
  std::copy(src, src + 4, bandU.src);
  std::copy(tint, tint + 4, bandU.tint);
  if (f.gpu.white) f.gpu.drawSprite(f.pass, *f.gpu.white, bandU, QRectF(0, 0, f.W, f.H), target);

  std::string crawl = crawlText(raw), colour = text(ticker.j, "color", "#fff");
  GFont font = tickerFont(u);
  double D = std::max(gfxTextWidth(crawl, font), 1.0);
  double x = f.W - tickerSpeed(ticker.j) * u * 140 * (f.now - ticker.t0) / 1000;
  if (x < -D) x = std::fmod(x + D, D) - D;
  double chunk = tickerChunk(f.gpu);
  int n = int(std::ceil(D / chunk));
  std::string key = crawl + "|" + colour + "|" + gfxDecimal(u);
  std::vector<const GpuTexture*> chunks;
  for (int k = 0; k < n; ++k) {
    double L = std::ceil(std::min(D - chunk * k, chunk));
    std::string name = "ticker:" + std::to_string(k);
    const GpuTexture* tex = sprites.sprite(name, L + 2, std::ceil(o), key, INFINITY, [crawl, colour, font, k, chunk, o, u](GCanvas& c) {
      c.font(font);
      c.fillStyle(colour);
      c.textBaseline("middle");
      c.fillText(crawl, -chunk * k, o * 0.5 + u);
    });
    if (auto surf = sprites.surface(name)) surf->markRead(f.cb);
    chunks.push_back(tex);
  }
  if (std::find(chunks.begin(), chunks.end(), nullptr) != chunks.end() || !(x < f.W)) return;
  // Each chunk shows only its own slice, cut on whole pixels, so the overlap of the next one is
  // never drawn twice and the joins cannot show.
  for (double s = x; s < f.W; s += D)
    for (int i = 0; i < n; ++i) {
      const GpuTexture* tex = chunks[size_t(i)];
      QRectF dst(s + chunk * i, y, tex->width(), tex->height());
      double from = std::round(dst.x()), to = i + 1 < n ? std::round(dst.x() + chunk) : dst.right() + 1;
      QRectF slice = band.intersected(QRectF(from, band.y() - 1, to - from, band.height() + 2));
      f.gpu.drawSprite(f.pass, *tex, GfxQuad::quad(dst, f.W, f.H, 1), slice, target);
    }
}

void Graphics::drawBanner(const Frame& f) {
  std::string line = Dictionary::str(banner.j, "text");
  double p = GfxQuad::progress(banner.on, banner.t0, f.now, kBannerMs);
  if (line.empty() || !(p > 0.001)) return;
  double u = f.u, h = kBand * u;
  double t = Dictionary::str(ticker.j, "pos") != "top" ? tickerProgress(f.now) * h : 0;
  GFont font = tickerFont(u);
  double w = std::min(f.W - 180 * u, gfxTextWidth(line, font) + 64 * u);
  if (!(w > 0)) return;
  std::string accent = text(banner.j, "color", "#2f6bff");
  std::string key = line + "|" + accent + "|" + gfxDecimal(w) + "|" + gfxDecimal(u);
  const GpuTexture* tex = sprites.sprite("banner", std::ceil(w) + 1, std::ceil(h) + 1, key, INFINITY, [line, accent, w, h, u, font](GCanvas& c) {
    c.fillStyle("rgba(12,14,20,.86)");
    c.beginPath();
    c.roundRect(0, 0, w, h, 10 * u);
    c.fill();
    c.fillStyle(accent);
    c.fillRect(0, 0, 8 * u, h);
    c.fillStyle("#fff");
    c.textBaseline("middle");
    c.save();
    c.beginPath();
    c.rect(0, 0, w - 20 * u, h);
    c.clip();
    c.font(font);
    c.fillText(line, 32 * u, 29 * u + u);
    c.restore();
  });
  blit(f, "banner", tex, 90 * u - 60 * u * (1 - p), f.H - t - 16 * u - h, p);
}

void Graphics::drawLogo(const Frame& f) {
  std::string path = Dictionary::str(logo.j, "path");
  if (path.empty()) return;
  auto picture = GImages::get(path, 2048);
  double p = GfxQuad::progress(logo.on, logo.t0, f.now, kLogoMs);
  if (!picture || !(p > 0.001)) return;
  double u = f.u, c = f.W * logoSize(logo.j) / 100;
  double h = c * picture->height() / std::max(picture->width(), 1);
  double m = 48 * u;
  std::string pos = logo.j.contains("pos") ? Dictionary::str(logo.j, "pos") : "tr";
  bool left = pos.find('l') != std::string::npos, top = pos.find('t') != std::string::npos;
  double x = left ? m : f.W - m - c;
  double topBand = Dictionary::str(ticker.j, "pos") == "top" ? tickerProgress(f.now) * kBand * u : 0;
  double y = top ? m + topBand : f.H - m - h - gfxInset(f.now, u);
  std::string key = path + "|" + gfxDecimal(c);
  QImage pic = *picture;
  const GpuTexture* tex = sprites.sprite("logo", std::ceil(c), std::ceil(h), key, INFINITY, [pic, c, h](GCanvas& canvas) {
    if (c > 0 && h > 0) canvas.drawImage(pic, 0, 0, c, h);
  });
  blit(f, "logo", tex, x, y, p * 0.95);  // never fully opaque
}
