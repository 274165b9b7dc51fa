#pragma once
// A model made ready to run: every operator's shapes checked against what it computes, weights
// repacked for the kernels, 16-bit weights expanded and constant operators folded, and every
// tensor given its memory once. `run` allocates nothing; it runs on the caller's thread, and one
// graph must not run on two threads at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Vision/TfliteKernels.h"
#include "Platform/Vision/TfliteModel.h"

class TfliteGraph {
 public:
  // Nothing, with the reason in `error`, when the model has a shape or wiring this cannot run.
  static std::unique_ptr<TfliteGraph> make(const TfliteModel& model, std::string* error);

  // The single input and output, NHWC.
  TfliteKernels::Shape inputShape() const { return shapes_[input_]; }
  TfliteKernels::Shape outputShape() const { return shapes_[output_]; }
  float* input() { return data_[input_].data(); }
  const float* output() const { return data_[output_].data(); }
  void run();

 private:
  struct Step {
    int code = 0;
    int a = -1, b = -1, out = -1;  // tensor indices
    std::vector<float> weights, bias, zeros;
    TfliteKernels::Window win;
    TfliteKernels::Clamp clamp;
    int multiplier = 1;
    bool alignCorners = false, halfPixelCenters = false;
  };
  TfliteGraph() = default;
  void prepare(const TfliteModel& model, const TfliteOperator& op);
  void hold(int64_t floats);

  std::vector<TfliteKernels::Shape> shapes_;
  std::vector<std::vector<float>> data_;
  std::vector<bool> known_;  // constant, or written by an earlier step, or the input
  std::vector<bool> fixed_;  // known at load: the file's constants and what was expanded from them
  std::vector<Step> steps_;
  int input_ = 0, output_ = 0;
  int64_t held_ = 0;  // floats of all computed tensors
};
