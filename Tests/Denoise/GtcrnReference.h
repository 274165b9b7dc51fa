#pragma once
// A straight-loop double-precision rendering of the speech network's formulas, written apart
// from the program's code, to check it hop by hop. Slow on purpose: plain DFTs, no reuse.
#include <cmath>
#include <string>
#include <vector>

class GtcrnReference {
 public:
  explicit GtcrnReference(const std::vector<double>& weights) : w_(weights) {
    buildErb();
    for (int n = 0; n < 512; ++n) win_[n] = std::sqrt(0.5 * (1 - std::cos(2 * M_PI * n / 512)));
  }

  // One hop of 256 samples at 16 kHz.
  std::vector<double> hop(const std::vector<double>& in) {
    for (int n = 0; n < 256; ++n) frame_[n] = frame_[n + 256];
    for (int n = 0; n < 256; ++n) frame_[256 + n] = in[size_t(n)];
    std::vector<double> re(257), im(257);
    for (int k = 0; k < 257; ++k)
      for (int n = 0; n < 512; ++n) {
        double x = frame_[n] * win_[n];
        re[size_t(k)] += x * std::cos(2 * M_PI * k * n / 512);
        im[size_t(k)] -= x * std::sin(2 * M_PI * k * n / 512);
      }
    std::vector<double> ore, oim;
    network(re, im, ore, oim);
    std::vector<double> out(256);
    double syn[512];
    for (int n = 0; n < 512; ++n) {
      double s = ore[0] + ore[256] * ((n % 2) ? -1 : 1);
      for (int k = 1; k < 256; ++k) s += 2 * (ore[size_t(k)] * std::cos(2 * M_PI * k * n / 512) - oim[size_t(k)] * std::sin(2 * M_PI * k * n / 512));
      syn[n] = s / 512 * win_[n];
    }
    for (int n = 0; n < 256; ++n) {
      out[size_t(n)] = overlap_[n] + syn[n];
      overlap_[n] = syn[256 + n];
    }
    return out;
  }

 private:
  using M = std::vector<std::vector<double>>;  // [channel][position]
  const std::vector<double>& w_;
  size_t at_ = 0;
  double erb_[64][257] = {};
  double win_[512], frame_[512] = {}, overlap_[256] = {};
  double hist_[6][16][10][33] = {};
  double traH_[6][16] = {};
  double interH_[2][33][16] = {};

  // Weights are read in file order afresh for every frame.
  const double* take(size_t n) {
    const double* p = w_.data() + at_;
    at_ += n;
    return p;
  }
  static double sig(double x) { return 1 / (1 + std::exp(-x)); }
  static M zeros(int c, int n) { return M(size_t(c), std::vector<double>(size_t(n), 0.0)); }
  static void prelu(M& x, double a) {
    for (auto& row : x)
      for (auto& v : row)
        if (v <= 0) v *= a;
  }

  void buildErb() {
    auto e = [](double f) { return 21.4 * std::log10(0.00437 * f + 1); };
    auto ie = [](double v) { return (std::pow(10.0, v / 21.4) - 1) / 0.00437; };
    int b[64];
    for (int i = 0; i < 64; ++i) b[i] = int(std::lround(ie(e(65.0 / 512 * 16000) + (e(8000) - e(65.0 / 512 * 16000)) * i / 63) / 16000 * 512));
    for (int j = b[0]; j < b[1]; ++j) erb_[0][j] = (b[1] - j + 1e-12) / (b[1] - b[0] + 1e-12);
    for (int i = 1; i < 63; ++i) {
      for (int j = b[i - 1]; j < b[i]; ++j) erb_[i][j] = (j - b[i - 1] + 1e-12) / (b[i] - b[i - 1] + 1e-12);
      for (int j = b[i]; j < b[i + 1]; ++j) erb_[i][j] = (b[i + 1] - j + 1e-12) / (b[i + 1] - b[i] + 1e-12);
    }
    for (int j = b[62]; j <= b[63]; ++j) erb_[63][j] = 1 - erb_[62][j];
    for (auto& row : erb_)
      for (auto& v : row) v = std::fabs(v);
  }

