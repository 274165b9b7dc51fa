// The run of show in virtual time: step texts, cue graphics taken off or replaced, timed steps,
// Next and Previous at the ends, the resume point, and the sources a run made going away again.
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "App/Actions/Actions.h"
#include "Graphics/Graphics.h"
#include "Model/AppSettings.h"
#include "Platform/Gpu/GpuContext.h"
#include "Studio/Run/RunOfShow.h"
#include "Support/TestSupport.h"

TEST(RunLabels, StepTexts) {
  struct Case {
    json step;
    std::string title, sub, icon;
  };
  const Case cases[] = {
      {{{"kind", "countdown"}, {"spec", json::object()}}, "Countdown", "Countdown · 5 min", "timer"},
      {{{"kind", "countdown"}, {"spec", {{"title", "Soon"}, {"mode", "clock"}, {"at", "19:00"}}}}, "Soon", "Countdown · to 19:00", "timer"},
      {{{"kind", "video"}}, "Video", "Plays to the end", "clapper"},
      {{{"kind", "live"}, {"minutes", 0.9}}, "Live", "Until you press Next", "video"},
      {{{"kind", "live"}, {"minutes", 1.9}}, "Live", "1 minutes", "video"},
      {{{"kind", "live"}, {"minutes", "abc"}}, "Live", "Until you press Next", "video"},
      {{{"kind", "live"}, {"minutes", -5}}, "Live", "Until you press Next", "video"},
      {{{"kind", "lower"}, {"name", "Ann"}, {"minutes", 1.9}}, "Ann", "Name on screen · 1 min", "lower"},
      {{{"kind", "lower"}, {"name", "Ann"}, {"title", "Host"}}, "Ann", "Host · until Next", "lower"},
      {{{"kind", "panel"}, {"text", std::string(80, 'x')}}, std::string(60, 'x'), "Side panel · Plain · until Next", "columns"},
      {{{"kind", "study"}, {"item", 4}}, "Study item 5", "Bible Study ·  · until Next", "highlighter"},
      {{{"kind", "other"}}, "Live", "Until you press Next", "video"},
  };
  for (const auto& c : cases) {
    auto l = RunOfShow::label(c.step);
    EXPECT_EQ(l.title, c.title) << c.step.dump();
    EXPECT_EQ(l.sub, c.sub) << c.step.dump();
    EXPECT_EQ(l.icon, c.icon) << c.step.dump();
  }
}

namespace {
struct Run : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    EngineLinks::shared() = EngineLinks{};
    engine = Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"64x36","sources":[],
      "scenes":[{"id":"a","name":"Alpha"},{"id":"b","name":"Beta"}],"programId":"a","previewId":"b"})")));
    ASSERT_TRUE(engine);
    Engine::setShared(engine.get());
    RunOfShow::useEngineLinks();
    RunOfShow::links().openSheet = [this] { sheetOpened += 1; };
    RunOfShow::links().renderSheet = nullptr;
  }
  void TearDown() override {
    if (RunOfShow::state().idx >= 0) RunOfShow::stop(true);
    time.clock.advance(2);
    Engine::setShared(nullptr);
    AppSettings::shared().remove({"ui", "run"});
    Graphics::shared().setLower(json{{"on", false}});
  }
  int countdowns() const {
    int n = 0;
    for (const auto& s : engine->studio.sources) n += s.type == "countdown";
    return n;
  }
  TestSupport::VirtualTime time;
  std::unique_ptr<Engine> engine;
  int sheetOpened = 0;
};
}  // namespace

TEST_F(Run, EmptyProgrammeOpensTheSheet) {
  RunOfShow::save(json::array());
  RunOfShow::quick();
  EXPECT_EQ(sheetOpened, 1);
  EXPECT_EQ(RunOfShow::state().idx, -1);
  RunOfShow::step(0);
  EXPECT_EQ(RunOfShow::state().idx, -1) << "step 0 of nothing stops at once";
}

TEST_F(Run, LowerThirdsReplaceEachOtherAndGoOffBeforeLive) {
  RunOfShow::save(json::array({{{"kind", "lower"}, {"name", "One"}}, {{"kind", "lower"}, {"name", "Two"}}, {{"kind", "live"}}}));
  RunOfShow::step(0);
  EXPECT_TRUE(Graphics::shared().lower.on);
  int offs = 0;
  Graphics::shared().onChange.push_back([&] { offs += !Graphics::shared().lower.on; });
  RunOfShow::step(1);
  EXPECT_EQ(offs, 0) << "never off between two lower thirds";
  EXPECT_EQ(Graphics::shared().lower.j.value("name", ""), "Two");
  RunOfShow::step(2);
  EXPECT_FALSE(Graphics::shared().lower.on);
  Graphics::shared().onChange.pop_back();
}

TEST_F(Run, TimedLiveStepAdvancesOnTheFirstWatchAfterItsMinutes) {
  RunOfShow::save(json::array({{{"kind", "live"}, {"minutes", 5}}, {{"kind", "live"}}}));
  RunOfShow::step(0);
  time.clock.advance(299.9);
  EXPECT_EQ(RunOfShow::state().idx, 0);
  time.clock.advance(0.5);
  EXPECT_EQ(RunOfShow::state().idx, 1);
}

TEST_F(Run, EndsPreviousAndResumePoint) {
  RunOfShow::save(json::array({{{"kind", "live"}}, {{"kind", "live"}}, {{"kind", "live"}}}));
  RunOfShow::registerActions();
  RunOfShow::step(0);
  Actions::run("run:prev");
  EXPECT_EQ(RunOfShow::state().idx, 0) << "Previous on the first step does nothing";
  RunOfShow::step(2);
  RunOfShow::stop(false);
  EXPECT_EQ(RunOfShow::state().resumeAt, 2);
  RunOfShow::quick();
  EXPECT_EQ(RunOfShow::state().idx, 2) << "quick resumes where the operator stopped";
  Actions::run("run:next");
  EXPECT_EQ(RunOfShow::state().idx, -1) << "Next on the last step finishes";
  EXPECT_EQ(RunOfShow::state().resumeAt, -1);
}

TEST_F(Run, MadeSourcesGoAwayAfterTheRun) {
  RunOfShow::save(json::array({{{"kind", "countdown"}, {"spec", {{"title", "Soon"}}}}, {{"kind", "live"}}}));
  RunOfShow::step(0);
  time.clock.advance(0.1);
  EXPECT_EQ(countdowns(), 1);
  EXPECT_EQ(RunOfShow::links().featureKind(), "countdown");
  EXPECT_TRUE(RunOfShow::links().featureOnAir());
  RunOfShow::step(1);
  EXPECT_EQ(engine->programId, "a") << "live brings the scene from before back";
  time.clock.advance(1.6);
  EXPECT_EQ(countdowns(), 0);
  EXPECT_TRUE(RunOfShow::state().made.empty());
  EXPECT_EQ(engine->studio.scenes.size(), 2u) << "its own scene went with it";
}

TEST_F(Run, MissingVideoIsSkippedWithANotice) {
  std::string notice;
  RunOfShow::links().toast = [&](const std::string& t) { notice = t; };
  RunOfShow::save(json::array({{{"kind", "video"}, {"path", "/nonexistent/clip.mp4"}}, {{"kind", "live"}}}));
  RunOfShow::step(0);
  EXPECT_EQ(RunOfShow::state().idx, 1);
  EXPECT_EQ(notice, "Step 1 could not start: the video file is missing");
}
