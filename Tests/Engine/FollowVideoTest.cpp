// Audio follows video: the follow levels the engine hands to the mixer for transitions,
// stingers, glides and ghosts, camera shots and voice routes, and the "afv dip" lines.
#include <cmath>

#include "EngineFixture.h"
#include "Engine/Stinger.h"
#include "Support/TestSupport.h"

namespace {
// Program "a" shows the camera "cam" and a hidden "mute"; preview "b" shows "clip" and a shot of "cam2".
json show() {
  return json::parse(R"({"resolution":"64x36",
    "sources":[{"id":"cam","type":"camera"},{"id":"cam2","type":"camera"},{"id":"clip","type":"video"},
               {"id":"mute","type":"camera"},{"id":"shot1","type":"shot","of":"cam2"}],
    "scenes":[{"id":"a","name":"Alpha","layers":[{"id":"l1","src":"cam"},{"id":"l2","src":"mute","hidden":true}]},
              {"id":"b","name":"Beta","layers":[{"id":"l3","src":"clip"},{"id":"l4","src":"shot1"}]}],
    "programId":"a","previewId":"b","transition":{"type":"fade","ms":500}})");
}

struct ClockStinger : Stinger {
  double pos = 0;
  bool start() override { return true; }
  void stop() override {}
  bool playing() const override { return true; }
  bool seeking() const override { return false; }
  double positionMs() const override { return pos; }
  double cutPointMs() const override { return 1000; }
  bool finished() const override { return false; }
  std::string name() const override { return "sting"; }
};

struct Follow : ::testing::Test {
  TestSupport::VirtualTime time;
  std::unique_ptr<Engine> e;
  std::map<std::string, float> levels;
  std::set<std::string> preview;
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    e = EngineFixture::make(show());
    ASSERT_TRUE(e);
    EngineLinks::shared().audioFollow = [this](const std::map<std::string, float>& l, const std::set<std::string>& p) {
      levels = l;
      preview = p;
    };
  }
  float at(const std::string& id) {
    auto it = levels.find(id);
    return it == levels.end() ? 0 : it->second;
  }
  void run() {
    levels.clear();
    e->followVideo();
  }
};
}  // namespace

TEST_F(Follow, atRestProgramIsHeardAndPreviewListed) {
  run();
  EXPECT_FLOAT_EQ(at("cam"), 1);
  EXPECT_FLOAT_EQ(at("mute"), 0);
  EXPECT_FLOAT_EQ(at("clip"), 0);
  EXPECT_EQ(preview, (std::set<std::string>{"clip", "shot1", "cam2"}));
}

TEST_F(Follow, transitionsCrossfadeByPower) {
  struct Case {
    const char* what;
    Engine::Trans trans;
    double after;  // seconds since t0
    float program, preview;
  } cases[] = {
      {"halfway through 500 ms", {0, false, 0, "fade", 500}, 0.25, 0.7071f, 0.7071f},
      {"60 ms lags until 120 ms", {0, false, 0, "fade", 60}, 0.06, 0.7071f, 0.7071f},
      {"T-bar 0.3", {0, true, 0.3, "fade", 500}, 0, 0.8910f, 0.4540f},
      {"a T-bar that is not a number is done", {0, true, NAN, "fade", 500}, 0, 0, 1},
  };
  for (auto& c : cases) {
    Engine::Trans t = c.trans;
    t.t0 = time.clock.now();
    e->trans = t;
    time.clock.advance(c.after);
    run();
    EXPECT_NEAR(at("cam"), c.program, 1e-3) << c.what;
    EXPECT_NEAR(at("clip"), c.preview, 1e-3) << c.what;
  }
}

TEST_F(Follow, stingerCrossesOver600MsAroundItsCut) {
  ClockStinger st;
  EngineLinks::shared().stinger = [&] { return &st; };
  e->trans = Engine::Trans{time.clock.now(), false, 0, "stinger", 0};
  struct Case {
    double pos;
    float program, preview;
  } cases[] = {{0, 1, 0}, {700, 1, 0}, {1000, 0.7071f, 0.7071f}, {1300, 0, 1}, {2000, 0, 1}};
  for (auto c : cases) {
    st.pos = c.pos;
    run();
    EXPECT_NEAR(at("cam"), c.program, 1e-3) << c.pos;
    EXPECT_NEAR(at("clip"), c.preview, 1e-3) << c.pos;
  }
}

TEST_F(Follow, glidesAndGhostsRiseAndFallWithTheirPictures) {
  Engine::SceneAnim anim;
  anim.layers["l1"] = Engine::LayerAnim{time.clock.now() - 0.325, std::nullopt};
  Layer gone;
  gone.id = "old";
  gone.src = "clip";
  anim.ghosts.push_back({gone, time.clock.now() - 0.26});
  e->anims["a"] = anim;
  run();
  EXPECT_NEAR(at("cam"), 0.5, 1e-6);
  EXPECT_NEAR(at("clip"), 0.5, 1e-6);
  time.clock.advance(0.4);  // both past their 0.65 s and 0.52 s
  run();
  EXPECT_FLOAT_EQ(at("cam"), 1);
  EXPECT_FLOAT_EQ(at("clip"), 0);
}

TEST_F(Follow, shotsLiftTheirCameraAndVoiceRoutesTheirSpeaker) {
  e->trans.reset();
  e->programId = "b";
  e->voiceVia["zoom"] = {{"clip", "speaker7"}};
  run();
  EXPECT_FLOAT_EQ(at("shot1"), 1);
  EXPECT_FLOAT_EQ(at("cam2"), 1);
  EXPECT_FLOAT_EQ(at("speaker7"), 1);
}

TEST_F(Follow, dipLinesOnlyWhenAsked) {
  // The switch is fixed per process: this checks the state of this run.
  TestSupport::LogCapture log;
  e->trans = Engine::Trans{time.clock.now(), true, 0.3, "fade", 500};
  run();
  bool asked = std::getenv("VL_AFV_LOG") && std::string(std::getenv("VL_AFV_LOG")) == "1";
  EXPECT_EQ(log.contains("afv dip: cam 0.89"), asked);
  EXPECT_FALSE(log.contains("afv dip: clip"));  // not on program
}
