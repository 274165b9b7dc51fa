// Each operator through a one-operator graph against a plain-loop reference written here, on
// small random tensors. The references follow the textbook definitions, not the kernels' loops.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Platform/Vision/TfliteGraph.h"

namespace {
using O = TfliteOperator;
using Dims = std::vector<int>;

int64_t count(const Dims& d) {
  int64_t n = 1;
  for (int x : d) n *= x;
  return n;
}

std::vector<float> noise(int64_t n, unsigned seed, float lo = -1, float hi = 1) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(lo, hi);
  std::vector<float> v(static_cast<size_t>(n));
  for (auto& x : v) x = u(rng);
  return v;
}

TfliteTensor constant(const Dims& shape, std::vector<float> values) {
  TfliteTensor t;
  t.shape = shape, t.constant = true, t.values = std::move(values);
  return t;
}

TfliteTensor ints(std::vector<int32_t> v) {
  TfliteTensor t;
  t.shape = {int(v.size())}, t.type = TfliteTensor::Int32, t.constant = true, t.ints = std::move(v);
  return t;
}

// A graph of one operator: tensor 0 is the input, the extra tensors follow, the output is last.
struct OneOp {
  TfliteModel model;
  OneOp(const Dims& in, std::vector<TfliteTensor> extra, const Dims& out, TfliteOperator op) {
    TfliteTensor input;
    input.shape = in;
    model.tensors.push_back(input);
    op.inputs = {0};
    for (auto& t : extra) {
      op.inputs.push_back(int(model.tensors.size()));
      model.tensors.push_back(std::move(t));
    }
    TfliteTensor output;
    output.shape = out;
    op.outputs = {int(model.tensors.size())};
    model.tensors.push_back(output);
    model.operators = {op};
    model.inputs = {0}, model.outputs = {op.outputs[0]};
  }
  std::vector<float> run(const std::vector<float>& input) {
    std::string error;
    auto g = TfliteGraph::make(model, &error);
    EXPECT_TRUE(g) << error;
    if (!g) return {};
    std::copy(input.begin(), input.end(), g->input());
    g->run();
    auto s = g->outputShape();
    return std::vector<float>(g->output(), g->output() + s.count());
  }
};

void expectNear(const std::vector<float>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], want[i], 1e-5) << "at " << i;
}

double act(double v, int a) {
  if (a == O::ActRelu) return std::max(v, 0.0);
  if (a == O::ActRelu6) return std::clamp(v, 0.0, 6.0);
  if (a == O::ActReluN1To1) return std::clamp(v, -1.0, 1.0);
  return v;
}

// SAME: as many outputs as strides fit, padding split with the smaller half before.
struct Axis {
  int out, pad;
};
Axis axis(int in, int k, int stride, bool same) {
  if (!same) return {(in - k) / stride + 1, 0};
  int out = (in + stride - 1) / stride;
  int total = std::max(0, (out - 1) * stride + k - in);
  return {out, total / 2};
}

struct ConvCase {
  int h, w, ic, oc, k, stride;
  bool same;
  int activation;
  bool depthwise;
  int multiplier;
};

class ConvTest : public ::testing::TestWithParam<ConvCase> {};

TEST_P(ConvTest, MatchesDirectSum) {
  const ConvCase c = GetParam();
  int oc = c.depthwise ? c.ic * c.multiplier : c.oc;
  Axis ay = axis(c.h, c.k, c.stride, c.same), ax = axis(c.w, c.k, c.stride, c.same);
  Dims wshape = c.depthwise ? Dims{1, c.k, c.k, oc} : Dims{oc, c.k, c.k, c.ic};
  auto in = noise(c.h * c.w * c.ic, 1), w = noise(count(wshape), 2), b = noise(oc, 3);
  TfliteOperator op;
  op.code = c.depthwise ? O::DepthwiseConv : O::Conv;
  op.same = c.same, op.strideW = op.strideH = c.stride, op.activation = c.activation;
  op.depthMultiplier = c.multiplier;
  OneOp g({1, c.h, c.w, c.ic}, {constant(wshape, w), constant({oc}, b)}, {1, ay.out, ax.out, oc}, op);
  std::vector<double> want;
  for (int y = 0; y < ay.out; ++y)
    for (int x = 0; x < ax.out; ++x)
      for (int o = 0; o < oc; ++o) {
        double sum = b[size_t(o)];
        for (int ky = 0; ky < c.k; ++ky)
          for (int kx = 0; kx < c.k; ++kx) {
            int iy = y * c.stride + ky - ay.pad, ix = x * c.stride + kx - ax.pad;
            if (iy < 0 || ix < 0 || iy >= c.h || ix >= c.w) continue;
            if (c.depthwise) {
              sum += double(in[size_t((iy * c.w + ix) * c.ic + o / c.multiplier)]) * w[size_t((ky * c.k + kx) * oc + o)];
            } else {
              for (int i = 0; i < c.ic; ++i)
                sum += double(in[size_t((iy * c.w + ix) * c.ic + i)]) * w[size_t(((o * c.k + ky) * c.k + kx) * c.ic + i)];
            }
          }
        want.push_back(act(sum, c.activation));
      }
  expectNear(g.run(in), want);
}

