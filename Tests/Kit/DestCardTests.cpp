// The destination card's reading of a stored destination, and the account page's small views:
// the platform tile, the ghost button's release rule and the disclosure row that asks its owner.
#include <gtest/gtest.h>

#include <QTest>

#include "Kit/DestCard.h"
#include "Kit/Disclosure.h"
#include "Kit/GhostButton.h"
#include "Kit/PlatformMark.h"
#include "Kit/Theme.h"

using json = nlohmann::json;

namespace {
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}
}  // namespace

TEST(DestCard, ReadsTheRecord) {
  struct Case {
    const char* record;
    const char* title;
    const char* line;
    DestCard::Dot dot;
  } cases[] = {
      {R"({"platform":"custom","name":"","url":"rtmp://a/live"})", "Custom RTMP", "Ready · Pass-through", DestCard::Dot::mut},
      {R"({"platform":"zzz","name":"Church"})", "Church", "Needs setup · Pass-through", DestCard::Dot::amber},
      {R"({"platform":"youtube","api":{"enabled":true}})", "YouTube", "Ready · Auto broadcast", DestCard::Dot::mut},
      {R"({"platform":"twitch","url":"rtmp://t","enabled":false})", "Twitch", "Off · Pass-through", DestCard::Dot::faint},
      {R"({"platform":"kick","url":"rtmp://k","encode":{"mode":"transcode","height":1920}})", "Kick", "Ready · Re-encode 1920p",
       DestCard::Dot::mut},
      {R"({"platform":"x","url":"rtmp://x","encode":{"mode":"transcode"}})", "X", "Ready · Re-encode 720p", DestCard::Dot::mut},
      // Not a Boolean: enabled.
      {R"({"platform":"facebook","url":"rtmp://f","enabled":0})", "Facebook", "Ready · Pass-through", DestCard::Dot::mut},
  };
  for (const auto& c : cases) {
    DestCard card(json::parse(c.record));
    EXPECT_EQ(card.title().toStdString(), c.title) << c.record;
    EXPECT_EQ(card.statusLine().toStdString(), c.line) << c.record;
    EXPECT_EQ(card.dot(), c.dot) << c.record;
  }
  EXPECT_EQ(DestCard::platform("twitter").label, "X");
  EXPECT_EQ(DestCard::platform("YouTube").label, "Custom RTMP") << "ids are compared exactly";
}

TEST(DestCard, ANarrowCardCutsTheTitle) {
  DestCard card(json::parse(R"({"platform":"youtube","name":"A very long destination name that cannot fit","url":"rtmp://y"})"));
  card.resize(160, 58);
  QImage img(160, 58, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  card.render(&img);
  // Nothing of the title reaches the last 14 points (the card's right margin).
  QColor fill = Theme::s2().now();
  for (int x = 147; x < 158; ++x)
    for (int y = 12; y < 28; ++y) EXPECT_EQ(img.pixelColor(x, y).rgb(), fill.rgb()) << x << "," << y;
}

TEST(PlatformMark, TilesFromTheMarksOrTheDestinationCards) {
  EXPECT_EQ(PlatformMark::tile("facebook"), QColor(8, 102, 255));
  EXPECT_EQ(PlatformMark::tile("zoom"), QColor(11, 92, 255));
  EXPECT_EQ(PlatformMark::tile("kick"), DestCard::platform("kick").colour);
  EXPECT_EQ(PlatformMark::tile("unknown"), DestCard::platform("custom").colour);
  // The play triangle is cut out of YouTube's screen (the winding of its two contours).
  {
    PlatformMark mark("youtube");
    QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    mark.render(&img);
    EXPECT_TRUE(near(img.pixelColor(15, 15), PlatformMark::tile("youtube"))) << "the triangle is a hole";
    EXPECT_TRUE(near(img.pixelColor(15, 11), Qt::white)) << "the screen above it is white";
  }
  for (const char* key : {"youtube", "facebook", "twitch"}) {
    PlatformMark mark(key);
    QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    mark.render(&img);
    int white = 0;
    for (int y = 5; y < 25; ++y)
      for (int x = 5; x < 25; ++x) white += near(img.pixelColor(x, y), Qt::white);
    EXPECT_GT(white, 20) << key << ": a white logo in the middle";
    EXPECT_LT(white, 300) << key << ": with the tile showing through it";
    EXPECT_TRUE(near(img.pixelColor(3, 15), PlatformMark::tile(key))) << key << ": the tile around it";
  }
}

TEST(GhostButton, RunsOnlyOnAReleaseInside) {
  int runs = 0;
  GhostButton b("Check again", [&] { ++runs; });
  b.resize(b.sizeHint());
  EXPECT_EQ(b.height(), 32);
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(10, 60));
  EXPECT_EQ(runs, 0);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(runs, 1);
}

TEST(Disclosure, AsksForTheOtherStateAndKeepsItsOwn) {
  std::vector<bool> asked;
  for (auto style : {Disclosure::Style::help, Disclosure::Style::adv}) {
    Disclosure row("Use your own app", false, style, [&](bool open) { asked.push_back(open); });
    row.resize(240, 26);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_FALSE(row.open) << "the owner rebuilds it";
  }
  EXPECT_EQ(asked, (std::vector<bool>{true, true}));
}
