// The featured source in virtual time over a real engine: it goes to Program through the
// studio's transition, gives back the old Program and Preview when it stops, waits out a
// running transition, ends when the operator takes another scene, and lets go of a removed
// source.
#include <gtest/gtest.h>

#include "SourcesFixture.h"
#include "Studio/Feature/SourceActions.h"
#include "Studio/Feature/SourceFeature.h"
#include "Support/TestSupport.h"

namespace {
json threeScenes() {
  return json::parse(R"({"resolution":"64x36","programId":"A","previewId":"B",
    "sources":[{"id":"v","type":"test","name":"Clip"},{"id":"w","type":"test","name":"Other"}],
    "scenes":[{"id":"A","name":"Alpha"},{"id":"B","name":"Beta"},{"id":"C","name":"Gamma"}],
    "transition":{"type":"fade","ms":500}})");
}

struct Rig {
  Rig() : engine(threeScenes()) { feature.stop(); }
  ~Rig() { feature.stop(); }
  // Lets the transition end and the watch run.
  void settle() {
    if (engine->trans) engine->finish();
    time.clock.advance(0.3);
  }
  TestSupport::VirtualTime time;
  SharedEngine engine;
  SourceFeature& feature = SourceFeature::shared();
};
}  // namespace

TEST(SourceFeature, StopReturnsTheOldProgramAndPreview) {
  Rig rig;
  rig.feature.present("video", "v");
  ASSERT_FALSE(rig.feature.scene.empty()) << "a solo scene is made";
  EXPECT_TRUE(rig.engine->trans.has_value()) << "taken with the studio's transition";
  rig.settle();
  EXPECT_EQ(rig.engine->programId, rig.feature.scene);
  EXPECT_EQ(rig.engine->previewId, "B") << "the operator's preview comes back";
  EXPECT_TRUE(rig.feature.onAir());
  // A second feature on top returns to the scene before the first.
  rig.feature.present("video", "w");
  rig.settle();
  rig.feature.stop();
  rig.settle();
  EXPECT_EQ(rig.engine->programId, "A");
  EXPECT_EQ(rig.engine->previewId, "B");
  EXPECT_TRUE(rig.feature.kind.empty());
}

TEST(SourceFeature, PresentDuringATransitionRunsAfterIt) {
  Rig rig;
  rig.engine->setPreview("C");
  rig.engine->take();
  ASSERT_TRUE(rig.engine->trans.has_value());
  rig.feature.present("slides", "w");
  rig.feature.present("video", "v");  // the later ask replaces the first
  EXPECT_TRUE(rig.feature.kind.empty()) << "waits";
  rig.time.clock.advance(0.3);
  EXPECT_TRUE(rig.feature.kind.empty()) << "still in the transition";
  rig.engine->finish();
  rig.time.clock.advance(0.3);
  EXPECT_EQ(rig.feature.kind, "video");
  EXPECT_EQ(rig.feature.src, "v");
  rig.settle();
  rig.feature.stop();
  rig.settle();
  EXPECT_EQ(rig.engine->programId, "C") << "back to what was on when the feature began";
}

TEST(SourceFeature, StopDropsAWaitingPresent) {
  Rig rig;
  rig.engine->setPreview("C");
  rig.engine->take();
  rig.feature.present("video", "v");
  rig.feature.stop();
  rig.settle();
  rig.time.clock.advance(1);
  EXPECT_TRUE(rig.feature.kind.empty());
  EXPECT_EQ(rig.engine->programId, "C");
}

TEST(SourceFeature, TakingAnotherSceneEndsItWithoutReturning) {
  Rig rig;
  rig.feature.present("video", "v");
  rig.settle();
  rig.engine->setPreview("C");
  rig.engine->take();
  rig.settle();
  EXPECT_TRUE(rig.feature.kind.empty());
  EXPECT_EQ(rig.engine->programId, "C");
}

TEST(SourceFeature, RemovedSourceIsForgotten) {
  Rig rig;
  rig.feature.present("video", "v");
  rig.settle();
  rig.feature.forget("v");
  EXPECT_TRUE(rig.feature.src.empty());
  EXPECT_TRUE(rig.feature.scene.empty());
}

TEST(SourceActions, ScriptSteps) {
  auto steps = SourceActions::parseScript("0.5:slides;x:video;2:nope;;nocolon;nan:slides;1:a:b");
  std::vector<std::pair<double, std::string>> want{{0.5, "slides"}, {2, "nope"}, {1, "a:b"}};
  EXPECT_EQ(steps, want);
}

TEST(SourceActions, CleanNames) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"  my_great__clip  ", 1, "my great clip"},
      {"IMG-aB3dE5fG7hJ9kL1mN", 2, "Video 2"},
      {"", 3, "Video 3"},
      {"Intro.Final-cut", 4, "Intro.Final-cut"},
  };
  for (auto [stored, n, want] : cases) EXPECT_EQ(SourceActions::cleanName(stored, n), want) << stored;
}