INSTANTIATE_TEST_SUITE_P(Tflite, ConvTest,
                         ::testing::Values(
                             // conv: SAME and VALID, strides 1 and 2, fused activations, a channel
                             // count that is not a multiple of the vector width, 1x1
                             ConvCase{7, 9, 3, 8, 3, 2, true, O::ActRelu, false, 1},
                             ConvCase{8, 6, 5, 16, 1, 1, true, O::None, false, 1},
                             ConvCase{6, 7, 4, 8, 3, 1, false, O::ActRelu6, false, 1},
                             ConvCase{5, 7, 3, 5, 3, 2, true, O::ActReluN1To1, false, 1},
                             ConvCase{9, 9, 2, 8, 5, 2, false, O::None, false, 1},
                             ConvCase{6, 5, 2, 8, 2, 1, true, O::None, false, 1},  // even kernel: the odd pad goes after
                             // 1x1 as a matrix product: pixels not a multiple of the tile, 16 + 8
                             // and 8 + 4 output channels
                             ConvCase{5, 7, 9, 24, 1, 1, true, O::ActRelu6, false, 1},
                             ConvCase{3, 3, 17, 12, 1, 1, false, O::ActReluN1To1, false, 1},
                             // depthwise: multiplier 1 and 2
                             ConvCase{7, 8, 8, 0, 3, 1, true, O::ActRelu, true, 1},
                             ConvCase{9, 6, 6, 0, 5, 2, true, O::None, true, 1},
                             ConvCase{7, 5, 20, 0, 3, 2, true, O::ActRelu6, true, 1},  // 16 in registers, 4 after
                             ConvCase{6, 7, 3, 0, 3, 2, false, O::ActRelu6, true, 2}));

struct TransposeCase {
  int h, w, ic, oc, k, stride;
  bool same;
};

class TransposeTest : public ::testing::TestWithParam<TransposeCase> {};

TEST_P(TransposeTest, MatchesScatteredKernels) {
  const TransposeCase c = GetParam();
  int fullH = (c.h - 1) * c.stride + c.k, fullW = (c.w - 1) * c.stride + c.k;
  int oh = c.same ? c.h * c.stride : fullH, ow = c.same ? c.w * c.stride : fullW;
  int padT = std::max(0, fullH - oh) / 2, padL = std::max(0, fullW - ow) / 2;
  auto in = noise(c.h * c.w * c.ic, 4), w = noise(c.oc * c.k * c.k * c.ic, 5), b = noise(c.oc, 6);
  TfliteOperator op;
  op.code = O::TransposeConvBias, op.same = c.same, op.strideW = op.strideH = c.stride;
  OneOp g({1, c.h, c.w, c.ic}, {constant({c.oc, c.k, c.k, c.ic}, w), constant({c.oc}, b)}, {1, oh, ow, c.oc}, op);
  // Scatter every input pixel over the full output, then cut the padding off.
  std::vector<double> full(size_t(fullH * fullW * c.oc), 0);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      for (int ky = 0; ky < c.k; ++ky)
        for (int kx = 0; kx < c.k; ++kx)
          for (int o = 0; o < c.oc; ++o)
            for (int i = 0; i < c.ic; ++i)
              full[size_t(((y * c.stride + ky) * fullW + x * c.stride + kx) * c.oc + o)] +=
                  double(in[size_t((y * c.w + x) * c.ic + i)]) * w[size_t(((o * c.k + ky) * c.k + kx) * c.ic + i)];
  std::vector<double> want;
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x)
      for (int o = 0; o < c.oc; ++o) {
        int fy = y + padT, fx = x + padL;
        want.push_back(b[size_t(o)] + (fy < fullH && fx < fullW ? full[size_t((fy * fullW + fx) * c.oc + o)] : 0));
      }
  expectNear(g.run(in), want);
}

