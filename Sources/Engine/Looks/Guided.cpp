#include "Engine/Looks/Guided.h"

#include <algorithm>
#include <cmath>

namespace {
void table(std::vector<double>& S, const float* v, const float* w, int W, int H) {
  // S[(y+1)(W+1) + x+1] = S[y(W+1) + x+1] + the running sum of row y; w (optional) multiplies v.
  for (int y = 0; y < H; ++y) {
    double row = 0;
    for (int x = 0; x < W; ++x) {
      size_t i = size_t(y) * W + x;
      row += w ? double(v[i]) * double(w[i]) : double(v[i]);
      S[size_t(y + 1) * (W + 1) + x + 1] = S[size_t(y) * (W + 1) + x + 1] + row;
    }
  }
}

void boxMean(const std::vector<double>& S, std::vector<float>& out, int W, int H, int r) {
  for (int y = 0; y < H; ++y) {
    int y0 = std::max(y - r, 0), y1 = std::min(y + r + 1, H);
    for (int x = 0; x < W; ++x) {
      int x0 = std::max(x - r, 0), x1 = std::min(x + r + 1, W);
      double sum = S[size_t(y1) * (W + 1) + x1] - S[size_t(y0) * (W + 1) + x1] - S[size_t(y1) * (W + 1) + x0] +
                   S[size_t(y0) * (W + 1) + x0];
      out[size_t(y) * W + x] = float(sum / double((x1 - x0) * (y1 - y0)));
    }
  }
}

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
}  // namespace

std::vector<float> Guided::run(const std::vector<float>& guide, const std::vector<float>& mask, int mw, int mh,
                               int w, int h, int r, double eps) {
  if (w <= 0 || h <= 0 || mw <= 0 || mh <= 0 || guide.size() < size_t(w) * h || mask.size() < size_t(mw) * mh)
    return {};
  if (w != W || h != H) {
    W = w, H = h;
    size_t n = size_t(W) * H, tn = size_t(W + 1) * (H + 1);
    for (auto& t : T) t.assign(tn, 0.0);
    for (auto& m : M) m.assign(n, 0.0f);
    A.assign(n, 0), B.assign(n, 0), P.assign(n, 0);
  }
  for (int j = 0; j < H; ++j) {
    Axis ay = axis(j, mh, H);
    for (int k = 0; k < W; ++k) {
      Axis ax = axis(k, mw, W);
      auto m = [&](int y, int x) { return mask[size_t(y) * mw + x]; };
      P[size_t(j) * W + k] = (1 - ay.f) * ((1 - ax.f) * m(ay.i0, ax.i0) + ax.f * m(ay.i0, ax.i1)) +
                             ay.f * ((1 - ax.f) * m(ay.i1, ax.i0) + ax.f * m(ay.i1, ax.i1));
    }
  }
  const float* I = guide.data();
  table(T[0], I, nullptr, W, H);
  table(T[1], P.data(), nullptr, W, H);
  table(T[2], I, I, W, H);
  table(T[3], I, P.data(), W, H);
  for (int i = 0; i < 4; ++i) boxMean(T[i], M[i], W, H, r);
  size_t n = size_t(W) * H;
  for (size_t i = 0; i < n; ++i) {
    float mI = M[0][i], mp = M[1][i];
    float a = (M[3][i] - mp * mI) / (M[2][i] - mI * mI + float(eps));
    A[i] = a;
    B[i] = mp - a * mI;
  }
  table(T[4], A.data(), nullptr, W, H);
  table(T[5], B.data(), nullptr, W, H);
  boxMean(T[4], M[0], W, H, r);
  boxMean(T[5], M[1], W, H, r);
  std::vector<float> q(n);
  for (size_t i = 0; i < n; ++i) q[i] = std::clamp(M[0][i] * I[i] + M[1][i], 0.0f, 1.0f);
  return q;
}
