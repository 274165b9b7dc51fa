// The sheet tour: names in a fixed order, exact matches only, Streamer rows switch views first,
// an opener that cannot open says so.
#include <gtest/gtest.h>

#include "Kit/SheetTour.h"

TEST(SheetTour, OpensRegisteredNamesExactly) {
  std::vector<std::string> opened;
  int streamerSwitches = 0;
  SheetTour::showStreamer() = [&] { ++streamerSwitches; };
  SheetTour::add("slides", [&](const std::optional<std::string>&) {
    opened.push_back("slides");
    return true;
  });
  SheetTour::add("layout", [&](const std::optional<std::string>& tab) {
    opened.push_back("layout:" + tab.value_or("-"));
    return true;
  });
  SheetTour::add("whiteboard", [&](const std::optional<std::string>& board) { return board == "b1"; });
  struct Case {
    const char* name;
    std::optional<std::string> extra;
    const char* line;
    int switches;
  };
  for (const Case& c : {Case{"slides", {}, "sheet: slides", 0}, Case{"layout", "people", "sheet: layout", 1},
                        Case{"whiteboard", "b1", "sheet: whiteboard", 2}, Case{"whiteboard", "gone", "--sheet: whiteboard did not open", 3},
                        Case{"synccheck", {}, "--sheet: unknown synccheck", 3}, Case{"Music", {}, "--sheet: unknown Music", 3},
                        Case{"music", {}, "--sheet: unknown music", 3}, Case{"", {}, "--sheet: unknown ", 3}}) {
    EXPECT_EQ(SheetTour::open(c.name, c.extra), c.line) << c.name;
    EXPECT_EQ(streamerSwitches, c.switches) << c.name << ": only Streamer rows switch views, first";
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"slides", "layout:people"}));
  SheetTour::showStreamer() = nullptr;
  SheetTour::add("slides", {});
  SheetTour::add("layout", {});
  SheetTour::add("whiteboard", {});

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
