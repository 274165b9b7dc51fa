#include "Engine/Looks/MaskPass.h"

#include <algorithm>
#include <cmath>

#include "Engine/Looks/ImageBlur.h"
#include "Platform/Vision/Segmenter.h"

namespace {
double finite(double v, double def) { return std::isfinite(v) ? v : def; }

uint8_t roundByte(float v) { return v <= 0 ? 0 : v >= 1 ? 255 : uint8_t(std::floor(v * 255 + 0.5f)); }
uint8_t truncByte(float v) { return v <= 0 ? 0 : v >= 1 ? 255 : uint8_t(std::floor(v * 255)); }

void smooth(MaskWork& work, const SegmentMask& seg, double k0) {
  size_t n = size_t(seg.width) * seg.height;
  std::vector<float> cur(n);
  for (size_t i = 0; i < n; ++i) cur[i] = seg.values[i] / 255.0f;
  if (work.prev.size() != n || work.pw != seg.width) {
    work.prev = cur;
    work.pw = seg.width, work.ph = seg.height;
  }
  for (size_t i = 0; i < n; ++i) {
    // Where the mask changes by a quarter or more the new value is taken whole.
    float k = std::max(0.0f, 1 - 4 * std::fabs(cur[i] - work.prev[i])) * float(k0);
    work.prev[i] = cur[i] * (1 - k) + work.prev[i] * k;
  }
}

std::vector<float> luminance(const QImage& upright, int w, int h) {
  QImage g = upright.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGBA8888);
  std::vector<float> I(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = g.constScanLine(y);
    for (int x = 0; x < w; ++x)
      I[size_t(y) * w + x] = float((0.2126 * row[4 * x] + 0.7152 * row[4 * x + 1] + 0.0722 * row[4 * x + 2]) / 255);
  }
  return I;
}

// Premultiplied a over b.
QRgb over(QRgb a, QRgb b) {
  int ia = 255 - qAlpha(a);
  auto ch = [&](int x, int y) { return std::min(255, x + (y * ia + 127) / 255); };
  return qRgba(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)), ch(qAlpha(a), qAlpha(b)));
}
}  // namespace

MaskOptions MaskOptions::from(const json& key) {
  MaskOptions o;
  o.smooth = key.is_object() && key.contains("smoothT") ? finite(Dictionary::num(key, "smoothT", 0), 0) : 0.4;
  o.hair = finite(Dictionary::num(key, "hair", 0), 0);
  o.smooth = std::clamp(o.smooth, 0.0, 0.9);
  o.hair = std::clamp(o.hair, 0.0, 1.0);
  o.blur = Dictionary::str(key, "mode") == "person" ? std::clamp(finite(Dictionary::num(key, "blur", 0), 0), 0.0, 1.0) : 0;
  return o;
}

namespace MaskPass {
int radius(double hair) { return 7 + int(std::lround(4 * hair)); }
double eps(double hair) { return 0.004 * (1 - 0.8 * hair); }

int reducedHeight(int w, int h, int across) {
  return std::max(2, int(std::lround(double(h) * across / std::max(w, 1))));
}

std::optional<MaskResult> run(MaskWork& work, const QImage& upright, const MaskOptions& opts, Segmenter& seg,
                              QSize source) {
  if (upright.isNull() || upright.width() < 1 || upright.height() < 1) return std::nullopt;
  if (!source.isValid() || source.isEmpty()) source = upright.size();
  QImage rgba = upright.convertToFormat(QImage::Format_RGBA8888);
  auto segmented = seg.segment({rgba.constBits(), rgba.width(), rgba.height(), int(rgba.bytesPerLine())});
  if (!segmented || segmented->width < 1 || segmented->height < 1 ||
      segmented->values.size() < size_t(segmented->width) * segmented->height)
    return std::nullopt;
  smooth(work, *segmented, opts.smooth);
  MaskResult out;
  out.width = 480;
  out.height = reducedHeight(source.width(), source.height(), 480);
  auto guide = luminance(rgba, out.width, out.height);
  auto refined = work.guided.run(guide, work.prev, work.pw, work.ph, out.width, out.height, radius(opts.hair),
                                 eps(opts.hair));
  out.mask.resize(refined.size());
  std::transform(refined.begin(), refined.end(), out.mask.begin(), roundByte);
  if (opts.blur > 0)
    out.room = room(upright, refined, out.height, reducedHeight(source.width(), source.height(), 384), opts.blur);
  return out;
}

QImage room(const QImage& upright, const std::vector<float>& refined, int gh, int rh, double blur) {
  double sigma = 22 * blur + 3;
  QImage pic = upright.scaled(384, rh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Soft matte of the person at the room's size.
  QImage matte(480, gh, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < gh; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(matte.scanLine(y));
    for (int x = 0; x < 480; ++x) {
      int v = truncByte(refined[size_t(y) * 480 + x]);
      row[x] = qRgba(v, v, v, 255);
    }
  }
  matte = ImageBlur::gaussian(matte.scaled(384, rh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 2,
                              ImageBlur::Edge::extend);
  // The room where there is no person, weighted by the inverted matte squared so it falls off
  // faster towards the person; blurred on its own and over a blurred fill of the whole picture.
  QImage cut(384, rh, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < rh; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
    const QRgb* m = reinterpret_cast<const QRgb*>(matte.constScanLine(y));
    QRgb* dst = reinterpret_cast<QRgb*>(cut.scanLine(y));
    for (int x = 0; x < 384; ++x) {
      double inv = 1 - qRed(m[x]) / 255.0, w = inv * inv;
      auto ch = [&](int v) { return int(v * w + 0.5); };  // never negative: rounds like lround
      dst[x] = qRgba(ch(qRed(src[x])), ch(qGreen(src[x])), ch(qBlue(src[x])), ch(qAlpha(src[x])));
    }
  }
  cut = ImageBlur::soft(cut, sigma);
  QImage fill = ImageBlur::soft(pic, 1.4 * sigma, ImageBlur::Edge::extend);
  QImage out(384, rh, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < rh; ++y) {
    const QRgb* c = reinterpret_cast<const QRgb*>(cut.constScanLine(y));
    const QRgb* f = reinterpret_cast<const QRgb*>(fill.constScanLine(y));
    QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < 384; ++x) o[x] = over(c[x], over(c[x], f[x]));
  }
  return out;
}
}  // namespace MaskPass
