#include <gtest/gtest.h>

#include <cmath>

#include "Helpers/Dictionary.h"

namespace {
const json kDict = json::parse(R"({
  "text": "hello", "numText": "12.5", "spaced": " 12.5", "junk": "12abc", "empty": "", "huge": "1e999",
  "infText": "inf", "hexText": "0x1p4", "float": 2.5, "whole": 5, "zero": 0, "two": 2, "yes": true, "no": false,
  "dict": {"a": 1}, "list": [{"a": 1}, {"b": 2}], "mixed": [{"a": 1}, 3], "emptyList": [], "nothing": null,
  "trueText": "true"
})");
}

struct NumCase {
  const char* key;
  double expected;
};

TEST(Dictionary, NumReadsEveryNumberForm) {
  const NumCase cases[] = {
      {"numText", 12.5}, {"spaced", -1}, {"junk", -1}, {"empty", -1}, {"huge", -1}, {"hexText", 16},
      {"float", 2.5},    {"whole", 5},   {"yes", 1},   {"no", 0},     {"dict", -1}, {"list", -1},
      {"nothing", -1},   {"missing", -1}, {"text", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Dictionary::num(kDict, c.key, -1), c.expected) << c.key;
  EXPECT_TRUE(std::isinf(Dictionary::num(kDict, "infText", -1)));
}

TEST(Dictionary, BoolTakesBooleansAndNumbersButNeverText) {
  const std::pair<const char*, bool> cases[] = {{"yes", true}, {"no", false}, {"two", true}, {"zero", false},
                                                {"float", true}, {"trueText", false}, {"missing", false}, {"nothing", false}};
  for (auto [key, expected] : cases) EXPECT_EQ(Dictionary::boolean(kDict, key), expected) << key;
  EXPECT_TRUE(Dictionary::boolean(kDict, "trueText", true));
}

TEST(Dictionary, StrNeverConvertsNumbers) {
  EXPECT_EQ(Dictionary::str(kDict, "text", "d"), "hello");
  EXPECT_EQ(Dictionary::str(kDict, "whole", "d"), "d");
  EXPECT_EQ(Dictionary::str(kDict, "yes", "d"), "d");
  EXPECT_EQ(Dictionary::str(kDict, "nothing", "d"), "d");
}

TEST(Dictionary, ObjAndArrGiveEmptyOnAnyOtherShape) {
  EXPECT_EQ(Dictionary::obj(kDict, "dict"), json({{"a", 1}}));
  EXPECT_TRUE(Dictionary::obj(kDict, "list").empty());
  EXPECT_TRUE(Dictionary::obj(kDict, "nothing").is_object());
  EXPECT_EQ(Dictionary::arr(kDict, "list").size(), 2u);
  EXPECT_TRUE(Dictionary::arr(kDict, "mixed").empty());
  EXPECT_TRUE(Dictionary::arr(kDict, "dict").empty());
  EXPECT_TRUE(Dictionary::arr(kDict, "emptyList").empty());
  EXPECT_TRUE(Dictionary::arr(kDict, "nothing").is_array());
}

TEST(Dictionary, ANonDictionaryReadsAsEmpty) {
  json list = json::array({1, 2});
  EXPECT_EQ(Dictionary::num(list, "a", 3), 3);
  EXPECT_EQ(Dictionary::str(json(), "a", "x"), "x");
}
