// A screen source changed after it was added: the content picked again, and "Share sound" in
// its record, over a real engine and the Xvfb screen.
#include <gtest/gtest.h>

#include <QTest>

#include "Engine/PictureKinds.h"
#include "Engine/Sources/ScreenSource.h"
#include "SourcesFixture.h"
#include "Studio/Screen/ScreenChoice.h"
#include "Studio/Sheets/PictureSheet.h"
#include "Studio/Sheets/SheetToggle.h"
#include "Support/TestSupport.h"

namespace {
json show() {
  return json::parse(R"({"resolution":"64x36","scenes":[],"sources":[
    {"id":"d","type":"screen","name":"Screen","screen":{"kind":"display"},"systemPicker":true},
    {"id":"ph","type":"screen","name":"Phone","android":true},
    {"id":"t","type":"test","name":"Bars"}]})");
}

ScreenSource* screenOf(Engine& e, const std::string& id) { return dynamic_cast<ScreenSource*>(e.picture(id).get()); }

// The engine with real screen pictures (the studio tests register no other kinds).
struct ScreenEngine : SharedEngine {
  ScreenEngine() : SharedEngine((PictureKinds::add("screen", [](const Source& s) { return std::make_shared<ScreenSource>(s); }), show())) {}
  ~ScreenEngine() {
    Engine::setShared(nullptr);
    engine.reset();
    PictureKinds::remove("screen");
  }
};
}  // namespace

TEST(ScreenChoice, APickStoresTheMemoAndTheSameContentStartsAgain) {
  ScreenEngine engine;
  engine->syncLive();
  ScreenSource* first = screenOf(*engine, "d");
  ASSERT_TRUE(first);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return first->status().find("×") != std::string::npos; }, 5)) << first->status();
  // A capture that ended on its own (a closed window, a display that went) stays ended …
  first->stop();
  EXPECT_FALSE(first->capturing());
  // … until the same content is picked again: the same picture starts again.
  EXPECT_TRUE(ScreenChoice::apply("d", {"Screen", {{"kind", "display"}}}));
  EXPECT_EQ(screenOf(*engine, "d"), first);
  EXPECT_TRUE(first->capturing());

  json window = {{"kind", "window"}, {"app", "Editor"}, {"title", "Notes"}};
  EXPECT_TRUE(ScreenChoice::apply("d", {"Notes", window}));
  EXPECT_EQ(engine->studio.source("d")->raw["screen"], window);
  EXPECT_NE(screenOf(*engine, "d"), first) << "other content is a new picture";
  EXPECT_FALSE(ScreenChoice::apply("t", {"Notes", window})) << "not a screen";
  EXPECT_FALSE(engine->studio.source("t")->raw.contains("screen"));
}

TEST(ScreenChoice, ShareSoundIsStoredAndTheScreenOpensAgain) {
  ScreenEngine engine;
  ScreenSource* before = screenOf(*engine, "d");
  EXPECT_FALSE(ScreenChoice::sharesSound("d"));
  EXPECT_TRUE(ScreenChoice::setSound("d", true));
  EXPECT_EQ(engine->studio.source("d")->raw["sound"], true);
  EXPECT_TRUE(ScreenChoice::sharesSound("d"));
  EXPECT_NE(screenOf(*engine, "d"), before) << "opened again with its sound";
  EXPECT_FALSE(ScreenChoice::setSound("d", true)) << "no change";
  EXPECT_FALSE(ScreenChoice::setSound("t", true));
  EXPECT_FALSE(engine->studio.source("t")->raw.contains("sound"));
  // A phone's mirror finds its window by itself and always has its sound: nothing to choose.
  EXPECT_FALSE(ScreenChoice::choosable("ph"));
  EXPECT_TRUE(ScreenChoice::choosable("d"));
  EXPECT_TRUE(ScreenChoice::sharesSound("ph"));
}

TEST(ScreenChoice, ThePictureSheetOfAScreenHasTheCard) {
  ScreenEngine engine;
  PictureSheet sheet("d");
  sheet.resize(900, 620);
  sheet.QWidget::show();
  ASSERT_TRUE(sheet.choose && sheet.shareSound);
  EXPECT_EQ(sheet.shareSound->title, "Share sound");
  EXPECT_FALSE(sheet.shareSound->on);
  ASSERT_GT(sheet.shareSound->width(), 0);
  QTest::mouseClick(sheet.shareSound, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(engine->studio.source("d")->raw["sound"], true);
  EXPECT_TRUE(sheet.keyHelp) << "a screen can be keyed";

  PictureSheet phone("ph");
  EXPECT_FALSE(phone.choose || phone.shareSound);
  PictureSheet bars("t");
  EXPECT_FALSE(bars.choose);
}
