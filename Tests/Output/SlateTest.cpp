// The slate's decisions tick by tick with a pretended stream, and the card it paints.
#include <gtest/gtest.h>

#include <QImage>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Model/AppSettings.h"
#include "Output/Slate/Slate.h"
#include "Platform/Gpu/GpuContext.h"
#include "Support/TestSupport.h"

namespace {
struct SlateTick : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    EngineLinks::shared() = EngineLinks{};
    engine = Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"64x36",
      "sources":[{"id":"t","type":"test","name":"Pattern","color":"#ff0000"}],
      "scenes":[{"id":"empty","name":"Empty"},
                {"id":"pic","name":"Picture","layers":[{"id":"l","src":"t","x":0,"y":0,"w":1,"h":1}]},
                {"id":"faint","name":"Faint","layers":[{"id":"l","src":"t","x":0,"y":0,"w":1,"h":1,"opacity":0.01}]}],
      "programId":"empty","previewId":"pic"})")));
    ASSERT_TRUE(engine);
    Engine::setShared(engine.get());
    Slate::state() = {};
    Slate::isLive() = [this] { return live; };
  }
  void TearDown() override {
    Engine::setShared(nullptr);
    AppSettings::shared().remove({"fallback"});
  }
  void program(const std::string& id) { engine->edit([&](Studio& s) { s.programId = id; }); }
  std::string showing() const { return Slate::state().showing.value_or("nil"); }
  bool live = true;
  std::unique_ptr<Engine> engine;
};
}  // namespace

TEST_F(SlateTick, DecisionsTickByTick) {
  struct Case {
    const char* name;
    json fb;
    std::vector<std::pair<std::string, double>> steps;  // program scene, seconds since start
    std::vector<std::string> states;
  };
  const Case cases[] = {
      {"defaults: never", json::object(), {{"empty", 0}, {"empty", 10}}, {"nil", "nil"}},
      {"pre-show before the first picture, gone with it", {{"preShow", true}}, {{"empty", 0}, {"pic", 0.5}}, {"preshow", "nil"}},
      {"backup only: nothing before the first picture", {{"enabled", true}}, {{"empty", 0}, {"empty", 30}}, {"nil", "nil"}},
      {"backup after the delay once a picture was seen", {{"enabled", true}, {"delaySec", 1}},
       {{"pic", 0}, {"empty", 0.5}, {"empty", 1.0}, {"empty", 1.5}}, {"nil", "nil", "nil", "backup"}},
      {"a negative delay counts as 0", {{"enabled", true}, {"delaySec", -4}}, {{"pic", 0}, {"empty", 0.5}}, {"nil", "backup"}},
      {"a layer at opacity 0.01 is no picture", {{"enabled", true}, {"preShow", true}}, {{"faint", 0}}, {"preshow"}},
      {"pre-show on, backup off: a later loss shows nothing", {{"preShow", true}}, {{"pic", 0}, {"empty", 10}}, {"nil", "nil"}},
  };
  for (const auto& c : cases) {
    Slate::state() = {};
    AppSettings::shared().set({"fallback"}, c.fb);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      program(c.steps[i].first);
      Slate::tick(1000 + c.steps[i].second);
      EXPECT_EQ(showing(), c.states[i]) << c.name << " step " << i;
    }
  }
}

TEST_F(SlateTick, EndingTheStreamHandsBackAndStartsOverWithThePreShow) {
  AppSettings::shared().set({"fallback"}, json{{"enabled", true}, {"preShow", true}, {"delaySec", 0}});
  program("pic");
  Slate::tick(1000);
  program("empty");
  Slate::tick(1000.5);
  EXPECT_EQ(showing(), "backup");
  live = false;
  Slate::tick(1001);
  EXPECT_EQ(showing(), "nil");
  EXPECT_FALSE(Slate::state().sawPicture);
  live = true;
  Slate::tick(1001.5);
  EXPECT_EQ(showing(), "preshow");
}

TEST(SlateCard, TextCardAndFittedPicture) {
  QImage text = Slate::render(128, 72, "We will be right back", "");
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(text.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(text.pixel(2, 2), qRgb(11, 13, 18));
  TestSupport::TempDir dir;
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(dir.file("red.png"))));
  QImage fitted = Slate::render(128, 72, "unused", dir.file("red.png"));
  EXPECT_EQ(fitted.pixel(64, 36), qRgb(255, 0, 0));
  EXPECT_EQ(fitted.pixel(10, 36), qRgb(0, 0, 0)) << "black bars beside a square picture";
  QImage missing = Slate::render(128, 72, "x", dir.file("gone.png"));
  EXPECT_EQ(missing.pixel(2, 2), qRgb(11, 13, 18)) << "an unreadable picture gives the text card";
  EXPECT_TRUE(Slate::render(0, 72, "x", "").isNull());
}