INSTANTIATE_TEST_SUITE_P(Tflite, TransposeTest,
                         ::testing::Values(TransposeCase{4, 5, 16, 1, 2, 2, true},  // the networks' own shape
                                           TransposeCase{4, 5, 6, 3, 2, 2, true},
                                           TransposeCase{3, 4, 5, 2, 3, 2, true},
                                           TransposeCase{3, 4, 8, 2, 3, 2, false},
                                           TransposeCase{5, 3, 3, 4, 3, 1, true}));

TEST(TfliteOps, AddAndMulBroadcastEitherWay) {
  struct Case {
    int code;
    Dims a, b;
    int activation;
  };
  for (const Case& c : {Case{O::Add, {1, 4, 5, 8}, {1, 4, 5, 8}, O::None}, Case{O::Add, {1, 4, 5, 8}, {8}, O::ActRelu},
                        Case{O::Mul, {1, 4, 5, 8}, {1, 1, 1, 8}, O::None}, Case{O::Mul, {1, 1, 1, 6}, {1, 3, 2, 6}, O::None},
                        Case{O::Add, {1, 3, 4, 5}, {1, 3, 1, 1}, O::ActRelu6}, Case{O::Mul, {1, 2, 3, 4}, {}, O::None}}) {
    SCOPED_TRACE(testing::Message() << c.code << " with " << c.b.size() << " dims");
    Dims out(4);
    Dims a4 = c.a, b4 = c.b;
    while (b4.size() < 4) b4.insert(b4.begin(), 1);
    for (int i = 0; i < 4; ++i) out[size_t(i)] = std::max(a4[size_t(i)], b4[size_t(i)]);
    auto a = noise(count(c.a), 7, -4, 4), b = noise(count(c.b), 8, -4, 4);
    TfliteOperator op;
    op.code = c.code, op.activation = c.activation;
    OneOp g(c.a, {constant(c.b, b)}, out, op);
    std::vector<double> want;
    for (int y = 0; y < out[1]; ++y)
      for (int x = 0; x < out[2]; ++x)
        for (int k = 0; k < out[3]; ++k) {
          auto at = [&](const std::vector<float>& v, const Dims& d) {
            int yy = d[1] == 1 ? 0 : y, xx = d[2] == 1 ? 0 : x, kk = d[3] == 1 ? 0 : k;
            return double(v[size_t((yy * d[2] + xx) * d[3] + kk)]);
          };
          double va = at(a, a4), vb = at(b, b4);
          want.push_back(act(c.code == O::Add ? va + vb : va * vb, c.activation));
        }
    expectNear(g.run(a), want);
  }
}

