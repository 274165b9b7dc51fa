#include "Engine/Looks/Guided.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Helpers/Wide.h"

namespace {
struct Axis {
  int i0, i1;
  float f;
};

Axis axis(int j, int srcLen, int dstLen) {
  double s = (j + 0.5) * srcLen / dstLen - 0.5;
  int i0 = std::max(int(std::floor(s)), 0);
  int i1 = std::min(i0 + 1, srcLen - 1);
  return {i0, i1, float(std::clamp(s - i0, 0.0, 1.0))};
}

// Eight pixels at once in the compiler's portable vector type (one AVX register, or two SSE
// ones on a plain x86-64 build); the sums of a window stay in registers until they are stored.
typedef float V __attribute__((vector_size(8 * sizeof(float))));
constexpr int kLanes = 8;

inline V load(const float* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store(float* p, V v) { std::memcpy(p, &v, sizeof v); }

// Sums along one row over the clipped window [x − r, x + r] (`in` and `out` differ). Each
// output sums its own window: no running total to drift.
[[gnu::always_inline]] inline void rowSums(const float* in, float* out, int W, int r) {
  int lo = std::min(r, W), hi = std::max(lo, W - r);
  auto one = [&](int x) {
    float s = 0;
    for (int k = std::max(x - r, 0); k < std::min(x + r + 1, W); ++k) s += in[k];
    out[x] = s;
  };
  int x = 0;
  for (; x < lo; ++x) one(x);
  // Four vectors side by side: four independent chains of additions keep the adder busy.
  for (; x + 4 * kLanes <= hi; x += 4 * kLanes) {
    V a0 = load(in + x - r), a1 = load(in + x + kLanes - r), a2 = load(in + x + 2 * kLanes - r),
      a3 = load(in + x + 3 * kLanes - r);
    for (int d = -r + 1; d <= r; ++d) {
      const float* at = in + x + d;
      a0 += load(at), a1 += load(at + kLanes), a2 += load(at + 2 * kLanes), a3 += load(at + 3 * kLanes);
    }
    store(out + x, a0), store(out + x + kLanes, a1), store(out + x + 2 * kLanes, a2), store(out + x + 3 * kLanes, a3);
  }
  for (; x + kLanes <= hi; x += kLanes) {
    V acc = load(in + x - r);
    for (int d = -r + 1; d <= r; ++d) acc += load(in + x + d);
    store(out + x, acc);
  }
  for (; x < W; ++x) one(x);
}
}  // namespace

VL_WIDE void Guided::boxMeans(int planes, int r) {
  for (int k = 0; k < planes; ++k) {
    float* s = S[k].data();
    for (int y = 0; y < H; ++y) {
      float* at = s + size_t(y) * W;
      std::copy(at, at + W, line.begin());
      rowSums(line.data(), at, W, r);
    }
    // Down the columns over the clipped rows, then divided by the clipped window's area.
    float* out = M[k].data();
    for (int y = 0; y < H; ++y) {
      int y0 = std::max(y - r, 0), y1 = std::min(y + r + 1, H);
      float down = 1.0f / float(y1 - y0);
      const float* top = s + size_t(y0) * W;
      float* o = out + size_t(y) * W;
      const int rows = y1 - y0;
      int x = 0;
      for (; x + 4 * kLanes <= W; x += 4 * kLanes) {
        V a0 = load(top + x), a1 = load(top + x + kLanes), a2 = load(top + x + 2 * kLanes), a3 = load(top + x + 3 * kLanes);
        for (int yy = 1; yy < rows; ++yy) {
          const float* at = top + size_t(yy) * W + x;
          a0 += load(at), a1 += load(at + kLanes), a2 += load(at + 2 * kLanes), a3 += load(at + 3 * kLanes);
        }
        const float* ac = across.data() + x;
        store(o + x, a0 * load(ac) * down), store(o + x + kLanes, a1 * load(ac + kLanes) * down);
        store(o + x + 2 * kLanes, a2 * load(ac + 2 * kLanes) * down);
        store(o + x + 3 * kLanes, a3 * load(ac + 3 * kLanes) * down);
      }
      for (; x + kLanes <= W; x += kLanes) {
        V acc = load(top + x);
        for (int yy = 1; yy < rows; ++yy) acc += load(top + size_t(yy) * W + x);
        store(o + x, acc * load(across.data() + x) * down);
      }
      for (; x < W; ++x) {
        float acc = 0;
        for (int yy = 0; yy < y1 - y0; ++yy) acc += top[size_t(yy) * W + x];
        o[x] = acc * across[size_t(x)] * down;
      }
    }
  }
}

std::vector<float> Guided::run(const std::vector<float>& guide, const std::vector<float>& mask, int mw, int mh,
                               int w, int h, int r, double eps) {
  if (w <= 0 || h <= 0 || mw <= 0 || mh <= 0 || guide.size() < size_t(w) * h || mask.size() < size_t(mw) * mh)
    return {};
  size_t n = size_t(w) * h;
  if (w != W || h != H) {
    W = w, H = h;
    for (auto& m : M) m.assign(n, 0.0f);
    for (auto& s : S) s.assign(n, 0.0f);
    P.assign(n, 0.0f);
    line.assign(size_t(W), 0.0f);
  }
  across.resize(size_t(W));
  for (int x = 0; x < W; ++x) across[size_t(x)] = 1.0f / float(std::min(x + r + 1, W) - std::max(x - r, 0));
  r = std::max(r, 0);

  ax.resize(size_t(W));
  for (int k = 0; k < W; ++k) {
    Axis a = axis(k, mw, W);
    ax[size_t(k)] = {a.i0, a.i1, a.f};
  }
  for (int j = 0; j < H; ++j) {
    Axis ay = axis(j, mh, H);
    const float* m0 = mask.data() + size_t(ay.i0) * mw;
    const float* m1 = mask.data() + size_t(ay.i1) * mw;
    float* p = P.data() + size_t(j) * W;
    for (int k = 0; k < W; ++k) {
      const Tap& a = ax[size_t(k)];
      p[k] = (1 - ay.f) * ((1 - a.f) * m0[a.i0] + a.f * m0[a.i1]) + ay.f * ((1 - a.f) * m1[a.i0] + a.f * m1[a.i1]);
    }
  }
  const float* I = guide.data();
  const float* p = P.data();
  for (size_t i = 0; i < n; ++i) {
    S[0][i] = I[i];
    S[1][i] = p[i];
    S[2][i] = I[i] * I[i];
    S[3][i] = I[i] * p[i];
  }
  boxMeans(4, r);
  const float e = float(eps);
  for (size_t i = 0; i < n; ++i) {
    float mI = M[0][i], mp = M[1][i];
    float a = (M[3][i] - mp * mI) / (M[2][i] - mI * mI + e);
    S[0][i] = a;
    S[1][i] = mp - a * mI;
  }
  boxMeans(2, r);
  std::vector<float> q(n);
  for (size_t i = 0; i < n; ++i) q[i] = std::clamp(M[0][i] * I[i] + M[1][i], 0.0f, 1.0f);
  return q;
}
