#include "Platform/Vision/TfliteModel.h"

#include <QFile>
#include <array>

#include "Platform/Vision/TfliteFlat.h"
#include "Platform/Vision/TfliteHalf.h"

using TfliteFlat::Bad;
using TfliteFlat::Table;
using TfliteFlat::Vector;

namespace {
// Caps well above what a segmentation network needs and far below what could exhaust memory.
constexpr uint32_t kMaxTensors = 20000;
constexpr uint32_t kMaxOperators = 20000;
constexpr size_t kMaxRank = 6;
constexpr int64_t kMaxElements = int64_t(1) << 28;

// Field numbers of the format's tables.
namespace F {
enum Model { Version = 0, OperatorCodes = 1, Subgraphs = 2, Buffers = 4 };
enum OperatorCode { DeprecatedCode = 0, CustomCode = 1, BuiltinCode = 3 };
enum Subgraph { Tensors = 0, Inputs = 1, Outputs = 2, Operators = 3 };
enum Tensor { Shape = 0, Type = 1, BufferIndex = 2, Name = 3, Sparsity = 6 };
enum Buffer { Data = 0, Offset = 1 };
enum Operator { OpcodeIndex = 0, OpInputs = 1, OpOutputs = 2, OptionsType = 3, Options = 4, CustomOptions = 5 };
}  // namespace F

// Option tables, by their number in the options union.
enum OptionsKind : uint8_t { ConvOptions = 1, DepthwiseOptions = 2, PoolOptions = 5, AddOptions = 11,
                             ResizeOptions = 15, MulOptions = 21, ReducerOptions = 27 };

const char* const kNames[] = {
    "ADD", "AVERAGE_POOL_2D", "CONCATENATION", "CONV_2D", "DEPTHWISE_CONV_2D", "DEPTH_TO_SPACE", "DEQUANTIZE",
    "EMBEDDING_LOOKUP", "FLOOR", "FULLY_CONNECTED", "HASHTABLE_LOOKUP", "L2_NORMALIZATION", "L2_POOL_2D",
    "LOCAL_RESPONSE_NORMALIZATION", "LOGISTIC", "LSH_PROJECTION", "LSTM", "MAX_POOL_2D", "MUL", "RELU",
    "RELU_N1_TO_1", "RELU6", "RESHAPE", "RESIZE_BILINEAR", "RNN", "SOFTMAX", "SPACE_TO_DEPTH", "SVDF", "TANH",
    "CONCAT_EMBEDDINGS", "SKIP_GRAM", "CALL", "CUSTOM", "EMBEDDING_LOOKUP_SPARSE", "PAD",
    "UNIDIRECTIONAL_SEQUENCE_RNN", "GATHER", "BATCH_TO_SPACE_ND", "SPACE_TO_BATCH_ND", "TRANSPOSE", "MEAN", "SUB",
    "DIV", "SQUEEZE", "UNIDIRECTIONAL_SEQUENCE_LSTM", "STRIDED_SLICE", "BIDIRECTIONAL_SEQUENCE_RNN", "EXP",
    "TOPK_V2", "SPLIT", "LOG_SOFTMAX", "DELEGATE", "BIDIRECTIONAL_SEQUENCE_LSTM", "CAST", "PRELU", "MAXIMUM",
    "ARG_MAX", "MINIMUM", "LESS", "NEG", "PADV2", "GREATER", "GREATER_EQUAL", "LESS_EQUAL", "SELECT", "SLICE",
    "SIN", "TRANSPOSE_CONV", "SPARSE_TO_DENSE", "TILE", "EXPAND_DIMS", "EQUAL", "NOT_EQUAL", "LOG", "SUM", "SQRT",
    "RSQRT", "SHAPE", "POW", "ARG_MIN", "FAKE_QUANT", "REDUCE_PROD", "REDUCE_MAX", "PACK", "LOGICAL_OR",
    "ONE_HOT", "LOGICAL_AND", "LOGICAL_NOT", "UNPACK", "REDUCE_MIN", "FLOOR_DIV", "REDUCE_ANY", "SQUARE",
    "ZEROS_LIKE", "FILL", "FLOOR_MOD", "RANGE", "RESIZE_NEAREST_NEIGHBOR", "LEAKY_RELU", "SQUARED_DIFFERENCE",
    "MIRROR_PAD", "ABS", "SPLIT_V", "UNIQUE", "CEIL", "REVERSE_V2", "ADD_N", "GATHER_ND", "COS", "WHERE", "RANK",
    "ELU", "REVERSE_SEQUENCE", "MATRIX_DIAG", "QUANTIZE", "MATRIX_SET_DIAG", "ROUND", "HARD_SWISH"};

bool known(int code) {
  using O = TfliteOperator;
  static constexpr std::array codes{O::Add, O::AveragePool, O::Conv, O::DepthwiseConv, O::Dequantize, O::Logistic,
                                    O::Mean, O::Mul, O::Relu, O::Relu6, O::ResizeBilinear, O::HardSwish};
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::vector<int> ints(const Vector& v) {
  std::vector<int> out(v.size());
  for (uint32_t i = 0; i < v.size(); ++i) out[i] = v.scalar<int32_t>(i);
  return out;
}

std::string typeName(int type) {
  static const char* const names[] = {"FLOAT32", "FLOAT16", "INT32", "UINT8", "INT64", "STRING", "BOOL", "INT16",
                                      "COMPLEX64", "INT8", "FLOAT64"};
  return type >= 0 && type < int(std::size(names)) ? names[type] : "type " + std::to_string(type);
}

TfliteTensor readTensor(const Table& t, const Vector& buffers, uint32_t index) {
  TfliteTensor out;
  out.name = t.string(F::Name);
  out.shape = ints(t.vector(F::Shape, 4));
  out.type = t.scalar<int8_t>(F::Type, 0);
  std::string which = "tensor " + std::to_string(index);
  if (out.shape.size() > kMaxRank) throw Bad(which + " has too many dimensions");
  if (out.type != TfliteTensor::Float32 && out.type != TfliteTensor::Float16 && out.type != TfliteTensor::Int32)
    throw Bad(which + " holds " + typeName(out.type) + " values, not supported");
  if (t.has(F::Sparsity)) throw Bad(which + " is sparse, not supported");
  int64_t n = 1;
  for (int d : out.shape) {
    if (d < 1) throw Bad(which + " has an empty or unknown dimension");
    if (n > kMaxElements / d) throw Bad(which + " is too large");
    n *= d;
  }
  uint32_t b = t.scalar<uint32_t>(F::BufferIndex, 0);
  if (b >= buffers.size()) throw Bad(which + " names a missing buffer");
  Table buffer = buffers.table(b);
  if (buffer.scalar<uint64_t>(F::Offset, 0) > 1) throw Bad(which + " keeps its data outside the model, not supported");
  Vector data = buffer.vector(F::Data, 1);
  if (data.size() == 0) return out;
  uint64_t width = out.type == TfliteTensor::Float16 ? 2 : 4;
  if (uint64_t(n) * width != data.size()) throw Bad(which + "'s data does not match its shape");
  out.constant = true;
  const uint8_t* p = data.bytes();
  if (out.type == TfliteTensor::Int32) {
    out.ints.resize(size_t(n));
    std::memcpy(out.ints.data(), p, size_t(n) * 4);
  } else if (out.type == TfliteTensor::Float32) {
    out.values.resize(size_t(n));
    std::memcpy(out.values.data(), p, size_t(n) * 4);
  } else {
    out.values.resize(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
      uint16_t h;
      std::memcpy(&h, p + 2 * i, 2);
      out.values[size_t(i)] = TfliteHalf::toFloat(h);
    }
  }
  return out;
}

int padding(int8_t v) {
  if (v != 0 && v != 1) throw Bad("an operator has an unknown padding");
  return v == 0;
}

void readOptions(const Table& op, TfliteOperator& out, const std::string& which) {
  uint8_t kind = op.scalar<uint8_t>(F::OptionsType, 0);
  Table o = op.table(F::Options);
  auto expect = [&](uint8_t want) {
    if (kind != want || !o.valid()) throw Bad(which + " lacks its options");
  };
  switch (out.code) {
    case TfliteOperator::Conv:
      expect(ConvOptions);
      out.same = padding(o.scalar<int8_t>(0, 0));
      out.strideW = o.scalar<int32_t>(1, 0), out.strideH = o.scalar<int32_t>(2, 0);
      out.activation = o.scalar<int8_t>(3, 0);
      if (o.scalar<int32_t>(4, 1) != 1 || o.scalar<int32_t>(5, 1) != 1) throw Bad(which + " is dilated, not supported");
      break;
    case TfliteOperator::DepthwiseConv:
      expect(DepthwiseOptions);
      out.same = padding(o.scalar<int8_t>(0, 0));
      out.strideW = o.scalar<int32_t>(1, 0), out.strideH = o.scalar<int32_t>(2, 0);
      out.depthMultiplier = o.scalar<int32_t>(3, 0);
      out.activation = o.scalar<int8_t>(4, 0);
      if (o.scalar<int32_t>(5, 1) != 1 || o.scalar<int32_t>(6, 1) != 1) throw Bad(which + " is dilated, not supported");
      break;
    case TfliteOperator::AveragePool:
      expect(PoolOptions);
      out.same = padding(o.scalar<int8_t>(0, 0));
      out.strideW = o.scalar<int32_t>(1, 0), out.strideH = o.scalar<int32_t>(2, 0);
      out.filterW = o.scalar<int32_t>(3, 0), out.filterH = o.scalar<int32_t>(4, 0);
      out.activation = o.scalar<int8_t>(5, 0);
      break;
    case TfliteOperator::Add:
    case TfliteOperator::Mul:
      if (kind == (out.code == TfliteOperator::Add ? AddOptions : MulOptions) && o.valid())
        out.activation = o.scalar<int8_t>(0, 0);
      break;
    case TfliteOperator::ResizeBilinear:
      if (kind == ResizeOptions && o.valid()) {
        out.alignCorners = o.scalar<uint8_t>(2, 0) != 0;
        out.halfPixelCenters = o.scalar<uint8_t>(3, 0) != 0;
      }
      break;
    case TfliteOperator::Mean:
      if (kind == ReducerOptions && o.valid()) out.keepDims = o.scalar<uint8_t>(0, 0) != 0;
      break;
    case TfliteOperator::TransposeConvBias: {
      // Three 32-bit words: padding (1 SAME, 2 VALID), stride across, stride down.
      Vector raw = op.vector(F::CustomOptions, 1);
      if (raw.size() < 12) throw Bad(which + " lacks its options");
      int32_t w[3];
      std::memcpy(w, raw.bytes(), sizeof w);
      if (w[0] != 1 && w[0] != 2) throw Bad(which + " has an unknown padding");
      out.same = w[0] == 1, out.strideW = w[1], out.strideH = w[2];
      break;
    }
    default:
      break;
  }
  if (out.strideW < 1 || out.strideH < 1 || out.strideW > 65536 || out.strideH > 65536)
    throw Bad(which + " has a stride out of range");
  if (out.activation < TfliteOperator::None || out.activation > TfliteOperator::ActRelu6)
    throw Bad(which + " uses an activation that is not supported");
}

struct Code {
  int code = 0;
  std::string custom;
};

std::vector<Code> readCodes(const Vector& v) {
  std::vector<Code> out(v.size());
  for (uint32_t i = 0; i < v.size(); ++i) {
    Table t = v.table(i);
    // Codes above 127 live in the newer field; older files only fill the first.
    out[i].code = std::max<int>(t.scalar<int8_t>(F::DeprecatedCode, 0), t.scalar<int32_t>(F::BuiltinCode, 0));
    out[i].custom = t.string(F::CustomCode);
  }
  return out;
}

TfliteModel parse(const uint8_t* data, uint64_t size) {
  Table root = Table::root(data, size);
  if (root.scalar<uint32_t>(F::Version, 0) != 3) throw Bad("the model's format version is not supported");
  auto codes = readCodes(root.vector(F::OperatorCodes, 4));
  Vector subgraphs = root.vector(F::Subgraphs, 4);
  if (subgraphs.size() != 1) throw Bad("the model has " + std::to_string(subgraphs.size()) + " graphs, not one");
  Vector buffers = root.vector(F::Buffers, 4);
  Table g = subgraphs.table(0);

  TfliteModel m;
  Vector tensors = g.vector(F::Tensors, 4);
  if (tensors.size() > kMaxTensors) throw Bad("the model has too many tensors");
  for (uint32_t i = 0; i < tensors.size(); ++i) m.tensors.push_back(readTensor(tensors.table(i), buffers, i));
  auto checked = [&](std::vector<int> list, bool optional) {
    for (int i : list)
      if (i >= int(m.tensors.size()) || i < (optional ? -1 : 0)) throw Bad("a tensor index is out of range");
    return list;
  };
  m.inputs = checked(ints(g.vector(F::Inputs, 4)), false);
  m.outputs = checked(ints(g.vector(F::Outputs, 4)), false);

  Vector ops = g.vector(F::Operators, 4);
  if (ops.size() > kMaxOperators) throw Bad("the model has too many operators");
  for (uint32_t i = 0; i < ops.size(); ++i) {
    Table t = ops.table(i);
    uint32_t ci = t.scalar<uint32_t>(F::OpcodeIndex, 0);
    if (ci >= codes.size()) throw Bad("an operator names a missing operator code");
    TfliteOperator op;
    op.code = codes[ci].code;
    if (op.code == TfliteOperator::Custom) {
      if (codes[ci].custom != "Convolution2DTransposeBias")
        throw Bad("model uses the custom operator " + codes[ci].custom.substr(0, 60) + ", not supported");
      op.code = TfliteOperator::TransposeConvBias;
    } else if (!known(op.code)) {
      throw Bad("model uses " + TfliteModel::operatorName(op.code) + ", not supported");
    }
    op.inputs = checked(ints(t.vector(F::OpInputs, 4)), true);
    op.outputs = checked(ints(t.vector(F::OpOutputs, 4)), false);
    readOptions(t, op, TfliteModel::operatorName(op.code) + " (operator " + std::to_string(i) + ")");
    m.operators.push_back(std::move(op));
  }
  return m;
}
}  // namespace

int64_t TfliteTensor::count() const {
  int64_t n = 1;
  for (int d : shape) n *= d;  // checked against overflow when read
  return n;
}

std::string TfliteModel::operatorName(int code) {
  if (code == TfliteOperator::TransposeConvBias) return "Convolution2DTransposeBias";
  if (code >= 0 && code < int(std::size(kNames))) return kNames[code];
  return "operator code " + std::to_string(code);
}

std::optional<TfliteModel> TfliteModel::read(const uint8_t* data, uint64_t size, std::string* error) {
  try {
    if (size > kMaxFile) throw Bad("the file is too large for a model");
    return parse(data, size);
  } catch (const Bad& e) {
    if (error) *error = e.what();
  } catch (const std::bad_alloc&) {
    if (error) *error = "the model does not fit in memory";
  }
  return std::nullopt;
}

std::optional<TfliteModel> TfliteModel::load(const std::string& path, std::string* error) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  if (uint64_t(f.size()) > kMaxFile) {
    if (error) *error = "the file is too large for a model";
    return std::nullopt;
  }
  QByteArray bytes = f.readAll();
  return read(reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size()), error);
}
