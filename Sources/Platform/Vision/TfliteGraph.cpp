#include "Platform/Vision/TfliteGraph.h"

#include <stdexcept>

using namespace TfliteKernels;

namespace {
constexpr int64_t kMaxActivations = int64_t(1) << 25;  // floats of all computed tensors: 4x the square network

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void need(bool ok, const std::string& what) {
  if (!ok) throw Refused(what);
}

// NHWC, aligned to the right as broadcasting aligns shapes: [C] is 1x1x1xC.
Shape nhwc(const std::vector<int>& dims) {
  int s[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < dims.size(); ++i) s[4 - dims.size() + i] = dims[i];
  return {s[0], s[1], s[2], s[3]};
}

bool operator==(Shape a, Shape b) { return a.n == b.n && a.h == b.h && a.w == b.w && a.c == b.c; }

// [o][kh][kw][i] to [kh][kw][i][o, zeros up to `outs`], or to [kh][kw][o][i] when `outerOut`.
std::vector<float> repack(const std::vector<float>& w, Shape s, bool outerOut, int outs) {
  std::vector<float> out(size_t(int64_t(s.h) * s.w * s.c * outs), 0.0f);
  for (int o = 0; o < s.n; ++o)
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        for (int i = 0; i < s.c; ++i) {
          int64_t tap = int64_t(y) * s.w + x;
          int64_t to = outerOut ? (tap * outs + o) * s.c + i : (tap * s.c + i) * outs + o;
          out[size_t(to)] = w[size_t(((int64_t(o) * s.h + y) * s.w + x) * s.c + i)];
        }
  return out;
}

int broadcastDim(int a, int b) {
  need(a == b || a == 1 || b == 1, "its operands' shapes do not broadcast");
  return std::max(a, b);
}
}  // namespace

std::unique_ptr<TfliteGraph> TfliteGraph::make(const TfliteModel& model, std::string* error) {
  std::unique_ptr<TfliteGraph> g(new TfliteGraph());
  size_t at = 0;
  try {
    need(model.inputs.size() == 1 && model.outputs.size() == 1, "the model must have one input and one output");
    size_t n = model.tensors.size();
    g->shapes_.resize(n);
    g->data_.resize(n);
    g->known_.assign(n, false);
    g->fixed_.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
      const auto& t = model.tensors[i];
      if (t.shape.size() <= 4) g->shapes_[i] = nhwc(t.shape);
      if (t.constant && t.type != TfliteTensor::Int32) g->data_[i] = t.values;
      g->known_[i] = g->fixed_[i] = t.constant;
    }
    g->input_ = model.inputs[0], g->output_ = model.outputs[0];
    const auto& in = model.tensors[size_t(g->input_)];
    need(!in.constant && in.type == TfliteTensor::Float32 && in.shape.size() == 4, "the model's input is not a picture");
    g->hold(in.count());
    g->data_[size_t(g->input_)].resize(size_t(in.count()));
    g->known_[size_t(g->input_)] = true;
    for (at = 0; at < model.operators.size(); ++at) g->prepare(model, model.operators[at]);
    need(g->known_[size_t(g->output_)] && !model.tensors[size_t(g->output_)].constant,
         "the model's output is never computed");
    return g;
  } catch (const Refused& e) {
    if (error) {
      *error = e.what();
      if (at < model.operators.size())
        *error = TfliteModel::operatorName(model.operators[at].code) + " (operator " + std::to_string(at) + "): " + *error;
    }
  } catch (const std::bad_alloc&) {
    if (error) *error = "the model does not fit in memory";
  }
  return nullptr;
}

