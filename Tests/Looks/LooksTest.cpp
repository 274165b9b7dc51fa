#include <gtest/gtest.h>

#include "Engine/Looks/Looks.h"

TEST(Looks, EveryPresetBuildsAFullGradeWithItsOwnValues) {
  ASSERT_EQ(Looks::presets().size(), 16u);
  ASSERT_EQ(Looks::keys().size(), 15u);
  for (const auto& look : Looks::presets()) {
    json g = Looks::grade(look.id);
    EXPECT_EQ(g.size(), 17u) << look.id;
    EXPECT_EQ(g["preset"], look.id);
    EXPECT_EQ(Dictionary::num(g, "amount"), 1.0);
    for (const auto& key : Looks::keys()) {
      double want = look.p.contains(key) ? look.p[key].get<double>() : Looks::neutral(key);
      EXPECT_DOUBLE_EQ(Dictionary::num(g, key, -99), want) << look.id << " " << key;
    }
  }
}

TEST(Looks, DesaturatingLooksKeepAWholeMinusOne) {
  for (const char* id : {"mono", "sepia", "noir"}) {
    json g = Looks::grade(id);
    EXPECT_TRUE(g["s"].is_number_integer()) << id;
    EXPECT_EQ(g["s"].get<int>(), -1) << id;
    EXPECT_EQ(Dictionary::num(g, "s"), -1.0);
  }
  EXPECT_TRUE(Looks::grade("film")["s"].is_number_float());
}

TEST(Looks, LookupIsExactAndUnknownIdsAreNeutral) {
  ASSERT_NE(Looks::preset("mono"), nullptr);
  EXPECT_EQ(Looks::preset("mono")->name, "Black & white");
  EXPECT_EQ(Looks::preset("Mono"), nullptr);
  EXPECT_EQ(Looks::preset(" mono"), nullptr);
  EXPECT_EQ(Looks::preset(""), nullptr);
  for (const char* id : {"custom", "nosuch", ""}) {
    json g = Looks::grade(id);
    EXPECT_EQ(g["preset"], id);
    EXPECT_EQ(g.size(), 17u);
    for (const auto& key : Looks::keys()) EXPECT_EQ(Dictionary::num(g, key), key == "gamma" ? 1.0 : 0.0);
  }
}

TEST(Looks, GradesAreIndependentCopies) {
  json a = Looks::grade("vintage");
  json b = Looks::grade("vintage");
  EXPECT_EQ(a, b);
  a["w"] = 5;
  EXPECT_EQ(Dictionary::num(b, "w"), 0.25);
  EXPECT_EQ(Looks::preset("vintage")->p["w"].get<double>(), 0.25);
}
