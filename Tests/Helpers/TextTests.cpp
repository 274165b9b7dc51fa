#include <gtest/gtest.h>

#include "Helpers/Text.h"

TEST(Text, CutCountsUserPerceivedCharactersAndNeverSplitsOne) {
  // "é" as e + combining accent, a flag of two regional indicators, a family emoji with joiners.
  const std::string accent = "e\u0301";
  const std::string flag = "\U0001F1E9\U0001F1EA";
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string text = "ab" + accent + flag + family + "z";
  EXPECT_EQ(Text::length(text), 6u);
  EXPECT_EQ(Text::cut(text, 3), "ab" + accent);
  EXPECT_EQ(Text::cut(text, 4), "ab" + accent + flag);
  EXPECT_EQ(Text::cut(text, 5), "ab" + accent + flag + family);
  EXPECT_EQ(Text::cut(text, 6), text);
  EXPECT_EQ(Text::cut(text, 99), text);
  EXPECT_EQ(Text::cut(text, 0), "");
  EXPECT_TRUE(Text::validUtf8(Text::cut(std::string("ééééé"), 2)));
}

TEST(Text, InvalidUtf8IsDetectedAndRepaired) {
  const std::pair<std::string, bool> cases[] = {
      {"plain", true}, {"caf\xc3\xa9", true}, {"\xc3", false}, {"\xc0\xaf", false},  // overlong
      {"\xed\xa0\x80", false},                                                        // surrogate
      {"\xf4\x90\x80\x80", false},                                                    // above U+10FFFF
      {"\xff", false},
  };
  for (const auto& [bytes, ok] : cases) {
    EXPECT_EQ(Text::validUtf8(bytes), ok) << bytes;
    EXPECT_TRUE(Text::validUtf8(Text::repairUtf8(bytes)));
  }
  EXPECT_EQ(Text::cut(std::string("ab\xff"), 10), "ab\xEF\xBF\xBD");
}

TEST(Text, TrimTakesSpacesAndLineBreaks) {
  EXPECT_EQ(Text::trim(" \n\t hi there \r\n"), "hi there");
  EXPECT_EQ(Text::trim(" \n "), "");
}
