#include "Engine/Looks/ImageBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ImageBlur {
std::vector<float> kernel(double sigma) {
  int n = std::max(1, int(std::ceil(3 * sigma)));
  std::vector<float> k(2 * n + 1);
  double sum = 0;
  for (int i = -n; i <= n; ++i) sum += k[i + n] = float(std::exp(-double(i * i) / (2 * sigma * sigma)));
  for (auto& v : k) v = float(v / sum);
  return k;
}

namespace {
// A pixel's four channels as one vector: one multiply and one add per tap.
typedef float F4 __attribute__((vector_size(4 * sizeof(float))));

inline F4 load(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One direction over rows of 4 floats a pixel; `count` pixels a line, `lines` lines, `stride`
// between neighbours and `lineStride` between lines (in pixels). Pixels whose window lies
// inside the line take no edge checks; the same taps are added in the same order either way.
void pass(const std::vector<float>& in, std::vector<float>& out, int count, int lines, int stride, int lineStride,
          const std::vector<float>& k, Edge edge) {
  int n = int(k.size() / 2);
  for (int line = 0; line < lines; ++line) {
    const float* base = &in[size_t(line) * size_t(lineStride) * 4];
    auto border = [&](int i) {
      F4 acc = {0, 0, 0, 0};
      for (int j = -n; j <= n; ++j) {
        int at = i + j;
        if (at < 0 || at >= count) {
          if (edge == Edge::transparent) continue;
          at = std::clamp(at, 0, count - 1);
        }
        acc += load(base + size_t(at) * size_t(stride) * 4) * k[size_t(j + n)];
      }
      return acc;
    };
    for (int i = 0; i < count; ++i) {
      F4 acc;
      if (i < n || i + n >= count) {
        acc = border(i);
      } else {
        acc = F4{0, 0, 0, 0};
        const float* px = base + size_t(i - n) * size_t(stride) * 4;
        for (int j = 0; j <= 2 * n; ++j, px += size_t(stride) * 4) acc += load(px) * k[size_t(j)];
      }
      std::memcpy(&out[size_t(line * lineStride + i * stride) * 4], &acc, sizeof acc);
    }
  }
}

// Rounded to the nearest whole number, for values that are never negative.
inline int nearest(float v) { return int(double(v) + 0.5); }
}  // namespace

QImage gaussian(const QImage& picture, double sigma, Edge edge) {
  QImage src = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (!(sigma > 0) || src.isNull()) return src;
  int w = src.width(), h = src.height();
  std::vector<float> a(size_t(w) * h * 4), b(a.size());
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      float* px = &a[(size_t(y) * w + x) * 4];
      px[0] = qRed(row[x]), px[1] = qGreen(row[x]), px[2] = qBlue(row[x]), px[3] = qAlpha(row[x]);
    }
  }
  auto k = kernel(sigma);
  pass(a, b, w, h, 1, w, k, edge);  // along rows
  pass(b, a, h, w, w, 1, k, edge);  // along columns
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const float* px = &a[(size_t(y) * w + x) * 4];
      int al = std::clamp(nearest(px[3]), 0, 255);
      auto ch = [&](float v) { return std::clamp(nearest(v), 0, al); };
      row[x] = qRgba(ch(px[0]), ch(px[1]), ch(px[2]), al);
    }
  }
  return out;
}

QImage soft(const QImage& picture, double sigma, Edge edge) {
  if (!(sigma > 4) || picture.isNull()) return gaussian(picture, sigma, edge);
  double f = 4 / sigma;
  int w = std::max(1, int(std::lround(picture.width() * f))), h = std::max(1, int(std::lround(picture.height() * f)));
  QImage small = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                     .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return gaussian(small, 4, edge).scaled(picture.width(), picture.height(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
}
}  // namespace ImageBlur
