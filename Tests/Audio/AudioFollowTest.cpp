// Audio follows video: the engine's program levels and preview ids become each channel's follow
// gain, on-air flag and preview-mix flag.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Audio/AudioEngine.h"
#include "Platform/AudioDevice/NullAudio.h"
#include "Support/TestSupport.h"

namespace {
struct FollowRig {
  TestSupport::VirtualTime time;
  AudioEngine engine;
  Studio show;
  int changes = 0;
  FollowRig() {
    engine.useBackend(std::make_unique<NullAudioBackend>());
    engine.host.studio = [this] { return &show; };
    for (const char* id : {"cam", "clip"}) {
      Source s;
      s.id = id;
      s.type = "video";
      s.name = id;
      show.sources.push_back(s);
    }
    engine.load(show);
    engine.onChange.push_back([this] { ++changes; });
  }
  float target(const std::string& id) { return engine.channel(id)->core->afvT.load(); }
  int settle() {
    changes = 0;
    QCoreApplication::processEvents();
    return changes;
  }
};
}  // namespace

TEST(AudioFollow, gainFollowsTheProgramLevelAndDropsOnlySmallSteps) {
  FollowRig r;
  auto clip = r.engine.channel("clip");
  ASSERT_TRUE(clip);
  EXPECT_EQ(r.target("clip"), 0.0f);  // a following channel is silent until the first pass
  struct Case {
    std::map<std::string, float> levels;
    float want;
    bool on;
  } cases[] = {
      {{{"clip", 1.0f}}, 1.0f, true},
      {{{"clip", 0.998f}}, 1.0f, true},    // a step under the threshold is not passed on
      {{{"clip", 0.5f}}, 0.5f, true},
      {{{"clip", 7.0f}}, 1.0f, true},      // capped at 1
      {{{"clip", 0.003f}}, 0.003f, true},
      {{{"clip", 0.0f}}, 0.0f, false},     // reaching silence always passes, even from a tiny level
      {{{"clip", 0.0005f}}, 0.0005f, false},  // the step from silence passes, yet it is still off air
      {{{"cam", 1.0f}}, 0.0f, false},      // a source missing from the levels is off program
      {{{"clip", 0.002f}}, 0.002f, true},  // leaving silence always passes
  };
  for (auto& c : cases) {
    r.engine.followVideo(c.levels, {});
    EXPECT_FLOAT_EQ(r.target("clip"), c.want) << c.want;
    ASSERT_TRUE(clip->afvOn.has_value());
    EXPECT_EQ(*clip->afvOn, c.on) << c.want;
  }
  // A channel that follows nothing is always on and at full level.
  clip->fx["afv"] = "";
  r.engine.followVideo({}, {});
  EXPECT_FLOAT_EQ(r.target("clip"), 1.0f);
  EXPECT_TRUE(*clip->afvOn);
}

TEST(AudioFollow, observersHearOncePerTickAndOnlyWhenAChannelGoesOnOrOffAir) {
  FollowRig r;
  r.engine.followVideo({{"cam", 1.0f}}, {});
  r.engine.followVideo({{"cam", 1.0f}, {"clip", 1.0f}}, {});
  EXPECT_EQ(r.settle(), 1);  // two changes in one turn, one notification
  r.engine.followVideo({{"cam", 0.6f}, {"clip", 0.4f}}, {});
  EXPECT_EQ(r.settle(), 0);  // levels moved, nobody went off air
  r.engine.followVideo({{"cam", 1.0f}}, {});
  EXPECT_EQ(r.settle(), 1);
}

TEST(AudioFollow, previewMixWhenTheMonitorListensToPreview) {
  FollowRig r;
  auto cam = r.engine.channel("cam"), clip = r.engine.channel("clip");
  r.engine.followVideo({{"cam", 1.0f}}, {"clip"});
  EXPECT_FALSE(clip->pvwOn);  // the monitor plays program
  r.engine.monitor.pvw = true;
  r.engine.followVideo({{"cam", 1.0f}}, {"clip"});
  EXPECT_TRUE(clip->pvwOn);
  EXPECT_EQ(clip->core->pvwT.load(), 1.0f);
  EXPECT_FALSE(cam->pvwOn);
  clip->fx["route"] = "monitor";  // monitor-only channels stay out of the preview mix
  r.engine.followVideo({{"cam", 1.0f}}, {"clip"});
  EXPECT_FALSE(clip->pvwOn);
  EXPECT_EQ(clip->core->pvwT.load(), 0.0f);
  clip->fx["route"] = "program";  // nor are hidden ones (a sound player's channel)
  clip->hidden = true;
  r.engine.followVideo({{"cam", 1.0f}}, {"clip"});
  EXPECT_FALSE(clip->pvwOn);
}