  static M sfe(const M& x) {
    int L = int(x[0].size());
    M o = zeros(int(x.size()) * 3, L);
    for (size_t c = 0; c < x.size(); ++c)
      for (int k = 0; k < 3; ++k)
        for (int f = 0; f < L; ++f)
          if (f + k - 1 >= 0 && f + k - 1 < L) o[3 * c + size_t(k)][size_t(f)] = x[c][size_t(f + k - 1)];
    return o;
  }
  // Strided convolution (kernel 5, stride 2, padding 2), groups.
  static M conv(const M& x, int cout, int Lout, int groups, const double* w, const double* b) {
    int cin = int(x.size()), L = int(x[0].size()), cg = cin / groups, og = cout / groups;
    M o = zeros(cout, Lout);
    for (int oc = 0; oc < cout; ++oc)
      for (int f = 0; f < Lout; ++f) {
        double s = b[oc];
        for (int i = 0; i < cg; ++i)
          for (int t = 0; t < 5; ++t) {
            int p = 2 * f + t - 2;
            if (p >= 0 && p < L) s += w[(oc * cg + i) * 5 + t] * x[size_t(oc / og * cg + i)][size_t(p)];
          }
        o[size_t(oc)][size_t(f)] = s;
      }
    return o;
  }
  static M convT(const M& x, int cout, int groups, const double* w, const double* b) {
    int cin = int(x.size()), L = int(x[0].size()), cg = cin / groups, og = cout / groups;
    M o = zeros(cout, 2 * L - 1);
    for (int oc = 0; oc < cout; ++oc)
      for (auto& v : o[size_t(oc)]) v = b[oc];
    for (int i = 0; i < cin; ++i)
      for (int k = 0; k < og; ++k)
        for (int l = 0; l < L; ++l)
          for (int t = 0; t < 5; ++t) {
            int p = 2 * l + t - 2;
            if (p >= 0 && p < 2 * L - 1) o[size_t(i / cg * og + k)][size_t(p)] += w[(i * og + k) * 5 + t] * x[size_t(i)][size_t(l)];
          }
    return o;
  }
  static M point(const M& x, int cout, const double* w, const double* b) {
    int cin = int(x.size()), L = int(x[0].size());
    M o = zeros(cout, L);
    for (int oc = 0; oc < cout; ++oc)
      for (int f = 0; f < L; ++f) {
        double s = b[oc];
        for (int i = 0; i < cin; ++i) s += w[oc * cin + i] * x[size_t(i)][size_t(f)];
        o[size_t(oc)][size_t(f)] = s;
      }
    return o;
  }
  static void gru(const double* x, double* h, int H, const double* wih, const double* whh, const double* bih, const double* bhh) {
    std::vector<double> nh(static_cast<size_t>(H));
    for (int j = 0; j < H; ++j) {
      double g[3], q[3];
      for (int part = 0; part < 3; ++part) {
        int row = part * H + j;
        g[part] = bih[row];
        q[part] = bhh[row];
        for (int i = 0; i < 8; ++i) g[part] += wih[row * 8 + i] * x[i];
        for (int i = 0; i < H; ++i) q[part] += whh[row * H + i] * h[i];
      }
      double r = sig(g[0] + q[0]), z = sig(g[1] + q[1]), n = std::tanh(g[2] + r * q[2]);
      nh[size_t(j)] = (1 - z) * n + z * h[j];
    }
    for (int j = 0; j < H; ++j) h[j] = nh[size_t(j)];
  }

