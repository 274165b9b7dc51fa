// The on-air transport's time text: minutes and seconds only, whole seconds.
#include <gtest/gtest.h>

#include <cmath>

#include "Studio/Sheets/VideoTransport.h"

TEST(VideoTransport, Clock) {
  const std::pair<double, const char*> cases[] = {{75.4, "1:15"}, {3725, "62:05"}, {0, "0:00"}, {-4, "0:00"}, {NAN, "0:00"}, {9.99, "0:09"}};
  for (auto [secs, text] : cases) EXPECT_EQ(VideoTransport::clock(secs).toStdString(), text) << secs;
}

#include <QTest>

#include "Studio/Sheets/SheetToggle.h"

TEST(SheetToggle, FlipsOnReleaseInsideOnly) {
  std::vector<bool> seen;
  SheetToggle toggle("Notes", "Show the speaker notes in the teleprompter", false, [&](bool on) { seen.push_back(on); });
  toggle.resize(300, 60);
  toggle.show();
  QTest::mousePress(&toggle, Qt::LeftButton);
  QTest::mouseRelease(&toggle, Qt::LeftButton, {}, QPoint(400, 10));
  EXPECT_FALSE(toggle.on);
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_TRUE(toggle.on);
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_EQ(toggle.fitHeight(364), 39 + 16) << "one line of hint in 300 points";
}
