// Pooling, resizing and the element-by-element operators. They stream whole tensors through
// memory: each also comes in an AVX2 version (VL_WIDE).
#include <algorithm>
#include <array>
#include <cmath>

#include "Helpers/Wide.h"
#include "Platform/Vision/TfliteKernels.h"

namespace TfliteKernels {
namespace {
// Source rows (or columns) and the weight of the second, for output index i.
struct Tap {
  int lo, hi;
  float t;
};

Tap tap(int i, float scale, int in, bool halfPixel) {
  float s = halfPixel ? (i + 0.5f) * scale - 0.5f : i * scale;
  float f = std::floor(s);
  int lo = std::max(int(f), 0);
  int hi = std::min(int(std::ceil(s)), in - 1);
  float t = s - f;
  if (s < 0) lo = hi = 0, t = 0;  // before the first centre: the edge value
  return {std::min(lo, in - 1), std::max(hi, 0), t};
}

float scaleOf(int in, int out, bool alignCorners) {
  return alignCorners && out > 1 ? float(in - 1) / float(out - 1) : float(in) / float(out);
}
}  // namespace

VL_WIDE void averagePool(const float* in, Shape is, float* out, Shape os, Window win, Clamp clamp) {
  const int c = is.c;
  for (int n = 0; n < os.n; ++n)
    for (int oy = 0; oy < os.h; ++oy)
      for (int ox = 0; ox < os.w; ++ox) {
        float* __restrict o = out + ((int64_t(n) * os.h + oy) * os.w + ox) * c;
        std::fill(o, o + c, 0.0f);
        int y0 = std::max(oy * win.strideH - win.padTop, 0), y1 = std::min(oy * win.strideH - win.padTop + win.kh, is.h);
        int x0 = std::max(ox * win.strideW - win.padLeft, 0), x1 = std::min(ox * win.strideW - win.padLeft + win.kw, is.w);
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) {
            const float* __restrict p = in + ((int64_t(n) * is.h + y) * is.w + x) * c;
            for (int k = 0; k < c; ++k) o[k] += p[k];
          }
        float inv = (y1 > y0 && x1 > x0) ? 1.0f / float((y1 - y0) * (x1 - x0)) : 0.0f;
        for (int k = 0; k < c; ++k) o[k] = std::min(std::max(o[k] * inv, clamp.lo), clamp.hi);
      }
}

void spatialMean(const float* in, Shape is, float* out) {
  averagePool(in, is, out, {is.n, 1, 1, is.c}, {is.h, is.w, is.h, is.w, 0, 0}, {});
}

VL_WIDE void resizeBilinear(const float* in, Shape is, float* out, Shape os, bool alignCorners, bool halfPixelCenters) {
  const int c = is.c;
  float sy = scaleOf(is.h, os.h, alignCorners), sx = scaleOf(is.w, os.w, alignCorners);
  for (int n = 0; n < os.n; ++n)
    for (int y = 0; y < os.h; ++y) {
      Tap ty = tap(y, sy, is.h, halfPixelCenters);
      for (int x = 0; x < os.w; ++x) {
        Tap tx = tap(x, sx, is.w, halfPixelCenters);
        auto at = [&](int yy, int xx) { return in + ((int64_t(n) * is.h + yy) * is.w + xx) * c; };
        const float* __restrict a = at(ty.lo, tx.lo);
        const float* __restrict b = at(ty.lo, tx.hi);
        const float* __restrict d = at(ty.hi, tx.lo);
        const float* __restrict e = at(ty.hi, tx.hi);
        float* __restrict o = out + ((int64_t(n) * os.h + y) * os.w + x) * c;
        for (int k = 0; k < c; ++k) {
          float top = a[k] + (b[k] - a[k]) * tx.t;
          float bottom = d[k] + (e[k] - d[k]) * tx.t;
          o[k] = top + (bottom - top) * ty.t;
        }
      }
    }
}

VL_WIDE void binary(Binary op, const float* a, Shape as, const float* b, Shape bs, float* out, Shape os, Clamp clamp) {
  // Strides of 0 repeat a dimension of size 1 along the output's.
  auto strides = [](Shape s) {
    int64_t c = 1, w = s.c, h = w * s.w, n = h * s.h;
    return std::array<int64_t, 4>{s.n == 1 ? 0 : n, s.h == 1 ? 0 : h, s.w == 1 ? 0 : w, s.c == 1 ? 0 : c};
  };
  auto sa = strides(as), sb = strides(bs);
  const int c = os.c;
  for (int n = 0; n < os.n; ++n)
    for (int y = 0; y < os.h; ++y)
      for (int x = 0; x < os.w; ++x) {
        const float* __restrict pa = a + n * sa[0] + y * sa[1] + x * sa[2];
        const float* __restrict pb = b + n * sb[0] + y * sb[1] + x * sb[2];
        float* __restrict o = out + ((int64_t(n) * os.h + y) * os.w + x) * c;
        if (op == Binary::add) {
          if (sa[3] && sb[3]) for (int k = 0; k < c; ++k) o[k] = pa[k] + pb[k];
          else if (sb[3]) for (int k = 0; k < c; ++k) o[k] = pa[0] + pb[k];
          else if (sa[3]) for (int k = 0; k < c; ++k) o[k] = pa[k] + pb[0];
          else for (int k = 0; k < c; ++k) o[k] = pa[0] + pb[0];
        } else {
          if (sa[3] && sb[3]) for (int k = 0; k < c; ++k) o[k] = pa[k] * pb[k];
          else if (sb[3]) for (int k = 0; k < c; ++k) o[k] = pa[0] * pb[k];
          else if (sa[3]) for (int k = 0; k < c; ++k) o[k] = pa[k] * pb[0];
          else for (int k = 0; k < c; ++k) o[k] = pa[0] * pb[0];
        }
        if (clamp.lo > -std::numeric_limits<float>::infinity() || clamp.hi < std::numeric_limits<float>::infinity())
          for (int k = 0; k < c; ++k) o[k] = std::min(std::max(o[k], clamp.lo), clamp.hi);
      }
}

VL_WIDE void bound(const float* __restrict in, float* __restrict out, int64_t n, Clamp clamp) {
  for (int64_t i = 0; i < n; ++i) out[i] = std::min(std::max(in[i], clamp.lo), clamp.hi);
}

VL_WIDE void hardSwish(const float* __restrict in, float* __restrict out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) out[i] = in[i] * std::min(std::max(in[i] + 3.0f, 0.0f), 6.0f) * (1.0f / 6.0f);
}

void logistic(const float* __restrict in, float* __restrict out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) out[i] = 1.0f / (1.0f + std::exp(-in[i]));
}
}  // namespace TfliteKernels
