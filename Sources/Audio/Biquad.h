#pragma once
// The equaliser's second-order sections: band types, coefficients from the well-known
// cookbook formulas (computed on the main thread), and the per-sample filter state.
#include <optional>
#include <string>

enum class EQBandType { lowcut, lowshelf, bell, notch, highshelf, highcut };

namespace EQBand {
// The band type of a stored name; anything unknown reads as a bell.
EQBandType type(const std::string& name);
std::string name(EQBandType type);
}  // namespace EQBand

// Already divided by a0. The default is pass-through.
struct BiquadCoefs {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  bool passThrough() const { return b0 == 1 && b1 == a1 && b2 == a2; }
};

// Transposed direct form II state, left and right.
struct BiquadState {
  float l1 = 0, l2 = 0, r1 = 0, r2 = 0;
};

// Coefficients for a band at 48 kHz. Frequency, q and gain are clamped to what the
// equaliser offers; a band that is off is exactly pass-through.
BiquadCoefs biquadCoefs(EQBandType type, double f, double q, double gainDb, bool on);

// The section's magnitude in dB at `hz` (for graphs and checks).
double biquadMagnitudeDb(const BiquadCoefs& c, double hz);
