#pragma once
// The network's small building blocks, open to tests.
namespace gtcrn {
// One GRU step: x has 8 values, h is H wide (H ≤ 16) and is replaced by the new state;
// weight rows are ordered reset, update, candidate.
void gru_step(const float* x, float* h, int H, const float* wih, const float* whh, const float* bih, const float* bhh);
// Transposed convolution, kernel 5, stride 2, padding 2, in two groups of equal size:
// in is cin × L, out is cout × (2L − 1), weight is cin × (cout/2) × 5 (cout/groups per input);
// out starts at the bias.
void convT_k5s2(const float* in, int cin, int L, float* out, int cout, int groups, const float* w, const float* b);
// out[o][f] = b[o] + Σ w[o][i] × in[i][f] for cin inputs and cout outputs over L positions.
void pointwise(const float* in, int cin, int L, float* out, int cout, const float* w, const float* b);
}  // namespace gtcrn