TEST(TfliteOps, ResizeBilinearCornerRules) {
  struct Case {
    Dims in;
    int oh, ow;
    bool align, half;
  };
  for (const Case& c : {Case{{1, 5, 7, 3}, 9, 4, false, false}, Case{{1, 5, 7, 3}, 9, 4, true, false},
                        Case{{1, 5, 7, 3}, 9, 4, false, true}, Case{{1, 4, 4, 2}, 8, 8, false, true},
                        Case{{1, 1, 1, 2}, 3, 3, false, false}, Case{{1, 3, 2, 1}, 1, 1, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.oh << "x" << c.ow << " align " << c.align << " half " << c.half);
    int h = c.in[1], w = c.in[2], ch = c.in[3];
    auto in = noise(count(c.in), 9);
    TfliteOperator op;
    op.code = O::ResizeBilinear, op.alignCorners = c.align, op.halfPixelCenters = c.half;
    OneOp g(c.in, {ints({c.oh, c.ow})}, {1, c.oh, c.ow, ch}, op);
    auto source = [&](int i, int in, int out) {
      double scale = c.align && out > 1 ? double(in - 1) / (out - 1) : double(in) / out;
      double s = c.half ? (i + 0.5) * scale - 0.5 : i * scale;
      return std::clamp(s, 0.0, double(in - 1));
    };
    std::vector<double> want;
    for (int y = 0; y < c.oh; ++y)
      for (int x = 0; x < c.ow; ++x)
        for (int k = 0; k < ch; ++k) {
          double sy = source(y, h, c.oh), sx = source(x, w, c.ow);
          int y0 = int(std::floor(sy)), x0 = int(std::floor(sx));
          int y1 = std::min(y0 + 1, h - 1), x1 = std::min(x0 + 1, w - 1);
          double fy = sy - y0, fx = sx - x0;
          auto v = [&](int yy, int xx) { return double(in[size_t((yy * w + xx) * ch + k)]); };
          want.push_back((1 - fy) * ((1 - fx) * v(y0, x0) + fx * v(y0, x1)) + fy * ((1 - fx) * v(y1, x0) + fx * v(y1, x1)));
        }
    expectNear(g.run(in), want);
  }
}

TEST(TfliteOps, AveragePoolCountsOnlyCellsInside) {
  struct Case {
    int h, w, k, stride;
    bool same;
  };
  for (const Case& c : {Case{7, 6, 3, 2, true}, Case{5, 5, 2, 1, false}, Case{8, 8, 8, 8, false}}) {
    int ch = 4;
    Axis ay = axis(c.h, c.k, c.stride, c.same), ax = axis(c.w, c.k, c.stride, c.same);
    auto in = noise(c.h * c.w * ch, 10);
    TfliteOperator op;
    op.code = O::AveragePool, op.same = c.same, op.strideW = op.strideH = c.stride, op.filterW = op.filterH = c.k;
    OneOp g({1, c.h, c.w, ch}, {}, {1, ay.out, ax.out, ch}, op);
    std::vector<double> want;
    for (int y = 0; y < ay.out; ++y)
      for (int x = 0; x < ax.out; ++x)
        for (int k = 0; k < ch; ++k) {
          double sum = 0;
          int n = 0;
          for (int ky = 0; ky < c.k; ++ky)
            for (int kx = 0; kx < c.k; ++kx) {
              int iy = y * c.stride + ky - ay.pad, ix = x * c.stride + kx - ax.pad;
              if (iy < 0 || ix < 0 || iy >= c.h || ix >= c.w) continue;
              sum += in[size_t((iy * c.w + ix) * ch + k)], ++n;
            }
          want.push_back(sum / n);
        }
    expectNear(g.run(in), want);
  }
}

TEST(TfliteOps, MeanOverHeightAndWidth) {
  auto in = noise(4 * 6 * 5, 11);
  TfliteOperator op;
  op.code = O::Mean, op.keepDims = true;
  OneOp g({1, 4, 6, 5}, {ints({2, 1})}, {1, 1, 1, 5}, op);
  std::vector<double> want(5, 0);
  for (int p = 0; p < 24; ++p)
    for (int k = 0; k < 5; ++k) want[size_t(k)] += in[size_t(p * 5 + k)] / 24.0;
  expectNear(g.run(in), want);
}

TEST(TfliteOps, Activations) {
  auto in = noise(3 * 4 * 5, 12, -8, 8);
  struct Case {
    int code;
    double (*f)(double);
  };
  for (const Case& c : {Case{O::Relu, [](double v) { return std::max(v, 0.0); }},
                        Case{O::Relu6, [](double v) { return std::clamp(v, 0.0, 6.0); }},
                        Case{O::HardSwish, [](double v) { return v * std::clamp(v + 3, 0.0, 6.0) / 6; }},
                        Case{O::Logistic, [](double v) { return 1 / (1 + std::exp(-v)); }}}) {
    SCOPED_TRACE(TfliteModel::operatorName(c.code));
    TfliteOperator op;
    op.code = c.code;
    OneOp g({1, 3, 4, 5}, {}, {1, 3, 4, 5}, op);
    std::vector<double> want;
    for (float v : in) want.push_back(c.f(v));
    expectNear(g.run(in), want);
  }
}
}  // namespace
