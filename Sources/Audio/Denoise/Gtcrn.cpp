#include "Audio/Denoise/Gtcrn.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Audio/Denoise/GtcrnSteps.h"
#include "Audio/Denoise/GtcrnWeights.h"
#include "Platform/Dsp/RealFft.h"

namespace {
constexpr int F = 33;    // frequency positions inside the network
constexpr int C = 16;    // hidden channels
constexpr int kMaxHist = 10;  // 2 × the largest dilation

struct BlockState {
  int dilation = 1;
  float hist[C][kMaxHist][F];  // the last 2 × dilation frames of each channel, oldest first
  float h[C];
};

float sigmoid(float x) { return 1.0f / (1.0f + std::exp(-x)); }
void prelu(float* x, int n, float a) {
  for (int i = 0; i < n; ++i)
    if (x[i] <= 0) x[i] *= a;
}

// Convolution, kernel 5, stride 2, padding 2, along frequency, in `groups` groups; w is
// cout × (cin/groups) × 5.
void convK5S2(const float* in, int cin, int L, float* out, int cout, int Lout, int groups, const float* w, const float* b) {
  int cinG = cin / groups, coutG = cout / groups;
  for (int o = 0; o < cout; ++o) {
    int g = o / coutG;
    for (int f = 0; f < Lout; ++f) {
      float s = b[o];
      for (int i = 0; i < cinG; ++i) {
        const float* x = in + (g * cinG + i) * L;
        const float* k = w + (o * cinG + i) * 5;
        for (int t = 0; t < 5; ++t) {
          int at = 2 * f + t - 2;
          if (at >= 0 && at < L) s += k[t] * x[at];
        }
      }
      out[o * Lout + f] = s;
    }
  }
}

// Subband feature extraction, kernel 3: channel c becomes 3c, 3c+1, 3c+2 holding the value at
// f − 1, f and f + 1.
void sfe(const float* in, int cin, int L, float* out) {
  for (int c = 0; c < cin; ++c)
    for (int k = 0; k < 3; ++k)
      for (int f = 0; f < L; ++f) {
        int at = f + k - 1;
        out[(3 * c + k) * L + f] = at >= 0 && at < L ? in[c * L + at] : 0.0f;
      }
}

void layerNorm(float* v, const float* gain, const float* bias) {
  double sum = 0, sq = 0;
  for (int i = 0; i < F * C; ++i) sum += v[i];
  double mean = sum / (F * C);
  for (int i = 0; i < F * C; ++i) sq += (v[i] - mean) * (v[i] - mean);
  float inv = float(1 / std::sqrt(sq / (F * C) + 1e-8));
  for (int i = 0; i < F * C; ++i) v[i] = float(v[i] - mean) * inv * gain[i] + bias[i];
}

// out[f][j] = b[j] + Σ w[j][c] × in[f][c], over 33 vectors of 16.
void dense16(const float* in, float* out, const float* w, const float* b) {
  for (int f = 0; f < F; ++f)
    for (int j = 0; j < C; ++j) {
      float s = b[j];
      for (int c = 0; c < C; ++c) s += w[j * C + c] * in[f * C + c];
      out[f * C + j] = s;
    }
}
}  // namespace

namespace gtcrn {
void gru_step(const float* x, float* h, int H, const float* wih, const float* whh, const float* bih, const float* bhh) {
  float gi[48], gh[48];
  for (int r = 0; r < 3 * H; ++r) {
    float a = bih[r], z = bhh[r];
    for (int i = 0; i < 8; ++i) a += wih[r * 8 + i] * x[i];
    for (int j = 0; j < H; ++j) z += whh[r * H + j] * h[j];
    gi[r] = a;
    gh[r] = z;
  }
  for (int j = 0; j < H; ++j) {
    float r = sigmoid(gi[j] + gh[j]);
    float z = sigmoid(gi[H + j] + gh[H + j]);
    float n = std::tanh(gi[2 * H + j] + r * gh[2 * H + j]);
    h[j] = (1 - z) * n + z * h[j];
  }
}

void convT_k5s2(const float* in, int cin, int L, float* out, int cout, int groups, const float* w, const float* b) {
  int Lout = 2 * L - 1, cinG = cin / groups, coutG = cout / groups;
  for (int o = 0; o < cout; ++o)
    for (int f = 0; f < Lout; ++f) out[o * Lout + f] = b[o];
  for (int i = 0; i < cin; ++i) {
    int g = i / cinG;
    for (int ol = 0; ol < coutG; ++ol) {
      float* y = out + (g * coutG + ol) * Lout;
      const float* k = w + (i * coutG + ol) * 5;
      for (int l = 0; l < L; ++l)
        for (int t = 0; t < 5; ++t) {
          int at = 2 * l + t - 2;
          if (at >= 0 && at < Lout) y[at] += k[t] * in[i * L + l];
        }
    }
  }
}

void pointwise(const float* in, int cin, int L, float* out, int cout, const float* w, const float* b) {
  for (int o = 0; o < cout; ++o)
    for (int f = 0; f < L; ++f) {
      float s = b[o];
      for (int i = 0; i < cin; ++i) s += w[o * cin + i] * in[i * L + f];
      out[o * L + f] = s;
    }
}
}  // namespace gtcrn

