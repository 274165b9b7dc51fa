// The media gate on an engine with real clips: videos follow their place on program, preview
// and neither; the operator's choices keep them out of its hands; the playback commands act
// on one video by its id.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/MediaGate.h"
#include "Engine/Sources/TestSource.h"
#include "Engine/Sources/VideoSource.h"
#include "Engine/Sources/VideoSources.h"
#include "Engine/EngineScript.h"
#include "MediaFixtures.h"
#include "Platform/Media/HostTime.h"
#include "Support/TestSupport.h"

namespace {
json show() {
  json video = {{"type", "video"}, {"path", MediaFixtures::counted()}, {"inPt", 2.0}};
  json s = {{"resolution", "64x36"}, {"programId", "p"}, {"previewId", "w"}};
  s["sources"] = json::array();
  for (const char* id : {"onProgram", "onPreview", "nowhere", "inSlot"}) {
    json v = video;
    v["id"] = id;
    v["name"] = id;
    s["sources"].push_back(v);
  }
  s["sources"].push_back({{"id", "pattern"}, {"type", "test"}, {"name", "Bars"}});
  auto layer = [](const char* src) { return json{{"id", std::string("l-") + src}, {"src", src}}; };
  s["scenes"] = json::array({{{"id", "p"}, {"name", "Program"}, {"layers", {layer("onProgram")}}},
                             {{"id", "w"}, {"name", "Preview"}, {"layers", {layer("onPreview"), layer("pattern")}}},
                             {{"id", "x"}, {"name", "Other"}, {"layers", json::array()}}});
  return s;
}

class Gate : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineLinks::shared() = EngineLinks{};
    VideoSources::install();
    EngineLinks::shared().slotSources = [] { return std::vector<std::pair<std::string, bool>>{{"inSlot", false}}; };
    e = Engine::make(Studio::fromJSON(show()));
    ASSERT_TRUE(e) << "no engine (OpenGL)";
    // Every video has shown its first picture and rests.
    for (const char* id : {"onProgram", "onPreview", "nowhere", "inSlot"}) {
      VideoSource* v = video(id);
      ASSERT_TRUE(v);
      ASSERT_TRUE(TestSupport::waitUntil(
          [&] {
            v->update(HostTime::now());
            return (v->parked || v->active) && !v->seeking() && v->shownFrame() && v->texture();
          },
          20))
          << id;
    }
  }
  void TearDown() override {
    e.reset();
    EngineLinks::shared() = EngineLinks{};
  }
  VideoSource* video(const std::string& id) { return dynamic_cast<VideoSource*>(e->picture(id).get()); }
  std::unique_ptr<Engine> e;
};
}  // namespace

TEST_F(Gate, VideosFollowTheirPlace) {
  for (const char* id : {"onProgram", "onPreview", "nowhere", "inSlot"}) video(id)->park();
  MediaGate::gate(*e);
  struct Case {
    const char* id;
    bool active, cued, parked;
  };
  const Case cases[] = {
      {"onProgram", true, false, false},  // a parked program video plays from its in point
      {"inSlot", true, false, false},     // an overlay slot counts, switched off or not
      {"onPreview", false, true, true},   // waits cued on preview
      {"nowhere", false, false, true},    // rests
  };
  for (const Case& c : cases) {
    VideoSource* v = video(c.id);
    EXPECT_EQ(v->active, c.active) << c.id;
    EXPECT_EQ(v->cued, c.cued) << c.id;
    EXPECT_EQ(v->parked, c.parked) << c.id;
  }
  EXPECT_DOUBLE_EQ(video("onProgram")->lastTime, 2.0) << "started from its in point";
  EXPECT_DOUBLE_EQ(video("onPreview")->lastTime, 2.0) << "cued at its in point";
  EXPECT_TRUE(dynamic_cast<TestSource*>(e->picture("pattern").get())->shown());

  // The program video leaves both program and preview: parked on the next run.
  e->programId = "x";
  MediaGate::gate(*e);
  EXPECT_TRUE(video("onProgram")->parked);
  EXPECT_FALSE(video("onProgram")->active);
  // With program and preview on the same scene nothing is cued.
  e->programId = e->previewId = "w";
  video("onPreview")->park();
  MediaGate::gate(*e);
  EXPECT_TRUE(video("onPreview")->active);
  EXPECT_FALSE(video("onPreview")->cued);
}

