#pragma once
// The equaliser's live sections run in series over a block of left and right, in place.
#include "Audio/Biquad.h"

namespace EqCascade {
// Runs m sections (coefficients c[k], states s[k]) one after another over n frames.
void run(const BiquadCoefs* const* c, BiquadState* const* s, int m, float* l, float* r, int n);
}  // namespace EqCascade
