// The sheet tour: names in a fixed order, exact matches only, Streamer rows switch views first.
#include <gtest/gtest.h>

#include "Kit/SheetTour.h"

TEST(SheetTour, OpensRegisteredNamesExactly) {
  std::vector<std::string> opened;
  int streamerSwitches = 0;
  SheetTour::showStreamer() = [&] { ++streamerSwitches; };
  SheetTour::add("synccheck", [&](const std::optional<std::string>&) { opened.push_back("synccheck"); });
  SheetTour::add("layout", [&](const std::optional<std::string>& tab) { opened.push_back("layout:" + tab.value_or("-")); });
  struct Case {
    const char* name;
    std::optional<std::string> extra;
    const char* line;
    int switches;
  };
  for (const Case& c : {Case{"synccheck", {}, "sheet: synccheck", 0}, Case{"layout", "people", "sheet: layout", 1},
                        Case{"Music", {}, "--sheet: unknown Music", 1}, Case{"music", {}, "--sheet: unknown music", 1},
                        Case{"", {}, "--sheet: unknown ", 1}})
    EXPECT_EQ(SheetTour::open(c.name, c.extra), c.line) << c.name;
  EXPECT_EQ(opened, (std::vector<std::string>{"synccheck", "layout:people"}));
  EXPECT_EQ(streamerSwitches, 1) << "only the Streamer row switched views";
  SheetTour::showStreamer() = nullptr;
  SheetTour::add("synccheck", {});
  SheetTour::add("layout", {});

  const auto& rows = SheetTour::rows();
  ASSERT_GE(rows.size(), 35u);
  EXPECT_EQ(rows.front().name, "destinations");
  EXPECT_EQ(rows[15].name, "run");
  EXPECT_EQ(rows.back().name, "more-tray");
  EXPECT_TRUE(rows[14].streamer) << "layout";
}

TEST(SheetTour, ExtraArgumentIsTheOneAfterTheName) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    std::optional<std::string> want;
  };
  for (const Case& c : {Case{{"vl", "--sheet", "layout", "people"}, "people"}, Case{{"vl", "--sheet", "layout", "--snapshot", "a.png"}, {}},
                        Case{{"vl", "--sheet", "layout"}, {}}, Case{{"vl", "--sheet"}, {}}, Case{{"vl"}, {}}})
    EXPECT_EQ(SheetTour::extraArgument(c.args), c.want) << c.args.size();
}