TEST_F(Gate, TheOperatorsChoicesWin) {
  VideoSource* v = video("onProgram");
  auto mode = [&](const char* m) {
    Source s = v->spec();
    s.mode = m;
    v->setSpec(s);
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    bool startsPlaying;
  };
  const Case cases[] = {
      {"paused by the operator", [&] { v->command("pause"); }, false},
      {"mode take, stopped", [&] { v->pause(); v->active = false; mode("take"); }, false},
      {"started by hand", [&] { v->command("play"); v->pause(); }, false},
      {"stopped, mode loop", [&] { v->pause(); v->active = false; mode("loop"); }, true},
  };
  for (const Case& c : cases) {
    video("onProgram")->park();
    MediaGate::gate(*e);  // playing again
    c.set();
    v->parked = false;
    MediaGate::gate(*e);
    EXPECT_EQ(v->playing(), c.startsPlaying) << c.what;
    v->manual = false;
    v->userPaused = false;
  }
}

TEST_F(Gate, CommandsActOnOneVideo) {
  VideoSource* v = video("nowhere");
  MediaGate::mediaSeek(*e, "nowhere", -3);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return !v->seeking(); }, 10));
  MediaGate::mediaCmd(*e, "nowhere", "air");
  EXPECT_TRUE(v->manual);
  EXPECT_TRUE(MediaGate::mediaPlaying(*e, "nowhere"));
  MediaGate::gate(*e);
  EXPECT_TRUE(v->playing()) << "a video started by hand is left alone";
  MediaGate::mediaCmd(*e, "nowhere", "stop");
  EXPECT_TRUE(v->playing());
  MediaGate::mediaCmd(*e, "nowhere", "take");
  VideoSource* now = video("nowhere");
  ASSERT_TRUE(now);
  EXPECT_EQ(now->spec().mode, "take");
  auto state = MediaGate::mediaState(*e, "nowhere");
  ASSERT_TRUE(state);
  EXPECT_DOUBLE_EQ(state->inPt, 2.0);
  EXPECT_NEAR(state->outPt, 62, 0.1);
  EXPECT_FALSE(MediaGate::mediaState(*e, "pattern"));
  EXPECT_FALSE(MediaGate::mediaPlaying(*e, "unknown"));

  struct Points {
    std::optional<double> in, out;
    double storedIn, storedOut;
  };
  const Points points[] = {
      {5, 5.3, 5, 0},                                            // too close: the out point goes
      {-2, 8, 0, 8},                                             // negative: 0
      {4, std::numeric_limits<double>::infinity(), 4, 0},        // not finite: absent
      {100, std::nullopt, 61.5, 0},                              // at least 0.5 s before the end
  };
  for (const Points& p : points) {
    MediaGate::setVidPoints(*e, "nowhere", p.in, p.out);
    auto spec = e->spec("nowhere");
    ASSERT_TRUE(spec);
    EXPECT_NEAR(spec->inPt, p.storedIn, 0.1);
    EXPECT_NEAR(spec->outPt, p.storedOut, 1e-9);
    EXPECT_EQ(spec->raw.contains("outPt"), p.storedOut > 0);
  }
}

TEST_F(Gate, ScriptCommandsReachOneVideo) {
  EngineScript::command(*e, "points=nowhere|3|9");
  auto spec = e->spec("nowhere");
  ASSERT_TRUE(spec);
  EXPECT_NEAR(spec->inPt, 3, 0.1);
  EXPECT_NEAR(spec->outPt, 9, 1e-9);
  EngineScript::command(*e, "points=nowhere|x");  // not a number: no value for either point
  spec = e->spec("nowhere");
  EXPECT_NEAR(spec->inPt, 0, 1e-9);
  EXPECT_NEAR(spec->outPt, 0, 1e-9);
  EngineScript::command(*e, "media=nowhere");  // play when no verb is given
  EXPECT_TRUE(MediaGate::mediaPlaying(*e, "nowhere"));
  EngineScript::command(*e, "media=nowhere|pause");
  EXPECT_FALSE(MediaGate::mediaPlaying(*e, "nowhere"));
}