void TfliteGraph::prepare(const TfliteModel& model, const TfliteOperator& op) {
  using O = TfliteOperator;
  const auto& T = model.tensors;
  auto input = [&](size_t k, bool optional = false) -> int {
    int i = k < op.inputs.size() ? op.inputs[k] : -1;
    need(i >= 0 || optional, "an input is missing");
    need(i < 0 || known_[size_t(i)], "an input is used before it is computed");
    need(i < 0 || T[size_t(i)].type != TfliteTensor::Float16 || op.code == O::Dequantize,
         "16-bit floats reach it without DEQUANTIZE");
    return i;
  };
  // An input the kernels read as floats: it must hold exactly its shape's count of them.
  auto floats = [&](size_t k, bool optional = false) -> int {
    int i = input(k, optional);
    need(i < 0 || int64_t(data_[size_t(i)].size()) == T[size_t(i)].count(), "an input does not hold floats");
    return i;
  };
  auto rank4 = [&](int i) { need(T[size_t(i)].shape.size() == 4, "a tensor is not four-dimensional"); };
  auto constant = [&](int i) { need(fixed_[size_t(i)], "its weights are not constant"); };
  need(op.outputs.size() == 1, "it must have one output");
  int out = op.outputs[0];
  const auto& ot = T[size_t(out)];
  need(!known_[size_t(out)], "its output is written twice, or is a constant or the input");
  need(ot.type == TfliteTensor::Float32 && ot.shape.size() <= 4, "its output is not a float tensor");
  Shape os = shapes_[size_t(out)];

  if (op.code == O::Dequantize) {
    int a = input(0);
    need(T[size_t(a)].constant, "only constant weights can be expanded");
    need(T[size_t(a)].count() == ot.count(), "its output's shape differs from its input's");
    data_[size_t(out)] = T[size_t(a)].values;
    known_[size_t(out)] = fixed_[size_t(out)] = true;
    return;
  }

  Step s;
  s.code = op.code, s.out = out;
  s.clamp = Clamp::of(op.activation);
  Shape want;
  switch (op.code) {
    case O::Conv:
    case O::DepthwiseConv:
    case O::TransposeConvBias: {
      s.a = floats(0);
      int w = floats(1), b = floats(2, true);
      rank4(s.a), rank4(w), constant(w);
      Shape is = shapes_[size_t(s.a)], ws = shapes_[size_t(w)];
      int oc = op.code == O::DepthwiseConv ? ws.c : ws.n;
      if (b >= 0) {
        constant(b);
        need(T[size_t(b)].count() == oc, "its bias does not match its output channels");
        s.bias = data_[size_t(b)];
      }
      s.win = {ws.h, ws.w, op.strideH, op.strideW, 0, 0};
      if (op.code == O::TransposeConvBias) {
        need(ws.c == is.c, "its weights do not match its input channels");
        auto size = [&](int in, int k, int stride) {
          return op.same ? int64_t(in) * stride : (int64_t(in) - 1) * stride + k;
        };
        int64_t oh = size(is.h, ws.h, op.strideH), ow = size(is.w, ws.w, op.strideW);
        need(oh == os.h && ow == os.w, "its output's shape differs from what it computes");
        s.win.padTop = int(std::max<int64_t>(0, (int64_t(is.h) - 1) * op.strideH + ws.h - oh) / 2);
        s.win.padLeft = int(std::max<int64_t>(0, (int64_t(is.w) - 1) * op.strideW + ws.w - ow) / 2);
        s.weights = repack(data_[size_t(w)], ws, true, oc);
        want = {is.n, int(oh), int(ow), oc};
      } else {
        if (op.code == O::Conv) {
          need(ws.c == is.c, "its weights do not match its input channels");
          s.weights = repack(data_[size_t(w)], ws, false, paddedChannels(oc));
          s.bias.resize(size_t(paddedChannels(oc)), 0.0f);  // no bias reads as zeros too
          s.zeros.assign(size_t(is.c), 0.0f);
        } else {
          need(ws.n == 1 && op.depthMultiplier >= 1 && int64_t(is.c) * op.depthMultiplier == ws.c,
               "its weights do not match its input channels and depth multiplier");
          s.multiplier = op.depthMultiplier;
          s.weights = data_[size_t(w)];
        }
        s.win.padTop = padBefore(is.h, ws.h, op.strideH, op.same);
        s.win.padLeft = padBefore(is.w, ws.w, op.strideW, op.same);
        want = {is.n, outSize(is.h, ws.h, op.strideH, op.same), outSize(is.w, ws.w, op.strideW, op.same), oc};
      }
      break;
    }
    case O::AveragePool: {
      s.a = floats(0);
      rank4(s.a);
      Shape is = shapes_[size_t(s.a)];
      need(op.filterH >= 1 && op.filterW >= 1 && op.filterH <= 65536 && op.filterW <= 65536, "its window is empty");
      s.win = {op.filterH, op.filterW, op.strideH, op.strideW, padBefore(is.h, op.filterH, op.strideH, op.same),
               padBefore(is.w, op.filterW, op.strideW, op.same)};
      want = {is.n, outSize(is.h, op.filterH, op.strideH, op.same), outSize(is.w, op.filterW, op.strideW, op.same), is.c};
      break;
    }
    case O::Mean: {
      s.a = floats(0);
      int axes = input(1);
      rank4(s.a);
      const auto& ax = T[size_t(axes)];
      need(ax.constant && ax.type == TfliteTensor::Int32 && ax.ints.size() == 2 &&
               std::min(ax.ints[0], ax.ints[1]) == 1 && std::max(ax.ints[0], ax.ints[1]) == 2,
           "only the mean over height and width is supported");
      Shape is = shapes_[size_t(s.a)];
      want = {is.n, 1, 1, is.c};
      need(ot.shape.size() == (op.keepDims ? 4 : 2), "its output's rank is wrong");
      break;
    }
    case O::ResizeBilinear: {
      s.a = floats(0);
      int size = input(1);
      rank4(s.a);
      const auto& st = T[size_t(size)];
      need(st.constant && st.type == TfliteTensor::Int32 && st.ints.size() == 2 && st.ints[0] >= 1 && st.ints[1] >= 1,
           "its size is not two constant whole numbers");
      Shape is = shapes_[size_t(s.a)];
      want = {is.n, st.ints[0], st.ints[1], is.c};
      s.alignCorners = op.alignCorners, s.halfPixelCenters = op.halfPixelCenters;
      need(!(op.alignCorners && op.halfPixelCenters), "align-corners and half-pixel centres together");
      break;
    }
    case O::Add:
    case O::Mul: {
      s.a = floats(0), s.b = floats(1);
      need(T[size_t(s.a)].shape.size() <= 4 && T[size_t(s.b)].shape.size() <= 4, "an operand has too many dimensions");
      Shape as = shapes_[size_t(s.a)], bs = shapes_[size_t(s.b)];
      want = {broadcastDim(as.n, bs.n), broadcastDim(as.h, bs.h), broadcastDim(as.w, bs.w), broadcastDim(as.c, bs.c)};
      break;
    }
    case O::Relu:
    case O::Relu6:
    case O::HardSwish:
    case O::Logistic:
      s.a = floats(0);
      need(T[size_t(s.a)].shape.size() <= 4, "its input has too many dimensions");
      want = shapes_[size_t(s.a)];
      if (op.code == O::Relu || op.code == O::Relu6)
        s.clamp = Clamp::of(op.code == O::Relu ? TfliteOperator::ActRelu : TfliteOperator::ActRelu6);
      break;
    default:
      need(false, "not supported");
  }
  need(want == os, "its output's shape differs from what it computes");
  need(s.a != out && s.b != out, "it writes its own input");
  hold(os.count());
  data_[size_t(out)].assign(size_t(os.count()), 0.0f);
  known_[size_t(out)] = true;
  steps_.push_back(std::move(s));
}