  M gtblock(const M& x, int index, int d) {
    const double *pc1w = take(384), *pc1b = take(16), *pc1a = take(1), *dcw = take(144), *dcb = take(16), *dca = take(1);
    const double *pc2w = take(128), *pc2b = take(8), *wih = take(384), *whh = take(768), *bih = take(48), *bhh = take(48);
    const double *fw = take(128), *fb = take(8);
    M x1(x.begin(), x.begin() + 8), x2(x.begin() + 8, x.end());
    M p = point(sfe(x1), 16, pc1w, pc1b);
    prelu(p, pc1a[0]);
    M dc = zeros(16, 33);
    for (int c = 0; c < 16; ++c) {
      auto& H = hist_[index][c];  // H[10 - k] is k frames back
      for (int f = 0; f < 33; ++f) {
        double s = dcb[c];
        for (int k = 0; k < 3; ++k) {
          int q = f + k - 1;
          if (q < 0 || q > 32) continue;
          s += dcw[c * 9 + 0 * 3 + k] * H[10 - 2 * d][q] + dcw[c * 9 + 1 * 3 + k] * H[10 - d][q] + dcw[c * 9 + 2 * 3 + k] * p[size_t(c)][size_t(q)];
        }
        dc[size_t(c)][size_t(f)] = s;
      }
      for (int t = 0; t < 9; ++t)
        for (int f = 0; f < 33; ++f) H[t][f] = H[t + 1][f];
      for (int f = 0; f < 33; ++f) H[9][f] = p[size_t(c)][size_t(f)];
    }
    prelu(dc, dca[0]);
    M y = point(dc, 8, pc2w, pc2b);
    double e[8];
    for (int c = 0; c < 8; ++c) {
      e[c] = 0;
      for (double v : y[size_t(c)]) e[c] += v * v / 33;
    }
    gru(e, traH_[index], 16, wih, whh, bih, bhh);
    M o = zeros(16, 33);
    for (int c = 0; c < 8; ++c) {
      double s = fb[c];
      for (int j = 0; j < 16; ++j) s += fw[c * 16 + j] * traH_[index][j];
      for (int f = 0; f < 33; ++f) {
        o[size_t(2 * c)][size_t(f)] = y[size_t(c)][size_t(f)] * sig(s);
        o[size_t(2 * c + 1)][size_t(f)] = x2[size_t(c)][size_t(f)];
      }
    }
    return o;
  }

  static void normAdd(std::vector<std::vector<double>>& v, const double* fw, const double* fb, const double* lw, const double* lb,
                      const std::vector<std::vector<double>>& add, std::vector<std::vector<double>>& out) {
    std::vector<std::vector<double>> o(33, std::vector<double>(16));
    double mean = 0, var = 0;
    for (int f = 0; f < 33; ++f)
      for (int j = 0; j < 16; ++j) {
        double s = fb[j];
        for (int c = 0; c < 16; ++c) s += fw[j * 16 + c] * v[size_t(f)][size_t(c)];
        o[size_t(f)][size_t(j)] = s;
        mean += s / 528;
      }
    for (auto& row : o)
      for (double s : row) var += (s - mean) * (s - mean) / 528;
    out = add;
    for (int f = 0; f < 33; ++f)
      for (int c = 0; c < 16; ++c)
        out[size_t(f)][size_t(c)] += (o[size_t(f)][size_t(c)] - mean) / std::sqrt(var + 1e-8) * lw[f * 16 + c] + lb[f * 16 + c];
  }

  M dpgrnn(const M& x, int index) {
    const double* intra[4][4];
    for (auto& g : intra) {
      g[0] = take(96), g[1] = take(48), g[2] = take(12), g[3] = take(12);
    }
    const double* inter[2][4];
    for (auto& g : inter) {
      g[0] = take(192), g[1] = take(192), g[2] = take(24), g[3] = take(24);
    }
    const double *ifw = take(256), *ifb = take(16), *ilw = take(528), *ilb = take(528);
    const double *efw = take(256), *efb = take(16), *elw = take(528), *elb = take(528);
    std::vector<std::vector<double>> v(33, std::vector<double>(16)), r(33, std::vector<double>(16)), z, o;
    for (int f = 0; f < 33; ++f)
      for (int c = 0; c < 16; ++c) v[size_t(f)][size_t(c)] = x[size_t(c)][size_t(f)];
    for (int g = 0; g < 2; ++g) {
      double h[4] = {}, hb[4] = {};
      for (int f = 0; f < 33; ++f) {
        gru(&v[size_t(f)][size_t(8 * g)], h, 4, intra[2 * g][0], intra[2 * g][1], intra[2 * g][2], intra[2 * g][3]);
        for (int j = 0; j < 4; ++j) r[size_t(f)][size_t(8 * g + j)] = h[j];
      }
      for (int f = 32; f >= 0; --f) {
        gru(&v[size_t(f)][size_t(8 * g)], hb, 4, intra[2 * g + 1][0], intra[2 * g + 1][1], intra[2 * g + 1][2], intra[2 * g + 1][3]);
        for (int j = 0; j < 4; ++j) r[size_t(f)][size_t(8 * g + 4 + j)] = hb[j];
      }
    }
    normAdd(r, ifw, ifb, ilw, ilb, v, z);
    std::vector<std::vector<double>> q(33, std::vector<double>(16));
    for (int f = 0; f < 33; ++f) {
      for (int g = 0; g < 2; ++g) gru(&z[size_t(f)][size_t(8 * g)], &interH_[index][f][8 * g], 8, inter[g][0], inter[g][1], inter[g][2], inter[g][3]);
      for (int c = 0; c < 16; ++c) q[size_t(f)][size_t(c)] = interH_[index][f][c];
    }
    normAdd(q, efw, efb, elw, elb, z, o);
    M out = zeros(16, 33);
    for (int f = 0; f < 33; ++f)
      for (int c = 0; c < 16; ++c) out[size_t(c)][size_t(f)] = o[size_t(f)][size_t(c)];
    return out;
  }

