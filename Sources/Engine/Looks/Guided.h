#pragma once
// The edge-preserving guided filter that refines a person mask against the picture: in every
// window it fits the mask as a linear function of the picture's luminance. Box means come from
// summed-area tables, so the cost per pixel does not depend on the radius. The record keeps its
// buffers between calls while the output size stays.
#include <cstdint>
#include <vector>

struct Guided {
  std::vector<double> T[6];  // summed-area tables of I, p, I², I·p, a, b; (W+1)·(H+1) each
  std::vector<float> M[4];   // box means of I, p, I², I·p (then of a and b in the first two)
  std::vector<float> A, B, P;
  int W = 0, H = 0;

  // guide: W·H luminances 0..1, row-major; mask: mw·mh values 0..1 (resampled bilinearly to
  // W x H); r: box radius; eps: regularisation. Returns W·H values clamped to 0..1.
  std::vector<float> run(const std::vector<float>& guide, const std::vector<float>& mask, int mw, int mh, int W,
                         int H, int r, double eps);
};
