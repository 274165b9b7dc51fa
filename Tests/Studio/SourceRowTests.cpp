// A source row over a real engine: a missing file shows its error, a video row's controls and
// its mode switch, and a row in a folder lays out with the wider inset.
#include <gtest/gtest.h>

#include <QTest>

#include "SourcesFixture.h"
#include "Studio/Sources/SourceRow.h"
#include "Studio/Sources/SourceCommands.h"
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

TEST(SourceRow, ControlsByKindAndWhereTheyAreSent) {
  SharedEngine engine(json::parse(R"({"resolution":"64x36","scenes":[],"sources":[
    {"id":"cd","type":"countdown","name":"Break"},
    {"id":"ck","type":"countdown","name":"Clock","mode":"clock"},
    {"id":"sb","type":"overlay","name":"Score","kind":"scoreboard","clock":true,"runAt":5},
    {"id":"vs","type":"overlay","name":"Verse","kind":"scripture"},
    {"id":"up","type":"overlay","name":"Timer","kind":"clock","source":"up"},
    {"id":"tod","type":"overlay","name":"Time","kind":"clock","source":"time"},
    {"id":"to","type":"overlay","name":"Until","kind":"clock","source":"down","dmode":"to"},
    {"id":"cr","type":"overlay","name":"Pics","kind":"carousel"},
    {"id":"sc","type":"screen","name":"Screen"},
    {"id":"bm","type":"bminput","name":"Card"},
    {"id":"web","type":"website","name":"Page","url":"https://example.com"}]})"));
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"cd", {"Start", "Reset"}},
      {"ck", {}},
      {"sb", {"Home −", "Home +", "Away −", "Away +", "Pause the clock", "Reset the clock"}},
      {"vs", {"Previous verse", "Next verse"}},
      {"up", {"Start", "Reset"}},
      {"tod", {}},
      {"to", {}},
      {"cr", {"Previous picture", "Next picture"}},
      {"sc", {"Share another screen, window or app"}},
      {"bm", {"Use this input in this app. Another app on this computer (the Varnlight app on air) may be using it; it stays off "
              "while another app has it."}},
      {"web", {"Reload the page"}},
  };
  // The areas that make countdown, overlay and web-page pictures have registered.
  std::vector<std::string> sent;
  for (const char* type : {"overlay", "website", "countdown"})
    SourceCommands::set(type, [&sent, type](const std::string& id, const std::string& command, int step) {
      sent.push_back(std::string(type) + " " + id + " " + command + " " + std::to_string(step));
      return true;
    });
  SourceCommands::countdownRunning() = [](const std::string&) { return std::optional<bool>(true); };
  for (const auto& [id, tips] : cases) {
    SourceRow row(*engine->studio.source(id), false);
    std::vector<std::string> got;
    for (auto* b : row.vctl) got.push_back(b->toolTip().toStdString());
    EXPECT_EQ(got, tips) << id;
  }
  EXPECT_EQ(SourceRow::overlayControls(*engine->studio.source("sb"))[4].title, "\u23F8") << "a running clock shows pause";

  // Clicks go to the area that owns the picture.
  for (auto [id, button] : {std::pair{"sb", 1}, std::pair{"sb", 4}, std::pair{"vs", 0}, std::pair{"web", 0}, std::pair{"cd", 0}}) {
    SourceRow row(*engine->studio.source(id), false);
    row.vctl[size_t(button)]->click();
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"overlay sb score:home 1", "overlay sb clockToggle 0", "overlay vs scripture -1",
                                            "website web reload 0", "countdown cd pause 0"}));

  // With none registered the buttons wait for their area, and a later registration enables them.
  for (const char* type : {"overlay", "website", "countdown"}) SourceCommands::set(type, nullptr);
  SourceCommands::countdownRunning() = nullptr;
  const std::pair<const char*, const char*> waiting[] = {
      {"cd", "Arrives with countdown sources"}, {"vs", "Arrives with overlay sources"}, {"web", "Arrives with web page sources"}};
  for (const auto& [id, text] : waiting) {
    SourceRow row(*engine->studio.source(id), false);
    for (auto* b : row.vctl) {
      EXPECT_FALSE(b->isEnabled()) << id;
      EXPECT_EQ(b->toolTip(), text) << id;
    }
  }
  SourceRow bare(*engine->studio.source("vs"), false);
  bare.vctl[1]->click();
  EXPECT_EQ(sent.size(), 5u) << "a waiting button does nothing";
  SourceCommands::set("overlay", [&sent](const std::string& id, const std::string& command, int step) {
    sent.push_back(id + " " + command);
    return true;
  });
  EXPECT_TRUE(bare.vctl[1]->isEnabled());
  EXPECT_EQ(bare.vctl[1]->toolTip(), "Next verse");
  bare.vctl[1]->click();
  EXPECT_EQ(sent.back(), "vs scripture");
  SourceCommands::set("overlay", nullptr);
}
