#pragma once
// The operators of the segmentation networks, on NHWC 32-bit float tensors. Shapes are checked
// by the graph before any of these run: the kernels trust them and do no checking of their own.
// Weights come repacked by the graph so the innermost loop runs over contiguous output channels,
// which the compiler vectorises.
#include <cstdint>
#include <limits>

namespace TfliteKernels {
struct Shape {
  int n = 1, h = 1, w = 1, c = 1;
  int64_t count() const { return int64_t(n) * h * w * c; }
};

// The clamp of a fused activation: none, RELU, RELU_N1_TO_1, RELU6.
struct Clamp {
  float lo = -std::numeric_limits<float>::infinity();
  float hi = std::numeric_limits<float>::infinity();
  static Clamp of(int activation);
};

// A sliding window: kernel size, strides and the padding before the first row and column.
struct Window {
  int kh = 1, kw = 1, strideH = 1, strideW = 1, padTop = 0, padLeft = 0;
};

// Output size along one axis, and the padding before it, for SAME or VALID padding.
int outSize(int in, int k, int stride, bool same);
int padBefore(int in, int k, int stride, bool same);

// Weights [kh][kw][in channels][out channels padded]; bias per padded output channel; the
// padding channels (up to the next multiple of 8) hold zeros. `zeros` holds at least as many
// zeros as there are input channels (what the picture's padding reads).
int paddedChannels(int channels);
void conv(const float* in, Shape is, const float* weights, const float* bias, const float* zeros, float* out,
          Shape os, Window win, Clamp clamp);
// Weights [kh][kw][out channels]; out channel k reads input channel k / multiplier.
void depthwise(const float* in, Shape is, const float* weights, const float* bias, int multiplier, float* out,
               Shape os, Window win, Clamp clamp);
// Transposed convolution: every input pixel spreads its kernel over the output.
// Weights [kh][kw][out channels][in channels]; padding is cut from the top left of the output.
void transposeConv(const float* in, Shape is, const float* weights, const float* bias, float* out, Shape os,
                   Window win);
// The mean of the cells of each window that lie inside the picture.
void averagePool(const float* in, Shape is, float* out, Shape os, Window win, Clamp clamp);
// The mean over height and width, per batch and channel.
void spatialMean(const float* in, Shape is, float* out);
void resizeBilinear(const float* in, Shape is, float* out, Shape os, bool alignCorners, bool halfPixelCenters);

enum class Binary { add, mul };
// Element by element with broadcasting: each dimension of a and b equals the output's or is 1.
void binary(Binary op, const float* a, Shape as, const float* b, Shape bs, float* out, Shape os, Clamp clamp);

// Each value clamped (RELU, RELU6).
void bound(const float* in, float* out, int64_t n, Clamp clamp);
void hardSwish(const float* in, float* out, int64_t n);
void logistic(const float* in, float* out, int64_t n);
}  // namespace TfliteKernels
