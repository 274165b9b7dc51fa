#include "Audio/Spectrum.h"

#include <algorithm>
#include <cmath>

Spectrum& Spectrum::shared() {
  static Spectrum s;
  return s;
}

Spectrum::Setup* Spectrum::setup(int n) {
  auto it = setups_.find(n);
  if (it != setups_.end()) return it->second.fft->valid() ? &it->second : nullptr;
  Setup s;
  s.fft = std::make_unique<Dsp::RealFft>(n);
  s.window.resize(size_t(n));
  for (int j = 0; j < n; ++j)
    s.window[size_t(j)] = float(0.42 - 0.5 * std::cos(2 * M_PI * j / n) + 0.08 * std::cos(4 * M_PI * j / n));
  auto& kept = setups_[n] = std::move(s);
  return kept.fft->valid() ? &kept : nullptr;
}

std::vector<float> Spectrum::db(const float* ring, int pos, int ringN, int n) {
  if (!ring || !Dsp::powerOfTwo(n) || n > ringN || pos < 0 || pos >= ringN) return {};
  Setup* s = setup(n);
  if (!s) return {};
  float* x = s->fft->time();
  for (int i = 0; i < n; ++i) x[i] = ring[(pos - n + i + 2 * ringN) % ringN] * s->window[size_t(i)];
  s->fft->forward();
  const float* bins = s->fft->bins();
  std::vector<float> out(static_cast<size_t>(n / 2));
  for (int k = 0; k < n / 2; ++k) {
    double re = bins[2 * k], im = k ? bins[2 * k + 1] : 0;
    double m = std::sqrt(re * re + im * im) / n;
    out[size_t(k)] = m > 1e-10 ? float(20 * std::log10(m)) : -200.0f;
  }
  return out;
}

namespace {
// The mean level of the bins from `near` to `far` places away on both sides of c.
std::pair<double, int> around(const std::vector<float>& s, int c, int near, int far) {
  double sum = 0;
  int count = 0;
  int size = int(s.size());
  for (int d = near; d <= far; ++d)
    for (int j : {c - d, c + d})
      if (j >= 0 && j < size) {
        sum += s[size_t(j)];
        ++count;
      }
  return {count ? sum / count : 0, count};
}
}  // namespace

int Spectrum::howl(const std::vector<float>& s, double binHz) {
  if (s.size() < 61 || !(binHz > 0)) return -1;
  int lo = int(std::ceil(150 / binHz));
  int hi = std::min(int(std::floor(8000 / binHz)), int(s.size()) - 12);
  int best = -1;
  float level = -200;
  for (int b = std::max(lo, 0); b <= hi; ++b)
    if (s[size_t(b)] > level) {
      level = s[size_t(b)];
      best = b;
    }
  if (best < 0 || level < -30) return -1;
  auto [mean, count] = around(s, best, 6, 40);
  return count && level > mean + 25 ? best : -1;
}

Spectrum::Peak Spectrum::peak(const std::vector<float>& s, double hz, double binHz) {
  if (s.empty() || !(binHz > 0) || !std::isfinite(hz / binHz)) return {};
  int count = int(s.size());
  double at = std::round(hz / binHz);
  if (at < 0 || at >= count) return {};
  int c = int(at);
  Peak p;
  for (int j = std::max(c - 1, 0); j <= std::min(c + 1, count - 1); ++j) p.db = std::max(p.db, s[size_t(j)]);
  auto [mean, n] = around(s, c, 4, 20);
  p.narrow = n ? float(p.db - mean) : 0.0f;
  return p;
}
