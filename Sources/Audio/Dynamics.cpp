#include "Audio/Dynamics.h"

#include <cmath>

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
  float* buf = la.get();
  for (int i = 0; i < n; ++i) {
    if (on) {
      float peak = std::fmax(std::fabs(l[i]), std::fabs(r[i]));
      float want = 0;
      if (peak > 0.0001f) {
        float x = 20.0f * std::log10(peak);
        float d = x - T;
        float out;
        if (2 * d < -W) out = x;
        else if (W > 0 && 2 * std::fabs(d) <= W) out = x + (1 / R - 1) * (d + W / 2) * (d + W / 2) / (2 * W);
        else out = T + d / R;
        want = std::fmax(x - out, 0.0f);
      }
      red += (want - red) * (want > red ? att : rel);
    } else if (red > 0) {
      red += (0 - red) * rel;
    }
    if (buf) {
      float dl = buf[2 * laPos], dr = buf[2 * laPos + 1];
      buf[2 * laPos] = l[i];
      buf[2 * laPos + 1] = r[i];
      l[i] = dl;
      r[i] = dr;
      if (++laPos >= laN) laPos = 0;
    }
    float g = red > 0.0001f ? std::pow(10.0f, -red / 20.0f) : 1.0f;
    if (on) g *= makeup;
    l[i] *= g;
    r[i] *= g;
  }
}
