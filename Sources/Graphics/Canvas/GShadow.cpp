#include "Graphics/Canvas/GShadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Looks/ImageBlur.h"

namespace GShadow {
namespace {
// A separable Gaussian over a w × h plane, nothing beyond its edges. The loops run tap by tap
// over whole rows, so each is a plain multiply-add over contiguous floats.
void blur(std::vector<float>& plane, int w, int h, double sigma) {
  auto k = ImageBlur::kernel(sigma);
  int n = int(k.size() / 2);
  std::vector<float> tmp(plane.size(), 0.0f);
  for (int y = 0; y < h; ++y) {
    const float* in = &plane[size_t(y) * size_t(w)];
    float* out = &tmp[size_t(y) * size_t(w)];
    for (int j = -n; j <= n; ++j) {
      float kj = k[size_t(j + n)];
      int from = std::max(0, -j), to = std::min(w, w - j);
      for (int x = from; x < to; ++x) out[x] += kj * in[x + j];
    }
  }
  std::fill(plane.begin(), plane.end(), 0.0f);
  for (int y = 0; y < h; ++y) {
    float* out = &plane[size_t(y) * size_t(w)];
    for (int j = std::max(-n, -y); j <= std::min(n, h - 1 - y); ++j) {
      float kj = k[size_t(j + n)];
      const float* in = &tmp[size_t(y + j) * size_t(w)];
      for (int x = 0; x < w; ++x) out[x] += kj * in[x];
    }
  }
}

// For each of `big` positions, the two neighbours on a grid of `small` and the weight of the
// second (sampling at pixel centres, held at the ends).
struct Taps {
  std::vector<int> lo, hi;
  std::vector<float> t;
  Taps(int big, int small) : lo(size_t(big)), hi(size_t(big)), t(size_t(big)) {
    for (int i = 0; i < big; ++i) {
      double s = std::clamp((i + 0.5) * small / big - 0.5, 0.0, double(small - 1));
      int a = int(s);
      lo[size_t(i)] = a;
      hi[size_t(i)] = std::min(a + 1, small - 1);
      t[size_t(i)] = float(s - a);
    }
  }
};
}  // namespace

QImage of(const QImage& layer, int margin, double sigma, const GColor& colour) {
  const int W = layer.width() + 2 * margin, H = layer.height() + 2 * margin;
  const double f = sigma > 4 ? 4 / sigma : 1;
  const int w = std::max(1, int(std::lround(W * f))), h = std::max(1, int(std::lround(H * f)));
  const bool reduced = w != W || h != H;
  // The alpha (0…255) on the working grid: each reduced pixel the mean of the full-size pixels
  // that fall in it, padding included.
  std::vector<float> plane(size_t(w) * size_t(h), 0.0f);
  std::vector<int> toX(static_cast<size_t>(W)), toY(static_cast<size_t>(H));
  std::vector<float> perX(size_t(w), 0.0f), perY(size_t(h), 0.0f);
  // A full-size pixel goes to the reduced pixel its centre falls in.
  for (int X = 0; X < W; ++X) perX[size_t(toX[size_t(X)] = std::min(w - 1, int((2 * int64_t(X) + 1) * w / (2 * W))))] += 1;
  for (int Y = 0; Y < H; ++Y) perY[size_t(toY[size_t(Y)] = std::min(h - 1, int((2 * int64_t(Y) + 1) * h / (2 * H))))] += 1;
  const int lw = layer.width(), lh = layer.height();
  for (int y = 0; y < lh; ++y) {
    const QRgb* s = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    float* row = &plane[size_t(toY[size_t(y + margin)]) * size_t(w)];
    const int* to = &toX[size_t(margin)];
    for (int x = 0; x < lw; ++x) row[to[x]] += float(qAlpha(s[x]));
  }
  if (reduced)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) plane[size_t(y) * size_t(w) + size_t(x)] /= perX[size_t(x)] * perY[size_t(y)];
  if (sigma > 0) blur(plane, w, h, sigma * (reduced ? double(w) / W : 1.0));

  // Every alpha byte has one tinted pixel: the last step is a table look-up.
  const double ca = std::clamp(colour.a, 0.0, 1.0);
  const double r = std::clamp(colour.r, 0.0, 1.0), g = std::clamp(colour.g, 0.0, 1.0), b = std::clamp(colour.b, 0.0, 1.0);
  QRgb tint[256];
  for (int i = 0; i < 256; ++i) {
    double a = i * ca;
    tint[i] = qRgba(int(r * a + 0.5), int(g * a + 0.5), int(b * a + 0.5), int(a + 0.5));
  }
  QImage out(W, H, QImage::Format_ARGB32_Premultiplied);
  // Scaled back up in two steps: every reduced row widened once, then each output row mixed
  // from the two widened rows around it.
  std::vector<float> wide;
  Taps ty(H, h);
  if (reduced) {
    Taps tx(W, w);
    wide.assign(size_t(h) * size_t(W), 0.0f);
    for (int y = 0; y < h; ++y) {
      const float* a = &plane[size_t(y) * size_t(w)];
      float* o = &wide[size_t(y) * size_t(W)];
      for (int X = 0; X < W; ++X) {
        float lo = a[tx.lo[size_t(X)]];
        o[X] = lo + (a[tx.hi[size_t(X)]] - lo) * tx.t[size_t(X)];
      }
    }
  } else {
    wide = std::move(plane);
  }
  std::vector<float> line(static_cast<size_t>(W));
  for (int Y = 0; Y < H; ++Y) {
    const float* a0 = &wide[size_t(reduced ? ty.lo[size_t(Y)] : Y) * size_t(W)];
    const float* a1 = &wide[size_t(reduced ? ty.hi[size_t(Y)] : Y) * size_t(W)];
    float t = reduced ? ty.t[size_t(Y)] : 0.0f;
    QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(Y));
    for (int X = 0; X < W; ++X) {
      float v = a0[X] + (a1[X] - a0[X]) * t + 0.5f;
      line[size_t(X)] = v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v);
    }
    for (int X = 0; X < W; ++X) d[X] = tint[int(line[size_t(X)])];
  }
  return out;
}
}  // namespace GShadow
