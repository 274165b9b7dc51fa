#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Helpers/Num.h"

TEST(Num, ParseAcceptsOnlyOneWholeNumber) {
  const std::pair<const char*, bool> cases[] = {
      {"12.5", true}, {"-3", true},  {"+4e2", true},  {".5", true},   {"5.", true},   {"0x1.8p1", true},
      {"NaN", true},  {"-Infinity", true}, {"", false}, {" 1", false}, {"1 ", false}, {"1e", false},
      {"e5", false},  {"1,5", false}, {"--1", false}, {"1e999", false}, {"1e-999", false}, {"0x", false},
  };
  for (auto [text, ok] : cases) EXPECT_EQ(Num::parse(text).has_value(), ok) << text;
  EXPECT_EQ(*Num::parse("0x1.8p1"), 3.0);
}

TEST(Num, RangeChecksRejectNonFiniteAndOutOfRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(Num::within(nan, 0, 10));
  EXPECT_FALSE(Num::within(inf, 0, 1e300));
  EXPECT_FALSE(Num::within(11, 0, 10));
  EXPECT_EQ(Num::within(10, 0, 10), 10);
  EXPECT_FALSE(Num::parseWithin("nan", 0, 10));
  EXPECT_FALSE(Num::parseWithin("1e20", 0, 3600));
  EXPECT_EQ(Num::parseCount("12", 0, 100), 12);
  EXPECT_FALSE(Num::parseCount("12.5", 0, 100));
  EXPECT_FALSE(Num::toInt(1e30));
  EXPECT_FALSE(Num::toInt(nan));
  EXPECT_EQ(Num::clamp(nan, 0, 4, 1), 1);
  EXPECT_EQ(Num::clamp(9, 0, 4, 1), 4);
}
