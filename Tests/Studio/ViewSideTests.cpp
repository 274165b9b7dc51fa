// Which view each source belongs to and which sleep in Focus.
#include <gtest/gtest.h>

#include "Studio/Window/ViewSide.h"

namespace {
Source source(const std::string& id, json raw) {
  Source s;
  s.id = id;
  s.raw = std::move(raw);
  return s;
}
}  // namespace

TEST(ViewSide, SideOfASource) {
  struct Case {
    json raw;
    std::string side;
  };
  const Case cases[] = {
      {json::object(), "both"},
      {{{"owner", "streamer"}}, "streamer"},
      {{{"owner", "studio"}, {"studioOnly", false}}, "studio"},
      {{{"studioOnly", 1}}, "studio"},
      {{{"studioOnly", 0}}, "both"},
      {{{"studioOnly", true}, {"owner", "streamer"}}, "streamer"},
      {{{"owner", "guest"}}, "both"},
      {{{"owner", 3}, {"studioOnly", "yes"}}, "both"},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewSide::side(source("s", c.raw)), c.side) << c.raw.dump();
}

TEST(ViewSide, OnlyTheOtherViewsSourcesSleepInFocus) {
  Studio studio;
  studio.sources = {source("cam", json::object()), source("deck", {{"owner", "studio"}}), source("call", {{"owner", "streamer"}})};
  EXPECT_TRUE(ViewSide::asleepFor(studio, std::nullopt).empty()) << "Fusion";
  EXPECT_EQ(ViewSide::asleepFor(studio, "studio"), std::set<std::string>{"call"});
  EXPECT_EQ(ViewSide::asleepFor(studio, "streamer"), std::set<std::string>{"deck"});
}