struct gtcrn_state {
  std::shared_ptr<const GtcrnWeights> w;
  Dsp::RealFft fft{512};
  float window[512];
  float frame[512];
  float overlap[256];
  float X[2 * 257], Y[2 * 257];
  float down[63], up[3][63];
  float downHist[62 + 768], upHist[62 + 256];
  float in16[256], out16[256];
  BlockState blocks[6];
  float interH[2][F][C];
  // Scratch for one frame.
  float feat[3][257], erbv[3][129], s9[9 * 129], e0[C * 65], skip1[C * 65], skip2[C * F], skips[3][C * F];
  float x[C * F], y[C * F], t24[24 * F], t16[C * F], t8[8 * F], d65[C * 65], mask[2 * 129];
  float v[F * C], r[F * C], o[F * C], z[F * C];

  void gtblock(const GtcrnWeights::Block& W, BlockState& S, const float* in, float* out);
  void dpgrnn(const GtcrnWeights::DualPath& W, float (*H)[C], const float* in, float* out);
  void model();
};

void gtcrn_state::gtblock(const GtcrnWeights::Block& W, BlockState& S, const float* in, float* out) {
  const float* x1 = in;
  const float* x2 = in + 8 * F;
  sfe(x1, 8, F, t24);
  gtcrn::pointwise(t24, 24, F, t16, C, W.pc1W, W.pc1B);
  prelu(t16, C * F, W.pc1A[0]);
  int d = S.dilation;
  for (int c = 0; c < C; ++c) {
    const float* frames[3] = {S.hist[c][0], S.hist[c][d], t16 + c * F};
    for (int f = 0; f < F; ++f) {
      float s = W.dcB[c];
      for (int tau = 0; tau < 3; ++tau)
        for (int k = 0; k < 3; ++k) {
          int at = f + k - 1;
          if (at >= 0 && at < F) s += W.dcW[c * 9 + tau * 3 + k] * frames[tau][at];
        }
      y[c * F + f] = s;
    }
    std::memmove(S.hist[c][0], S.hist[c][1], sizeof(float) * F * size_t(2 * d - 1));
    std::memcpy(S.hist[c][2 * d - 1], t16 + c * F, sizeof(float) * F);
  }
  prelu(y, C * F, W.dcA[0]);
  gtcrn::pointwise(y, C, F, t8, 8, W.pc2W, W.pc2B);
  float e[8];
  for (int c = 0; c < 8; ++c) {
    float s = 0;
    for (int f = 0; f < F; ++f) s += t8[c * F + f] * t8[c * F + f];
    e[c] = s / F;
  }
  gtcrn::gru_step(e, S.h, C, W.wih, W.whh, W.bih, W.bhh);
  for (int c = 0; c < 8; ++c) {
    float s = W.fb[c];
    for (int j = 0; j < C; ++j) s += W.fw[c * C + j] * S.h[j];
    float a = sigmoid(s);
    for (int f = 0; f < F; ++f) {
      out[(2 * c) * F + f] = t8[c * F + f] * a;
      out[(2 * c + 1) * F + f] = x2[c * F + f];
    }
  }
}

