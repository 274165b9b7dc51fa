// The --audio-actions check on the shared mixer: a show with a microphone and a music
// channel at gain 0.5, run through the action registry in virtual time.
#include <gtest/gtest.h>

#include "App/Actions/Actions.h"
#include "Audio/AudioActions.h"
#include "Audio/AudioClock.h"
#include "Audio/AudioEngine.h"
#include "Model/AppSettings.h"
#include "Platform/AudioDevice/NullAudio.h"
#include "Support/TestSupport.h"

TEST(AudioActionsCheck, everyActionTakesEffectAndIsUndone) {
  TestSupport::VirtualTime time;
  AppSettings::shared().set({"ui", "micMuted"}, json(false));
  auto& engine = AudioEngine::shared();
  engine.useBackend(std::make_unique<NullAudioBackend>());
  Studio show;
  show.raw["audio"] = {{"inputs", {{{"id", "m"}, {"name", "Mic"}}}}, {"music", {{{"id", "bed"}, {"gain", 0.5}}}}};
  engine.host.studio = [&] { return &show; };
  engine.host.edit = [&](const std::function<void(Studio&)>& fn) { fn(show); };
  engine.load(show);
  TestSupport::LogCapture log;
  AudioActions::selfTest();
  time.clock.advance(1.0);
  auto has = [&](const std::string& part) { return log.contains(part); };
  EXPECT_TRUE(has("audio-actions: mic: monitor=false micMuted=true mics=[Mic=muted] music=[gain=0.50 playing=no tracks=0]"));
  EXPECT_TRUE(has("audio-actions: mic again: monitor=false micMuted=false mics=[Mic=on]"));
  EXPECT_TRUE(has("audio-actions: music:up: monitor=false micMuted=false mics=[Mic=on] music=[gain=0.55 playing=no tracks=0]"));
  EXPECT_TRUE(has("audio-actions: music:down: monitor=false micMuted=false mics=[Mic=on] music=[gain=0.50"));
  EXPECT_TRUE(has("unhandled-audio=[]"));
  EXPECT_TRUE(has("audio-actions: stream muted: "));
  EXPECT_TRUE(has(", indicator called 2x)"));
  EXPECT_TRUE(has("audio-actions: meeting feed frames in 0.5 s = "));
  EXPECT_FALSE(engine.streamMuted);
  // The null device's render thread would go on stamping the process-wide block time
  // under the tests that follow.
  engine.stopOutput();
  engine.host = {};
}