void TfliteGraph::hold(int64_t floats) {
  // Counted before the memory is taken, so a damaged shape cannot make us allocate gigabytes.
  held_ += floats;
  need(held_ <= kMaxActivations, "the model's tensors are too large");
}

void TfliteGraph::run() {
  using O = TfliteOperator;
  for (const Step& s : steps_) {
    float* out = data_[size_t(s.out)].data();
    Shape os = shapes_[size_t(s.out)];
    const float* a = data_[size_t(s.a)].data();
    Shape as = shapes_[size_t(s.a)];
    const float* bias = s.bias.empty() ? nullptr : s.bias.data();
    switch (s.code) {
      case O::Conv: conv(a, as, s.weights.data(), bias, s.zeros.data(), out, os, s.win, s.clamp); break;
      case O::DepthwiseConv: depthwise(a, as, s.weights.data(), bias, s.multiplier, out, os, s.win, s.clamp); break;
      case O::TransposeConvBias: transposeConv(a, as, s.weights.data(), bias, out, os, s.win); break;
      case O::AveragePool: averagePool(a, as, out, os, s.win, s.clamp); break;
      case O::Mean: spatialMean(a, as, out); break;
      case O::ResizeBilinear: resizeBilinear(a, as, out, os, s.alignCorners, s.halfPixelCenters); break;
      case O::Add:
      case O::Mul:
        binary(s.code == O::Add ? Binary::add : Binary::mul, a, as, data_[size_t(s.b)].data(), shapes_[size_t(s.b)],
               out, os, s.clamp);
        break;
      case O::Relu:
      case O::Relu6: bound(a, out, os.count(), s.clamp); break;
      case O::HardSwish: hardSwish(a, out, os.count()); break;
      case O::Logistic: logistic(a, out, os.count()); break;
    }
  }
}