void gtcrn_state::dpgrnn(const GtcrnWeights::DualPath& W, float (*H)[C], const float* in, float* out) {
  for (int c = 0; c < C; ++c)
    for (int f = 0; f < F; ++f) v[f * C + c] = in[c * F + f];
  for (int g = 0; g < 2; ++g) {
    float h[4] = {0, 0, 0, 0};
    const auto& fwd = W.intra[2 * g];
    for (int f = 0; f < F; ++f) {
      gtcrn::gru_step(v + f * C + 8 * g, h, 4, fwd.wih, fwd.whh, fwd.bih, fwd.bhh);
      std::memcpy(r + f * C + 8 * g, h, sizeof h);
    }
    float hb[4] = {0, 0, 0, 0};
    const auto& bwd = W.intra[2 * g + 1];
    for (int f = F - 1; f >= 0; --f) {
      gtcrn::gru_step(v + f * C + 8 * g, hb, 4, bwd.wih, bwd.whh, bwd.bih, bwd.bhh);
      std::memcpy(r + f * C + 8 * g + 4, hb, sizeof hb);
    }
  }
  dense16(r, o, W.intraFw, W.intraFb);
  layerNorm(o, W.intraLw, W.intraLb);
  for (int i = 0; i < F * C; ++i) z[i] = v[i] + o[i];
  for (int f = 0; f < F; ++f) {
    for (int g = 0; g < 2; ++g) {
      const auto& gru = W.inter[g];
      gtcrn::gru_step(z + f * C + 8 * g, H[f] + 8 * g, 8, gru.wih, gru.whh, gru.bih, gru.bhh);
    }
    std::memcpy(r + f * C, H[f], sizeof(float) * C);
  }
  dense16(r, o, W.interFw, W.interFb);
  layerNorm(o, W.interLw, W.interLb);
  for (int c = 0; c < C; ++c)
    for (int f = 0; f < F; ++f) out[c * F + f] = z[f * C + c] + o[f * C + c];
}

void gtcrn_state::model() {
  const GtcrnWeights& W = *w;
  for (int k = 0; k < 257; ++k) {
    float re = X[2 * k], im = X[2 * k + 1];
    feat[0][k] = std::sqrt(re * re + im * im + 1e-12f);
    feat[1][k] = re;
    feat[2][k] = im;
  }
  for (int c = 0; c < 3; ++c) {
    std::memcpy(erbv[c], feat[c], sizeof(float) * 65);
    for (int b = 0; b < 64; ++b) {
      float s = 0;
      for (int j = 0; j < 192; ++j) s += W.erb[size_t(b)][size_t(j)] * feat[c][65 + j];
      erbv[c][65 + b] = s;
    }
  }
  sfe(&erbv[0][0], 3, 129, s9);
  convK5S2(s9, 9, 129, skip1, C, 65, 1, W.en0W, W.en0B);
  prelu(skip1, C * 65, W.en0A[0]);
  convK5S2(skip1, C, 65, skip2, C, F, 2, W.en1W, W.en1B);
  prelu(skip2, C * F, W.en1A[0]);
  const float* at = skip2;
  for (int b = 0; b < 3; ++b) {
    gtblock(W.enc[size_t(b)], blocks[b], at, skips[b]);
    at = skips[b];
  }
  dpgrnn(W.dp[0], interH[0], skips[2], x);
  dpgrnn(W.dp[1], interH[1], x, x);
  for (int b = 0; b < 3; ++b) {
    for (int i = 0; i < C * F; ++i) x[i] += skips[2 - b][i];
    gtblock(W.dec[size_t(b)], blocks[3 + b], x, x);
  }
  for (int i = 0; i < C * F; ++i) x[i] += skip2[i];
  gtcrn::convT_k5s2(x, C, F, d65, C, 2, W.de3W, W.de3B);
  prelu(d65, C * 65, W.de3A[0]);
  for (int i = 0; i < C * 65; ++i) d65[i] += skip1[i];
  gtcrn::convT_k5s2(d65, C, 65, mask, 2, 1, W.de4W, W.de4B);
  for (float& m : mask) m = std::tanh(m);
  for (int k = 0; k < 257; ++k) {
    float mr, mi;
    if (k < 65) {
      mr = mask[k];
      mi = mask[129 + k];
    } else {
      mr = mi = 0;
      for (int b = 0; b < 64; ++b) {
        float e = W.erb[size_t(b)][size_t(k - 65)];
        mr += e * mask[65 + b];
        mi += e * mask[129 + 65 + b];
      }
    }
    float re = X[2 * k], im = X[2 * k + 1];
    Y[2 * k] = re * mr - im * mi;
    Y[2 * k + 1] = im * mr + re * mi;
  }
}

