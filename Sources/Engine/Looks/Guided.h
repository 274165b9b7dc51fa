#pragma once
// The edge-preserving guided filter that refines a person mask against the picture: in every
// window it fits the mask as a linear function of the picture's luminance. Box means are
// separable (along each row, then down the columns) and each window is summed on its own, so
// nothing drifts and both passes run over whole vectors of pixels at once. The record keeps
// its buffers between calls while the output size stays.
#include <cstdint>
#include <vector>

struct Guided {
  std::vector<float> M[4];    // box means of I, p, I², I·p (then of a and b in the first two)
  std::vector<float> S[4];    // the planes being averaged, then their sums along the rows
  std::vector<float> across;  // 1 / the clipped window's width at each column
  std::vector<float> P, line;
  // Where each output column reads the mask: the two source columns and the weight of the second.
  struct Tap {
    int i0, i1;
    float f;
  };
  std::vector<Tap> ax;
  int W = 0, H = 0;

  // guide: W·H luminances 0..1, row-major; mask: mw·mh values 0..1 (resampled bilinearly to
  // W x H); r: box radius; eps: regularisation. Returns W·H values clamped to 0..1.
  std::vector<float> run(const std::vector<float>& guide, const std::vector<float>& mask, int mw, int mh, int W,
                         int H, int r, double eps);

 private:
  // M[k] = the box mean of S[k] for k below `planes`; S is used as scratch.
  void boxMeans(int planes, int r);
};
