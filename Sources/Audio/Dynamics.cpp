#include "Audio/Dynamics.h"

#include <algorithm>
#include <cmath>

#include "Audio/FastMath.h"
#include "Helpers/Wide.h"

void Dynamics::lookahead(double ms) {
  laN = int(ms / 1000.0 * 48000.0);
  laPos = 0;
  la.reset(laN > 0 ? new float[size_t(laN) * 2]() : nullptr);
}

void Dynamics::set(float threshold, float knee, float ratio, float attack, float release, float makeupGain, bool isOn) {
  T = threshold;
  W = knee;
  R = ratio;
  att = attack;
  rel = release;
  makeup = makeupGain;
  on = isOn;
}

float Dynamics::coefficient(double seconds) { return float(1.0 - std::exp(-1.0 / (seconds * 48000.0))); }

void Dynamics::process(float* l, float* r, int n) {
  for (int at = 0; at < n; at += kBlock) run(l + at, r + at, std::min(kBlock, n - at));
}

// Three passes so only the smoothing, which needs the sample before, runs one sample at a time:
// the gain computer's wish per sample, the attack and release smoothing, then the gain (after
// the look-ahead delay). The wish and the gain loops have no branches or calls, so the compiler
// runs them several samples at once.
namespace {
typedef float F4 __attribute__((vector_size(4 * sizeof(float))));
}

VL_WIDE void Dynamics::run(float* l, float* r, int n) {
  float* red_ = work.get();
  constexpr float kLog2ToDb = 6.020599913279624f;     // 20·log10(2)
  constexpr float kDbToLog2 = -0.16609640474436813f;  // −log2(10) / 20
  if (on) {
    const float t = T, w = W, inv = 1 / R, slope = inv - 1, halfW = W / 2, knee = W > 0 ? 1 / (2 * W) : 0;
    for (int i = 0; i < n; ++i) {
      float al = std::fabs(l[i]), ar = std::fabs(r[i]);
      float peak = al > ar ? al : ar;
      float x = kLog2ToDb * FastMath::log2(peak > 0.0001f ? peak : 0.0001f);
      float d = x - t;
      float inKnee = x + slope * (d + halfW) * (d + halfW) * knee;
      float above = t + d * inv;  // a product, not a quotient per sample
      float out = (w > 0) & (2 * std::fabs(d) <= w) ? inKnee : above;
      out = 2 * d < -w ? x : out;
      float want = x - out;
      // NaN and silence (at most −80 dBFS) ask for nothing.
      red_[i] = (peak > 0.0001f) & (want > 0.0f) ? want : 0.0f;
    }
  } else {
    std::fill(red_, red_ + n, 0.0f);
  }
  // Switched off, every wish is 0 and the reduction only decays. The attack or the release
  // coefficient is picked, not branched to: which one applies flips with
  // every wave of the sound; the select (on one-lane vectors) is a blend, never a branch, and
  // runs beside the subtraction, so the chain from one sample to the next is short.
  // Every lane holds the same value, so no step spends an instruction clearing the others.
  const F4 ka = F4{} + att, kr = F4{} + rel;
  F4 v = F4{} + red;
  for (int i = 0; i < n; ++i) {
    float w = red_[i];
    F4 want = {w, w, w, w};
    F4 k = want > v ? ka : kr;
    v += (want - v) * k;
    red_[i] = v[0];
  }
  red = v[0];
  if (float* buf = la.get()) {
    for (int i = 0; i < n; ++i) {
      float dl = buf[2 * laPos], dr = buf[2 * laPos + 1];
      buf[2 * laPos] = l[i];
      buf[2 * laPos + 1] = r[i];
      l[i] = dl;
      r[i] = dr;
      if (++laPos >= laN) laPos = 0;
    }
  }
  const float gain = on ? makeup : 1.0f;
  for (int i = 0; i < n; ++i) {
    // Both sides of the choice are computed, so the loop has no branch and runs at full width.
    float q = red_[i];
    float e = FastMath::exp2(q * kDbToLog2);
    float g = (q > 0.0001f ? e : 1.0f) * gain;
    l[i] *= g;
    r[i] *= g;
  }
}
