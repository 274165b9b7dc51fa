#pragma once
// The per-sample compressor and limiter: a soft-knee gain computer, attack and release
// smoothing of the gain reduction, and an optional look-ahead delay so the gain acts on
// delayed sound. Settings are written between blocks by the thread that runs it.
#include <memory>

struct Dynamics {
  float T = 0;       // threshold, dB
  float W = 0;       // knee width, dB
  float R = 1;       // ratio
  float att = 0;     // attack coefficient per sample
  float rel = 0;     // release coefficient per sample
  float makeup = 1;  // linear
  bool on = false;
  float red = 0;  // present gain reduction, dB
  std::unique_ptr<float[]> la;  // look-ahead stereo frames, interleaved
  // Per-sample reductions of the block being run, made with the record so the render thread
  // never allocates.
  static constexpr int kBlock = 1024;
  std::unique_ptr<float[]> work{new float[kBlock]};
  int laN = 0;
  int laPos = 0;

  // Gives the record a zeroed look-ahead of `ms` milliseconds (main thread, before use).
  void lookahead(double ms);
  // Sets threshold, knee, ratio, coefficients, make-up and switch at once.
  void set(float threshold, float knee, float ratio, float attack, float release, float makeupGain, bool isOn);
  // Whether running it would change anything: a look-ahead, on, or a reduction still decaying.
  bool active() const { return la || on || red >= 0.001f; }
  // Runs over a block in place.
  void process(float* l, float* r, int n);

  // A coefficient for a time constant of `seconds` at 48 kHz.
  static float coefficient(double seconds);

 private:
  void run(float* l, float* r, int n);  // at most kBlock frames
};
