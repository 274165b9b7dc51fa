#include "Audio/Loudness.h"

#include <algorithm>
#include <cmath>

namespace {
// The published 48 kHz coefficients of the two K-weighting stages.
constexpr double kShelfB[3] = {1.53512485958697, -2.69169618940638, 1.19839281085285};
constexpr double kShelfA[2] = {-1.69065929318241, 0.73248077421585};
constexpr double kHighB[3] = {1.0, -2.0, 1.0};
constexpr double kHighA[2] = {-1.99004745483398, 0.99007225036621};

// Left and right side by side: one section step serves both.
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

struct Lanes {
  Pair x1, x2, y1, y2;
};

[[gnu::always_inline]] inline Pair run(Lanes& s, const double* b, const double* a, Pair x) {
  Pair y = b[0] * x + b[1] * s.x1 + b[2] * s.x2 - a[0] * s.y1 - a[1] * s.y2;
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}
}  // namespace

void KWeight::process(const float* l, const float* r, int n) {
  // The states live in registers for the block, not in the members the ring's stores could alias.
  Lanes s1 = {{s1l_.x1, s1r_.x1}, {s1l_.x2, s1r_.x2}, {s1l_.y1, s1r_.y1}, {s1l_.y2, s1r_.y2}};
  Lanes s2 = {{s2l_.x1, s2r_.x1}, {s2l_.x2, s2r_.x2}, {s2l_.y1, s2r_.y1}, {s2l_.y2, s2r_.y2}};
  double sum = sum_;
  for (int i = 0; i < n; ++i) {
    Pair y = run(s2, kHighB, kHighA, run(s1, kShelfB, kShelfA, Pair{double(l[i]), double(r[i])}));
    sum += y[0] * y[0] + y[1] * y[1];
    if (++count_ == kBlock) {
      int64_t b = blocks_.load(std::memory_order_relaxed);
      ring_[size_t(b % kRing)].store(sum / kBlock, std::memory_order_relaxed);
      blocks_.store(b + 1, std::memory_order_release);
      sum = 0;
      count_ = 0;
    }
  }
  sum_ = sum;
  auto keep = [](Section& left, Section& right, const Lanes& s) {
    left = {s.x1[0], s.x2[0], s.y1[0], s.y2[0]};
    right = {s.x1[1], s.x2[1], s.y1[1], s.y2[1]};
  };
  keep(s1l_, s1r_, s1);
  keep(s2l_, s2r_, s2);
  // Silence decays the filter states into denormals; flush them.
  for (Section* s : {&s1l_, &s2l_, &s1r_, &s2r_})
    for (double* v : {&s->x1, &s->x2, &s->y1, &s->y2})
      if (std::fabs(*v) < 1e-30) *v = 0;
}

LoudnessMeter::LoudnessMeter() : hist_(kBins, 0), histE_(kBins, 0) {}

void LoudnessMeter::reset() {
  std::fill(hist_.begin(), hist_.end(), 0);
  std::fill(histE_.begin(), histE_.end(), 0);
  n_ = 0;
  e_ = 0;
  v_.i = -70;
  recent_.clear();
}

void LoudnessMeter::take(const KWeight& kw) {
  int64_t done = kw.blocks();
  if (done - read_ > KWeight::kRing) read_ = done - KWeight::kRing;
  for (; read_ < done; ++read_) add(kw.power(read_));
}

void LoudnessMeter::add(double block) {
  // A block of infinite or undefined power (a broken sample upstream) counts as silence: it
  // must not become a loudness, nor a histogram bin.
  if (!std::isfinite(block)) block = 0;
  last4_.push_back(block);
  if (last4_.size() > 4) last4_.pop_front();
  double P = 0;
  for (double b : last4_) P += b;
  P /= double(last4_.size());
  if (P > 1e-12) {
    double m = lufs(P);
    v_.m = std::max(m, -70.0);
    if (m > -70) {
      int bin = std::min(int((m + 70) * 10), kBins - 1);
      hist_[size_t(bin)] += 1;
      histE_[size_t(bin)] += P;
      n_ += 1;
      e_ += P;
    }
  } else {
    v_.m = -70;
  }
  recent_.push_back(P);
  if (recent_.size() > 30) recent_.pop_front();
  double S = 0;
  for (double p : recent_) S += p;
  S /= double(recent_.size());
  v_.s = S > 1e-12 ? std::max(lufs(S), -70.0) : -70;
  if (n_ > 0) {
    double mean = e_ / double(n_);
    double gate = mean > 1e-12 ? lufs(mean) - 10 : -80;
    double F = 0, E = 0;
    for (int j = 0; j < kBins; ++j) {
      if (!hist_[size_t(j)] || (j + 0.5) / 10 - 70 <= gate) continue;
      F += hist_[size_t(j)];
      E += histE_[size_t(j)];
    }
    v_.i = F < 1 ? -70 : (E / F > 1e-12 ? std::max(lufs(E / F), -70.0) : -70);
  }
}
