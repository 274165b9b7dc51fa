// The convolutions. Hot loops: keep the innermost loop over contiguous output channels with
// restrict pointers so it vectorises.
#include <algorithm>
#include <cstring>

#include "Helpers/Wide.h"
#include "Platform/Vision/TfliteKernels.h"

namespace TfliteKernels {
namespace {
void clampRow(float* __restrict o, int n, Clamp c) {
  for (int i = 0; i < n; ++i) o[i] = std::min(std::max(o[i], c.lo), c.hi);
}

void startRow(float* __restrict o, const float* __restrict bias, int n) {
  for (int i = 0; i < n; ++i) o[i] = bias ? bias[i] : 0.0f;  // a loop, not a call: rows are short
}

// o[k] += v · w[k] for every output channel.
inline void axpy(float* __restrict o, const float* __restrict w, float v, int n) {
  for (int k = 0; k < n; ++k) o[k] += v * w[k];
}

// Eight output channels at once, in the compiler's portable vector type: two SSE registers on
// a plain x86-64 build, one on AVX. A tile of four output pixels shares each weight load.
constexpr int kLanes = 8;
constexpr int kTile = 4;
typedef float V __attribute__((vector_size(kLanes * sizeof(float))));

inline V load(const float* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store(float* p, V v, int lanes) {
  if (lanes == kLanes) std::memcpy(p, &v, sizeof v);  // a fixed size: one vector store, no call
  else
    for (int i = 0; i < lanes; ++i) p[i] = v[i];
}

// std::min(std::max(v, lo), hi) lane by lane, as whole-vector selects.
inline V clampV(V v, Clamp c) {
  V lo = V{} + c.lo, hi = V{} + c.hi;
  v = v < lo ? lo : v;
  return hi < v ? hi : v;
}

[[gnu::always_inline]] inline float dot(const float* x, const float* w, int n) {
  int c = 0;
  float sum = 0;
  if (n >= kLanes) {
    V acc{};
    for (; c + kLanes <= n; c += kLanes) acc += load(x + c) * load(w + c);
    for (int i = 0; i < kLanes; ++i) sum += acc[i];
  }
  for (; c < n; ++c) sum += x[c] * w[c];
  return sum;
}

}  // namespace

Clamp Clamp::of(int activation) {
  switch (activation) {
    case 1: return {0, std::numeric_limits<float>::infinity()};
    case 2: return {-1, 1};
    case 3: return {0, 6};
    default: return {};
  }
}

int outSize(int in, int k, int stride, bool same) {
  return same ? (in + stride - 1) / stride : std::max(0, (in - k + stride) / stride);
}

int padBefore(int in, int k, int stride, bool same) {
  if (!same) return 0;
  int out = outSize(in, k, stride, true);
  return std::max(0, (out - 1) * stride + k - in) / 2;
}

int paddedChannels(int c) { return (c + kLanes - 1) / kLanes * kLanes; }

// A 1x1 convolution with stride 1 is a matrix product of the pixels (rows of ic values) with
// the weights: tiles of four pixels by sixteen output channels keep eight sums in registers,
// and every weight load and every input value serves four and two of them.
[[gnu::always_inline]] inline void pointwise(const float* in, int64_t pixels, int ic, const float* weights,
                                             const float* bias, const float* zeros, float* out, int oc, Clamp clamp) {
  const int op = paddedChannels(oc);
  for (int64_t p0 = 0; p0 < pixels; p0 += kTile) {
    int tile = int(std::min<int64_t>(kTile, pixels - p0));
    const float* x[kTile];
    for (int t = 0; t < kTile; ++t) x[t] = t < tile ? in + (p0 + t) * ic : zeros;
    float* o = out + p0 * oc;
    int k0 = 0;
    for (; k0 + 2 * kLanes <= op; k0 += 2 * kLanes) {
      V b0 = load(bias + k0), b1 = load(bias + k0 + kLanes);
      V a0[kTile], a1[kTile];
      for (int t = 0; t < kTile; ++t) a0[t] = b0, a1[t] = b1;
      const float* wk = weights + k0;
      for (int c = 0; c < ic; ++c, wk += op) {
        V w0 = load(wk), w1 = load(wk + kLanes);
        for (int t = 0; t < kTile; ++t) {
          a0[t] += x[t][c] * w0;
          a1[t] += x[t][c] * w1;
        }
      }
      int lanes0 = std::min(kLanes, oc - k0), lanes1 = std::min(kLanes, oc - k0 - kLanes);
      for (int t = 0; t < tile; ++t) {
        store(o + int64_t(t) * oc + k0, clampV(a0[t], clamp), lanes0);
        if (lanes1 > 0) store(o + int64_t(t) * oc + k0 + kLanes, clampV(a1[t], clamp), lanes1);
      }
    }
    if (k0 < op) {  // the last eight
      V a[kTile];
      for (int t = 0; t < kTile; ++t) a[t] = load(bias + k0);
      const float* wk = weights + k0;
      for (int c = 0; c < ic; ++c, wk += op) {
        V w = load(wk);
        for (int t = 0; t < kTile; ++t) a[t] += x[t][c] * w;
      }
      int lanes = std::min(kLanes, oc - k0);
      for (int t = 0; t < tile; ++t) store(o + int64_t(t) * oc + k0, clampV(a[t], clamp), lanes);
    }
  }
}

VL_WIDE void conv(const float* in, Shape is, const float* weights, const float* bias, const float* zeros, float* out,
          Shape os, Window win, Clamp clamp) {
  const int ic = is.c, oc = os.c, op = paddedChannels(oc);
  if (win.kh == 1 && win.kw == 1 && win.strideH == 1 && win.strideW == 1 && win.padTop == 0 && win.padLeft == 0 &&
      is.h == os.h && is.w == os.w)
    return pointwise(in, int64_t(os.n) * os.h * os.w, ic, weights, bias, zeros, out, oc, clamp);
  for (int n = 0; n < os.n; ++n)
    for (int oy = 0; oy < os.h; ++oy)
      for (int ox0 = 0; ox0 < os.w; ox0 += kTile) {
        int tile = std::min(kTile, os.w - ox0);
        float* o = out + ((int64_t(n) * os.h + oy) * os.w + ox0) * oc;
        for (int k0 = 0; k0 < oc; k0 += kLanes) {
          V acc[kTile];
          V b = load(bias + k0);
          for (int t = 0; t < kTile; ++t) acc[t] = b;
          for (int ky = 0; ky < win.kh; ++ky) {
            int iy = oy * win.strideH + ky - win.padTop;
            if (iy < 0 || iy >= is.h) continue;
            const float* row = in + (int64_t(n) * is.h + iy) * is.w * ic;
            for (int kx = 0; kx < win.kw; ++kx) {
              // Pixels of the tile whose tap falls in the padding (or past the tile) read zeros.
              const float* x[kTile];
              for (int t = 0; t < kTile; ++t) {
                int ix = (ox0 + t) * win.strideW + kx - win.padLeft;
                x[t] = t < tile && ix >= 0 && ix < is.w ? row + int64_t(ix) * ic : zeros;
              }
              const float* wk = weights + int64_t(ky * win.kw + kx) * ic * op + k0;
              for (int c = 0; c < ic; ++c) {
                V w = load(wk + int64_t(c) * op);
                for (int t = 0; t < kTile; ++t) acc[t] += x[t][c] * w;
              }
            }
          }
          int lanes = std::min(kLanes, oc - k0);  // the padding channels are computed, not stored
          for (int t = 0; t < tile; ++t) store(o + int64_t(t) * oc + k0, clampV(acc[t], clamp), lanes);
        }
      }
}

VL_WIDE void depthwise(const float* in, Shape is, const float* weights, const float* bias, int multiplier, float* out,
               Shape os, Window win, Clamp clamp) {
  const int oc = os.c;
  const int full = multiplier == 1 ? oc / kLanes * kLanes : 0;  // channels done eight at a time in registers
  for (int n = 0; n < os.n; ++n)
    for (int oy = 0; oy < os.h; ++oy)
      for (int ox = 0; ox < os.w; ++ox) {
        float* __restrict o = out + ((int64_t(n) * os.h + oy) * os.w + ox) * oc;
        int ky0 = std::max(0, win.padTop - oy * win.strideH), ky1 = std::min(win.kh, is.h + win.padTop - oy * win.strideH);
        int kx0 = std::max(0, win.padLeft - ox * win.strideW), kx1 = std::min(win.kw, is.w + win.padLeft - ox * win.strideW);
        // Where tap (0, 0) would read; it may lie in the padding, so only offsets from it that land
        // inside the picture are ever added to the pointer.
        const int64_t corner = ((int64_t(n) * is.h + oy * win.strideH - win.padTop) * is.w +
                                (ox * win.strideW - win.padLeft)) * is.c;
        int k0 = 0;
        // Two blocks of eight side by side: two independent chains of multiply-adds.
        for (; k0 + 2 * kLanes <= full; k0 += 2 * kLanes) {
          V a0 = bias ? load(bias + k0) : V{}, a1 = bias ? load(bias + k0 + kLanes) : V{};
          for (int ky = ky0; ky < ky1; ++ky)
            for (int kx = kx0; kx < kx1; ++kx) {
              const float* x = in + (corner + (int64_t(ky) * is.w + kx) * is.c + k0);
              const float* w = weights + int64_t(ky * win.kw + kx) * oc + k0;
              a0 += load(x) * load(w);
              a1 += load(x + kLanes) * load(w + kLanes);
            }
          store(o + k0, clampV(a0, clamp), kLanes);
          store(o + k0 + kLanes, clampV(a1, clamp), kLanes);
        }
        for (; k0 < full; k0 += kLanes) {
          V acc = bias ? load(bias + k0) : V{};
          for (int ky = ky0; ky < ky1; ++ky)
            for (int kx = kx0; kx < kx1; ++kx)
              acc += load(in + (corner + (int64_t(ky) * is.w + kx) * is.c + k0)) *
                     load(weights + int64_t(ky * win.kw + kx) * oc + k0);
          store(o + k0, clampV(acc, clamp), kLanes);
        }
        if (full == oc) continue;
        startRow(o + full, bias ? bias + full : nullptr, oc - full);
        for (int ky = ky0; ky < ky1; ++ky)
          for (int kx = kx0; kx < kx1; ++kx) {
            const float* __restrict x = in + (corner + (int64_t(ky) * is.w + kx) * is.c);
            const float* __restrict wk = weights + int64_t(ky * win.kw + kx) * oc;
            if (multiplier == 1) {
              for (int k = full; k < oc; ++k) o[k] += x[k] * wk[k];
            } else {
              for (int k = 0; k < oc; ++k) o[k] += x[k / multiplier] * wk[k];
            }
          }
        clampRow(o + full, oc - full, clamp);
      }
}

VL_WIDE void transposeConv(const float* in, Shape is, const float* weights, const float* bias, float* out, Shape os,
                   Window win) {
  // Gathered per output pixel, so every output is written once and the inner loop is a dot
  // product over the input channels. Only the taps whose input lands on a whole input pixel are
  // visited: the first is the output's offset modulo the stride, then every stride-th.
  const int ic = is.c, oc = os.c;
  for (int n = 0; n < os.n; ++n)
    for (int oy = 0; oy < os.h; ++oy) {
      // Tap ky = ry + j·stride reads input row qy − j; along the row the same pair for x steps
      // by counting, with no division per pixel.
      int sy = oy + win.padTop, ry = sy % win.strideH, qy = sy / win.strideH;
      int sx0 = win.padLeft, rx = sx0 % win.strideW, qx = sx0 / win.strideW;
      for (int ox = 0; ox < os.w; ++ox) {
        float* o = out + ((int64_t(n) * os.h + oy) * os.w + ox) * oc;
        startRow(o, bias, oc);
        for (int ky = ry, iy = qy; ky < win.kh && iy >= 0; ky += win.strideH, --iy) {
          if (iy >= is.h) continue;
          for (int kx = rx, ix = qx; kx < win.kw && ix >= 0; kx += win.strideW, --ix) {
            if (ix >= is.w) continue;
            const float* x = in + ((int64_t(n) * is.h + iy) * is.w + ix) * ic;
            const float* wk = weights + int64_t(ky * win.kw + kx) * oc * ic;
            for (int k = 0; k < oc; ++k) o[k] += dot(x, wk + int64_t(k) * ic, ic);
          }
        }
        if (++rx == win.strideW) rx = 0, ++qx;
      }
    }
}
}  // namespace TfliteKernels
