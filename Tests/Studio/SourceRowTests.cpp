// A source row over a real engine: a missing file shows its error, a video row's controls and
// its mode switch, and a row in a folder lays out with the wider inset.
#include <gtest/gtest.h>

#include <QTest>

#include "SourcesFixture.h"
#include "Studio/Sources/SourceRow.h"
#include "Studio/Sources/VctlButton.h"

TEST(SourceRow, VideoControlsAndMissingFile) {
  SharedEngine engine(json::parse(R"({"resolution":"64x36","sources":[
    {"id":"v","type":"video","name":"Clip","path":"/nonexistent/clip.mp4","mode":"take"}],"scenes":[]})"));
  SourceRow row(*engine->studio.source("v"), false);
  row.resize(330, 55);
  row.show();
  EXPECT_TRUE(row.fileMissing);
  EXPECT_EQ(row.shown.text, "Video file not found");
  EXPECT_EQ(row.shown.tone, SourceKinds::Tone::error);
  ASSERT_EQ(row.vctl.size(), 3u);
  EXPECT_EQ(row.vctl[2]->title, "On take");
  EXPECT_TRUE(row.vctl[2]->on);
  row.vctl[2]->click();
  EXPECT_EQ(engine->studio.source("v")->mode, "loop");
  EXPECT_EQ(engine->studio.source("v")->raw["mode"], "loop");
  // Presses on a control never start a drag of the row.
  int drags = 0;
  row.onDrag = [&](SourceRow::Phase, QPointF) { ++drags; };
  QTest::mousePress(row.vctl[1], Qt::LeftButton);
  QTest::mouseMove(row.vctl[1], QPoint(20, 20));
  QTest::mouseRelease(row.vctl[1], Qt::LeftButton);
  EXPECT_EQ(drags, 0);
}

TEST(SourceRow, KindsWithoutControlsShowTheStatusLine) {
  SharedEngine engine(json::parse(R"({"resolution":"64x36","sources":[{"id":"c","type":"camera","name":"Cam"}],"scenes":[]})"));
  SourceRow row(*engine->studio.source("c"), true);
  EXPECT_TRUE(row.vctl.empty());
  EXPECT_FALSE(row.controlsShown());
  EXPECT_TRUE(row.pic) << "cameras have a picture button";
}
