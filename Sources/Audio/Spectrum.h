#pragma once
// The shared dB spectrum of an analysis ring (periodic Blackman window), the howl finder and
// the peak measure used by feedback protection and the equaliser graph. Main thread only:
// transforms and windows are made on first use of each length and kept for the run.
#include <map>
#include <memory>
#include <vector>

#include "Platform/Dsp/RealFft.h"

class Spectrum {
 public:
  struct Peak {
    float db = -200;
    float narrow = 0;  // how far the peak stands above its neighbourhood, in dB
  };

  static Spectrum& shared();

  // The n/2 levels in dB of the n samples that end just before `pos` of a ring of `ringN`
  // samples; entry k is the band around k × 48000/n. Empty for n not a power of two within
  // 2 … ringN, or pos outside the ring.
  std::vector<float> db(const float* ring, int pos, int ringN, int n);
  // The bin of a howl between 150 Hz and 8 kHz, or −1.
  static int howl(const std::vector<float>& spectrum, double binHz);
  // The level at `hz` and how far it stands above its neighbourhood.
  static Peak peak(const std::vector<float>& spectrum, double hz, double binHz);

 private:
  struct Setup {
    std::unique_ptr<Dsp::RealFft> fft;
    std::vector<float> window;
  };
  Setup* setup(int n);
  std::map<int, Setup> setups_;
};
