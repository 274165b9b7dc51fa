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

TEST(PictureLook, CopyGoesToTheSameKindButNeverToSharedScreens) {
  Studio studio;
  studio.sources = {Source::fromJSON({{"id", "c1"}, {"type", "camera"}}), Source::fromJSON({{"id", "c2"}, {"type", "camera"}}),
                    Source::fromJSON({{"id", "sh"}, {"type", "shot"}, {"of", "c1"}}),
                    Source::fromJSON({{"id", "scr"}, {"type", "camera"}, {"screenOf", "x"}}),
                    Source::fromJSON({{"id", "g1"}, {"type", "guest"}}), Source::fromJSON({{"id", "g2"}, {"type", "guest"}}),
                    Source::fromJSON({{"id", "img"}, {"type", "image"}})};
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"c1", {"c2", "sh"}}, {"sh", {"c1", "c2"}}, {"g2", {"g1"}}, {"img", {}}, {"gone", {}}};
  for (const auto& [id, targets] : cases) EXPECT_EQ(PictureLook::copyTargets(studio, id), targets) << id;

  PictureLook::copy(studio, {"c2", "sh", "gone"}, json{{"e", 20}});
  for (const char* id : {"c2", "sh"}) {
    EXPECT_EQ(studio.source(id)->look, json({{"e", 20}})) << id;
    EXPECT_EQ(studio.source(id)->raw["lookOwn"], true) << id;
  }
  EXPECT_EQ(studio.source("c1")->look, json::object()) << "the source itself is not a target";

  const std::tuple<bool, size_t, const char*> texts[] = {
      {true, 1, "The same picture is now on 1 other guest"},
      {true, 3, "The same picture is now on 3 other guests"},
      {false, 1, "The same picture is now on 1 other camera"},
      {false, 2, "The same picture is now on 2 other cameras and shots"},
  };
  for (auto [guests, n, text] : texts) EXPECT_EQ(PictureLook::copiedText(guests, n).toStdString(), text);
}

TEST(PictureLook, ResolutionIsStoredInRawAndAutomaticRemovesIt) {
  Studio studio;
  studio.sources = {Source::fromJSON({{"id", "c"}, {"type", "camera"}, {"res", "720p"}})};
  PictureLook::setRes(studio, "c", json{{"w", 1000}, {"h", 500}});
  EXPECT_EQ(studio.source("c")->raw["res"], json({{"w", 1000}, {"h", 500}}));
  PictureLook::setRes(studio, "c", "auto");
  EXPECT_FALSE(studio.source("c")->raw.contains("res"));
}