gtcrn_state* gtcrn_create(std::shared_ptr<const GtcrnWeights> weights) {
  if (!weights) return nullptr;
  auto* st = new (std::nothrow) gtcrn_state;
  if (!st) return nullptr;
  if (!st->fft.valid()) {
    delete st;
    return nullptr;
  }
  st->w = std::move(weights);
  for (int n = 0; n < 512; ++n) st->window[n] = float(std::sqrt(0.5 * (1 - std::cos(2 * M_PI * n / 512))));
  double sum = 0;
  for (int i = 0; i < 63; ++i) {
    double x = (i - 31) / 3.0;
    double s = std::fabs(x) < 1e-6 ? 1.0 / 3 : std::sin(M_PI * x) / (M_PI * x) / 3;
    st->down[i] = float((0.5 - 0.5 * std::cos(2 * M_PI * i / 62)) * s);
    sum += st->down[i];
  }
  for (float& t : st->down) t = float(t / sum);
  const double centre[3] = {31, 30.666666, 30.333334};
  for (int p = 0; p < 3; ++p) {
    double total = 0;
    for (int i = 0; i < 63; ++i) {
      double x = i - centre[p];
      double s = std::fabs(x) < 1e-6 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
      st->up[p][i] = float((0.5 - 0.5 * std::cos(2 * M_PI * i / 62)) * s);
      total += st->up[p][i];
    }
    for (float& t : st->up[p]) t = float(t / total);
  }
  gtcrn_reset(st);
  return st;
}

extern "C" {
void gtcrn_destroy(gtcrn_state* st) { delete st; }

void gtcrn_reset(gtcrn_state* st) {
  if (!st) return;
  const int dilations[6] = {1, 2, 5, 5, 2, 1};
  for (int b = 0; b < 6; ++b) {
    std::memset(&st->blocks[b], 0, sizeof(BlockState));
    st->blocks[b].dilation = dilations[b];
  }
  std::memset(st->interH, 0, sizeof st->interH);
  std::memset(st->frame, 0, sizeof st->frame);
  std::memset(st->overlap, 0, sizeof st->overlap);
  std::memset(st->downHist, 0, sizeof st->downHist);
  std::memset(st->upHist, 0, sizeof st->upHist);
}

void gtcrn_process(gtcrn_state* st, const float* in, float* out) {
  std::memmove(st->frame, st->frame + 256, sizeof(float) * 256);
  std::memcpy(st->frame + 256, in, sizeof(float) * 256);
  float* t = st->fft.time();
  for (int n = 0; n < 512; ++n) t[n] = st->frame[n] * st->window[n];
  st->fft.forward();
  std::memcpy(st->X, st->fft.bins(), sizeof st->X);
  st->model();
  // The inverse of a real signal takes only the real parts of the first and last bins.
  st->Y[1] = st->Y[2 * 256 + 1] = 0;
  std::memcpy(st->fft.bins(), st->Y, sizeof st->Y);
  st->fft.inverse();
  for (int n = 0; n < 512; ++n) t[n] = t[n] / 512 * st->window[n];
  for (int n = 0; n < 256; ++n) out[n] = st->overlap[n] + t[n];
  std::memcpy(st->overlap, t + 256, sizeof(float) * 256);
}

void gtcrn_process_48k(gtcrn_state* st, const float* in, float* out) {
  float* x = st->downHist + 62;  // x[j] for j ≥ −62
  std::memcpy(x, in, sizeof(float) * 768);
  for (int m = 0; m < 256; ++m) {
    float s = 0;
    for (int k = 0; k < 63; ++k) s += st->down[k] * x[3 * m + 2 - k];
    st->in16[m] = s;
  }
  std::memmove(st->downHist, st->downHist + 768, sizeof(float) * 62);
  gtcrn_process(st, st->in16, st->out16);
  float* y = st->upHist + 62;
  std::memcpy(y, st->out16, sizeof(float) * 256);
  for (int m = 0; m < 256; ++m)
    for (int p = 0; p < 3; ++p) {
      float s = 0;
      for (int t = 0; t < 63; ++t) s += st->up[p][t] * y[m - t];
      out[3 * m + p] = s;
    }
  std::memmove(st->upHist, st->upHist + 256, sizeof(float) * 62);
}

int32_t gtcrn_delay_48k(void) { return 890; }
}
