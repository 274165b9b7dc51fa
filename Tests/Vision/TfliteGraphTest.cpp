// What a graph refuses before it runs: shapes that disagree with what an operator computes,
// wiring that would read or write the wrong memory. And 16-bit weights expanded at load.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Vision/TfliteGraph.h"
#include "Platform/Vision/TfliteHalf.h"

namespace {
using O = TfliteOperator;

TfliteTensor tensor(std::vector<int> shape, std::vector<float> values = {}) {
  TfliteTensor t;
  t.shape = std::move(shape);
  t.constant = !values.empty();
  t.values = std::move(values);
  return t;
}

// input [1,2,2,2] -> 1x1 conv to 2 channels -> tensor 3
TfliteModel conv1x1() {
  TfliteModel m;
  m.tensors = {tensor({1, 2, 2, 2}), tensor({2, 1, 1, 2}, {1, 0, 0, 1}), tensor({2}, {0.5f, -0.5f}), tensor({1, 2, 2, 2})};
  TfliteOperator op;
  op.code = O::Conv, op.inputs = {0, 1, 2}, op.outputs = {3};
  m.operators = {op};
  m.inputs = {0}, m.outputs = {3};
  return m;
}

std::string refusal(const TfliteModel& m) {
  std::string why;
  EXPECT_FALSE(TfliteGraph::make(m, &why));
  return why;
}

TEST(TfliteGraph, RefusesWiringItCannotRunSafely) {
  struct Case {
    const char* name;
    void (*damage)(TfliteModel&);
    const char* why;
  };
  const Case cases[] = {
      {"declared output of another size", [](TfliteModel& m) { m.tensors[3].shape = {1, 2, 3, 2}; },
       "CONV_2D (operator 0): its output's shape differs from what it computes"},
      {"weights for other input channels", [](TfliteModel& m) { m.tensors[1] = tensor({2, 1, 1, 1}, {1, 1}); },
       "CONV_2D (operator 0): its weights do not match its input channels"},
      {"bias of the wrong length", [](TfliteModel& m) { m.tensors[2] = tensor({3}, {1, 2, 3}); },
       "CONV_2D (operator 0): its bias does not match its output channels"},
      {"weights that are computed", [](TfliteModel& m) { m.tensors[1].constant = false; },
       "CONV_2D (operator 0): an input is used before it is computed"},
      {"writes a constant", [](TfliteModel& m) { m.operators[0].outputs = {2}; },
       "CONV_2D (operator 0): its output is written twice, or is a constant or the input"},
      {"16-bit weights used directly",
       [](TfliteModel& m) { m.tensors[1].type = TfliteTensor::Float16; },
       "CONV_2D (operator 0): 16-bit floats reach it without DEQUANTIZE"},
      {"two operators write one tensor", [](TfliteModel& m) { m.operators.push_back(m.operators[0]); },
       "CONV_2D (operator 1): its output is written twice, or is a constant or the input"},
      {"an integer tensor read as floats",
       [](TfliteModel& m) {
         m.tensors[2].type = TfliteTensor::Int32, m.tensors[2].ints = {1, 2}, m.tensors[2].values.clear();
       },
       "CONV_2D (operator 0): an input does not hold floats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfliteModel m = conv1x1();
    c.damage(m);
    EXPECT_EQ(refusal(m), c.why);
  }
}

TEST(TfliteGraph, ExpandsHalfWeightsOnceAndRuns) {
  TfliteModel m = conv1x1();
  // The weights arrive as 16-bit floats (expanded when the file is read) through DEQUANTIZE.
  m.tensors[1].type = TfliteTensor::Float16;
  m.tensors.push_back(tensor({2, 1, 1, 2}));
  TfliteOperator dq;
  dq.code = O::Dequantize, dq.inputs = {1}, dq.outputs = {4};
  m.operators[0].inputs = {0, 4, 2};
  m.operators.insert(m.operators.begin(), dq);
  std::string why;
  auto g = TfliteGraph::make(m, &why);
  ASSERT_TRUE(g) << why;
  const float in[] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::copy(std::begin(in), std::end(in), g->input());
  g->run();
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(g->output()[i], in[i] + (i % 2 ? -0.5f : 0.5f)) << i;
}

TEST(TfliteHalf, ExpandsEveryKindOfValue) {
  struct Case {
    uint16_t bits;
    float value;
  };
  for (const Case& c : {Case{0x3c00, 1.0f}, Case{0xc000, -2.0f}, Case{0x3555, 0.333251953125f}, Case{0x7bff, 65504.0f},
                        Case{0x0400, 6.103515625e-05f}, Case{0x0001, 5.9604644775390625e-08f},
                        Case{0x03ff, 6.097555160522461e-05f}, Case{0x8000, -0.0f}, Case{0x7c00, INFINITY},
                        Case{0xfc00, -INFINITY}}) {
    EXPECT_EQ(TfliteHalf::toFloat(c.bits), c.value) << std::hex << c.bits;
    EXPECT_EQ(std::signbit(TfliteHalf::toFloat(c.bits)), std::signbit(c.value)) << std::hex << c.bits;
  }
  EXPECT_TRUE(std::isnan(TfliteHalf::toFloat(0x7e00)));
}
}  // namespace
