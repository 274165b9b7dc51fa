// The mixer's part of the show store's host: the show keeps its own audio record until the
// mixer holds the show, and the mixer's settings then reach the working copy on their own.
#include <gtest/gtest.h>

#include "Audio/AudioEngine.h"
#include "Model/ShowFixture.h"
#include "Platform/AudioDevice/NullAudio.h"
#include "Program/Shell/AudioShowHost.h"

namespace {
const json* source(const json& show, const std::string& id) {
  for (const auto& s : show["sources"])
    if (s.value("id", "") == id) return &s;
  return nullptr;
}
}  // namespace

TEST(AudioShowHost, TheMixersRecordAndChannelsGoIntoTheShow) {
  setenv("VL_MONITOR_TEST", "1", 1);
  ShowFixture f;
  AudioEngine mixer;
  mixer.useBackend(std::make_unique<NullAudioBackend>());
  mixer.host.studio = [&] { return &f.studio; };
  mixer.host.edit = [&](const std::function<void(Studio&)>& fn) { fn(f.studio); };
  AudioShowHost::fill(mixer);

  f.studio = Studio::fromJSON({{"scenes", json::array()},
                               {"sources", {{{"id", "v1"}, {"type", "video"}, {"name", "Clip"}, {"gain", 0.8}},
                                            {{"id", "cam"}, {"type", "camera"}, {"name", "Cam"}}}},
                               {"audio", {{"master", 55}, {"inputs", {{{"id", "m1"}, {"name", "Pulpit"}}}}}}});
  json before = ShowStore::content();
  EXPECT_EQ(before["audio"], f.studio.raw["audio"]) << "a mixer without the show must not replace its audio with defaults";
  EXPECT_EQ((*source(before, "v1"))["gain"], 0.8);

  mixer.load(f.studio);
  f.settle();
  mixer.setMute("v1", true, false);  // the store hears the mixer's change list, not the engine's
  f.time.clock.advance(0.6);
  json wc = f.wc();
  EXPECT_EQ(wc["audio"]["master"], 55);
  ASSERT_TRUE(wc["audio"]["inputs"].is_array());
  EXPECT_EQ(wc["audio"]["inputs"][0]["id"], "m1");
  const json* v1 = source(wc, "v1");
  ASSERT_TRUE(v1);
  EXPECT_EQ((*v1)["mute"], true);
  EXPECT_TRUE((*v1)["fx"].is_object());

  mixer.addPlayerChannel("v1x", "Player", 0.3, "", false);
  EXPECT_FALSE(ShowStore::host().audioChannel("v1x")) << "the mixer's own channels belong to no source";
  EXPECT_FALSE(ShowStore::host().audioChannel("nobody"));
}