  static void addTo(M& a, const M& b) {
    for (size_t c = 0; c < a.size(); ++c)
      for (size_t f = 0; f < a[c].size(); ++f) a[c][f] += b[c][f];
  }

  void network(const std::vector<double>& re, const std::vector<double>& im, std::vector<double>& ore, std::vector<double>& oim) {
    at_ = 0;
    M feat = {std::vector<double>(257), re, im};
    for (int k = 0; k < 257; ++k) feat[0][size_t(k)] = std::sqrt(re[size_t(k)] * re[size_t(k)] + im[size_t(k)] * im[size_t(k)] + 1e-12);
    M e = zeros(3, 129);
    for (int c = 0; c < 3; ++c)
      for (int f = 0; f < 129; ++f) {
        if (f < 65) {
          e[size_t(c)][size_t(f)] = feat[size_t(c)][size_t(f)];
          continue;
        }
        for (int j = 65; j < 257; ++j) e[size_t(c)][size_t(f)] += erb_[f - 65][j] * feat[size_t(c)][size_t(j)];
      }
    const double *w0 = take(720), *b0 = take(16), *a0 = take(1);
    M s1 = conv(sfe(e), 16, 65, 1, w0, b0);
    prelu(s1, a0[0]);
    const double *w1 = take(640), *b1 = take(16), *a1 = take(1);
    M s2 = conv(s1, 16, 33, 2, w1, b1);
    prelu(s2, a1[0]);
    M s3 = gtblock(s2, 0, 1), s4 = gtblock(s3, 1, 2), s5 = gtblock(s4, 2, 5);
    M x = dpgrnn(s5, 0);
    x = dpgrnn(x, 1);
    addTo(x, s5);
    x = gtblock(x, 3, 5);
    addTo(x, s4);
    x = gtblock(x, 4, 2);
    addTo(x, s3);
    x = gtblock(x, 5, 1);
    addTo(x, s2);
    const double *w3 = take(640), *b3 = take(16), *a3 = take(1);
    M d = convT(x, 16, 2, w3, b3);
    prelu(d, a3[0]);
    addTo(d, s1);
    const double *w4 = take(160), *b4 = take(2);
    M m = convT(d, 2, 1, w4, b4);
    for (auto& row : m)
      for (auto& v : row) v = std::tanh(v);
    ore.assign(257, 0);
    oim.assign(257, 0);
    for (int k = 0; k < 257; ++k) {
      double mr = 0, mi = 0;
      if (k < 65) {
        mr = m[0][size_t(k)];
        mi = m[1][size_t(k)];
      } else {
        for (int b = 0; b < 64; ++b) {
          mr += erb_[b][k] * m[0][size_t(65 + b)];
          mi += erb_[b][k] * m[1][size_t(65 + b)];
        }
      }
      ore[size_t(k)] = re[size_t(k)] * mr - im[size_t(k)] * mi;
      oim[size_t(k)] = im[size_t(k)] * mr + re[size_t(k)] * mi;
    }
  }
};
