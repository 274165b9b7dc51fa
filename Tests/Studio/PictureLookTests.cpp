// The picture sheet's look edits and value texts.
#include <gtest/gtest.h>

#include "Studio/Sheets/PictureLook.h"

TEST(PictureLook, ValueTexts) {
  const std::tuple<const char*, double, const char*> cases[] = {
      {"e", 12.7, "+12"}, {"e", 0, "0"}, {"b", -7, "-7"},   {"w", 0, "Neutral"}, {"w", -5, "Cooler 5"},
      {"w", 9, "Warmer 9"}, {"t", -3, "Magenta 3"}, {"t", 4, "Green 4"}, {"sh", 0, "Off"}, {"sh", 40, "40"},
  };
  for (auto [key, v, text] : cases) EXPECT_EQ(PictureLook::valueText(key, v).toStdString(), text) << key << " " << v;
}

TEST(PictureLook, ShotTakesItsCamerasLookOnItsFirstEdit) {
  Studio studio;
  studio.sources = {Source::fromJSON({{"id", "cam"}, {"type", "camera"}, {"look", {{"e", 30}, {"c", 5}}}}),
                    Source::fromJSON({{"id", "shot"}, {"type", "shot"}, {"of", "cam"}})};
  EXPECT_EQ(PictureLook::shown(studio, "shot"), json({{"e", 30}, {"c", 5}}));
  PictureLook::set(studio, "shot", "b", 10);
  EXPECT_EQ(studio.source("shot")->look, json({{"e", 30}, {"c", 5}, {"b", 10}}));
  EXPECT_EQ(studio.source("shot")->raw["lookOwn"], true);
  PictureLook::set(studio, "shot", "e", 0);
  EXPECT_FALSE(studio.source("shot")->look.contains("e")) << "0 removes the key";
  PictureLook::set(studio, "cam", "e", 50);
  EXPECT_EQ(PictureLook::shown(studio, "shot")["c"], 5) << "an own look no longer follows the camera";
  PictureLook::reset(studio, "cam");
  EXPECT_EQ(studio.source("cam")->look, json::object());
}
