#pragma once
// A model file of the flat tensor format, read into plain records. The file is outside input:
// it is size-capped, every offset and index is checked, shapes are multiplied in 64 bits with
// overflow checks, and anything this program cannot run is refused with a sentence saying why.
// Weights stored as 16-bit floats are expanded to 32-bit floats here, once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TfliteTensor {
  enum Type : int { Float32 = 0, Float16 = 1, Int32 = 2 };
  std::string name;
  std::vector<int> shape;
  int type = Float32;
  bool constant = false;       // has data in the file
  std::vector<float> values;   // constant float data (16-bit floats expanded)
  std::vector<int32_t> ints;   // constant 32-bit integer data
  int64_t count() const;       // elements (1 for a scalar)
};

struct TfliteOperator {
  // Builtin operator codes this program knows.
  enum Code : int {
    Add = 0, AveragePool = 1, Conv = 3, DepthwiseConv = 4, Dequantize = 6, Logistic = 14, Mean = 40, Mul = 18,
    Relu = 19, Relu6 = 21, ResizeBilinear = 23, Custom = 32, HardSwish = 117,
    TransposeConvBias = 1000,  // the custom transpose convolution with bias
  };
  enum Activation : int { None = 0, ActRelu = 1, ActReluN1To1 = 2, ActRelu6 = 3 };
  int code = 0;
  std::vector<int> inputs, outputs;  // tensor indices; -1 for an optional input left out
  // Options; which ones apply depends on the code.
  bool same = true;  // padding SAME, else VALID
  int strideW = 1, strideH = 1;
  int filterW = 0, filterH = 0;
  int depthMultiplier = 1;
  int activation = None;
  bool alignCorners = false, halfPixelCenters = false;
  bool keepDims = false;
};

struct TfliteModel {
  std::vector<TfliteTensor> tensors;
  std::vector<TfliteOperator> operators;  // in the order they run
  std::vector<int> inputs, outputs;

  static constexpr uint64_t kMaxFile = 64ull << 20;
  // Nothing, with the reason in `error`, when the bytes are not a model this program can run.
  static std::optional<TfliteModel> read(const uint8_t* data, uint64_t size, std::string* error);
  static std::optional<TfliteModel> load(const std::string& path, std::string* error);
  // The name of a builtin operator code, for messages.
  static std::string operatorName(int code);
};
