#pragma once
// What both denoise wrappers share: the mono sum of a stereo block is gathered into frames
// for the engine, the raw input waits in rings so the dry sound comes out exactly `latency`
// samples late like the denoised one, and the two are crossfaded with gains ramped across
// the block (the denoised sound is mono on both sides). A frame the engine returns with a
// non-finite sample restarts the engine and plays dry at the same delay, never silence.
// No allocation after construction; one thread at a time.
#include <algorithm>
#include <cmath>
#include <cstring>

class DryWet {
 public:
  static constexpr int kRing = 4096;  // room for the slowest engine's latency
  static constexpr int kMaxFrame = 768;

  // frame ≤ kMaxFrame, latency < kRing; the engine sees samples × scale.
  DryWet(int frame, int latency, float scale) : frame_(frame), latency_(latency), scale_(scale) { clear(); }

  void clear() {
    std::memset(in_, 0, sizeof in_);
    std::memset(out_, 0, sizeof out_);
    std::memset(dryL_, 0, sizeof dryL_);
    std::memset(dryR_, 0, sizeof dryR_);
    outDry_ = false;
    fill_ = ring_ = 0;
    levelIn_ = levelOut_ = 0;
  }

  // `run(in, out)` processes one frame; `restart()` resets the engine after a failed frame.
  template <typename Run, typename Restart>
  void process(float* left, float* right, int frames, float wetFrom, float wetTo, float dryFrom, float dryTo, Run&& run,
               Restart&& restart) {
    float wetStep = (wetTo - wetFrom) / float(frames), dryStep = (dryTo - dryFrom) / float(frames);
    double sumIn = 0, sumOut = 0;
    for (int i = 0; i < frames; ++i) {
      float wetG = wetFrom + float(i) * wetStep, dryG = dryFrom + float(i) * dryStep;
      dryL_[ring_] = left[i];
      dryR_[ring_] = right[i];
      int from = (ring_ - latency_ + kRing) % kRing;
      float dl = dryL_[from], dr = dryR_[from];
      float mono = (left[i] + right[i]) * 0.5f;
      float wet = out_[fill_];
      bool dryNow = outDry_;
      in_[fill_] = mono * scale_;
      if (++fill_ == frame_) {
        fill_ = 0;
        run(in_, scratch_);
        bool finite = true;
        for (int k = 0; k < frame_; ++k) {
          finite = finite && std::isfinite(scratch_[k]);
          out_[k] = scratch_[k] / scale_;
        }
        outDry_ = !finite;
        if (!finite) restart();
      }
      if (dryNow) {
        left[i] = dl * (dryG + wetG);
        right[i] = dr * (dryG + wetG);
      } else {
        left[i] = dl * dryG + wet * wetG;
        right[i] = dr * dryG + wet * wetG;
      }
      ring_ = (ring_ + 1) % kRing;
      sumIn += double(mono) * mono;
      double o = (double(left[i]) + right[i]) * 0.5;
      sumOut += o * o;
    }
    float a = float(1 - std::exp(-double(frames) / 7200));
    levelIn_ += a * (float(sumIn / frames) - levelIn_);
    levelOut_ += a * (float(sumOut / frames) - levelOut_);
  }

  // The reduction in dB, 0 to 60; 0 for silence.
  float reductionDb() const {
    if (levelIn_ < 1e-10f) return 0;
    double r = 10 * std::log10((double(levelIn_) + 1e-10) / (double(levelOut_) + 1e-10));
    return r > 0 ? float(std::min(r, 60.0)) : 0.0f;
  }

 private:
  int frame_, latency_;
  float scale_;
  float in_[kMaxFrame], out_[kMaxFrame], scratch_[kMaxFrame];
  bool outDry_ = false;
  int fill_ = 0;
  float dryL_[kRing], dryR_[kRing];
  int ring_ = 0;
  float levelIn_ = 0, levelOut_ = 0;
};
