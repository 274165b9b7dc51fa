// From a channel's effect record to its render parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "Audio/AudioChannel.h"
#include "Audio/ChannelFx.h"

namespace {
ChannelParams paramsOf(const json& given, ChannelFx::Context c = {}) { return ChannelFx::params(ChannelFx::merged(given), c); }
}  // namespace

TEST(ChannelFx, emptyRecordGetsDefaultsAndSixBandsThatCostNothing) {
  json fx = ChannelFx::merged(json::object());
  for (const char* key : {"trim", "pan", "hpf", "low", "mid", "high", "comp", "delay", "afv", "route", "toGuests",
                          "toMeeting", "meetLevel", "gate", "gateDb", "voice", "voiceMode", "voiceMix"})
    EXPECT_TRUE(fx.contains(key)) << key;
  ASSERT_EQ(fx["eq"]["bands"].size(), 6u);
  EXPECT_FALSE(fx["eq"]["bands"][0]["on"].get<bool>());
  EXPECT_EQ(ChannelFx::params(fx, {}).eqLive, 0);
  EXPECT_FALSE(ChannelFx::on(fx));
}

TEST(ChannelFx, earlierFlatEqualiserConverts) {
  json fx = ChannelFx::merged({{"hpf", true}, {"low", 3}, {"mid", -2}, {"high", 4}});
  const json& b = fx["eq"]["bands"];
  EXPECT_TRUE(b[0]["on"].get<bool>());
  EXPECT_EQ(b[0]["f"], 90);
  EXPECT_EQ(b[1]["g"], 3);
  EXPECT_EQ(b[3]["g"], -2);
  EXPECT_EQ(b[5]["g"], 4);
  EXPECT_EQ(ChannelFx::params(fx, {}).eqLive, 0b101011);
  json five = {{"eq", {{"on", true}, {"bands", json::array({json::object(), json::object(), json::object(), json::object(), json::object()})}}}};
  EXPECT_EQ(ChannelFx::merged(five)["eq"]["bands"].size(), 6u);
}

TEST(ChannelFx, recordValuesBecomeParameters) {
  struct Case {
    json fx;
    std::function<bool(const ChannelParams&)> holds;
    const char* what;
  } cases[] = {
      {{{"delay", 2500}}, [](auto& p) { return p.delayFrames == 48000; }, "delay is at most 1 s"},
      {{{"delay", -10}}, [](auto& p) { return p.delayFrames == 0; }, "negative delay"},
      {{{"pan", 150}}, [](auto& p) { return p.pan == 1.0f; }, "pan limited"},
      {{{"pan", -30}}, [](auto& p) { return std::fabs(p.pan + 0.3f) < 1e-6; }, "pan scaled"},
      {{{"trim", 6}}, [](auto& p) { return std::fabs(p.trim - 1.99526f) < 1e-4; }, "trim in dB"},
      {{{"trim", 60}}, [](auto& p) { return std::fabs(p.trim - 15.8489f) < 1e-3; }, "trim at most +24 dB"},
      {{{"trim", -1e308}}, [](auto& p) { return std::fabs(p.trim - 0.0630957f) < 1e-5; }, "trim at least −24 dB"},
      {{{"meetLevel", 9}}, [](auto& p) { return p.meet == 4.0f; }, "meeting send at most 4"},
      {{{"streamLevel", -1}, {"guestLevel", 1e300}}, [](auto& p) { return p.streamLevel == 0 && p.guestLevel == 4; }, "sends clamped"},
      {{{"voiceMix", 100}}, [](auto& p) { return p.voiceWet == 1 && p.voiceDry == 0; }, "all wet"},
      {{{"voiceMix", 0}}, [](auto& p) { return p.voiceWet == 0 && p.voiceDry == 1; }, "all dry"},
      {{{"voiceMix", 50}}, [](auto& p) { return std::fabs(p.voiceDry - 0.1184f) < 1e-3; }, "half"},
      {{{"duckTo", {"guests"}}}, [](auto& p) { return p.duckMask == 0x02; }, "duck guests only"},
      {json::object(), [](auto& p) { return p.duckMask == 0x0F; }, "duck everywhere"},
      {{{"route", "monitor"}, {"meetLevel", 2}}, [](auto& p) { return p.routeMonitor && p.meet == 0; }, "monitor only"},
      {{{"toMeeting", false}}, [](auto& p) { return p.meet == 0; }, "not to meeting"},
      {{{"gateDb", -20}}, [](auto& p) { return std::fabs(p.gateThr - 0.1f) < 1e-6; }, "gate threshold"},
      {{{"compCfg", {{"ratio", 0.5}, {"knee", -3}, {"makeup", 40}}}},
       [](auto& p) { return p.compS.ratio == 1 && p.compS.knee == 0 && p.compS.makeup == 24; }, "compressor limits"},
      {{{"voice", "strong"}}, [](auto& p) { return p.voice == 2; }, "strong cleaning"},
      {{{"voice", "light"}}, [](auto& p) { return p.voice == 1; }, "light cleaning"},
      {{{"voice", "loud"}}, [](auto& p) { return p.voice == 0; }, "unknown cleaning"},
      {{{"monitor", false}}, [](auto& p) { return !p.hears; }, "not heard"},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.holds(paramsOf(c.fx))) << c.what;
}

TEST(ChannelFx, contextDecidesVoiceMeetingAndGuests) {
  ChannelFx::Context media;
  media.voiceAllowed = false;
  EXPECT_EQ(paramsOf({{"voice", "strong"}}, media).voice, 0);
  ChannelFx::Context zoom;
  zoom.fromMeeting = true;
  EXPECT_EQ(paramsOf({{"meetLevel", 1}}, zoom).meet, 0);
  ChannelFx::Context hidden;
  hidden.hidden = true;
  auto p = paramsOf({}, hidden);
  EXPECT_FALSE(p.toGuests);
  EXPECT_EQ(p.meet, 0);
}

TEST(ChannelFx, stripBadge) {
  struct Case {
    json fx;
    bool on;
  } cases[] = {{json::object(), false},        {{{"comp", true}}, true},  {{{"trim", 1}}, true},
               {{{"mid", 0.4}}, false},         {{{"mid", 0.5}}, true},    {{{"hpf", true}}, true},
               {{{"pan", -10}}, true},          {{{"gate", true}}, true}};
  for (const auto& c : cases) EXPECT_EQ(ChannelFx::on(ChannelFx::merged(c.fx)), c.on) << c.fx.dump();
}

TEST(AudioChannel, gainsFromOutsideAreClampedAndFaderFollowsMute) {
  auto feed = std::make_shared<AudioFeed>("c", 0.1);
  AudioChannel loud("a", "A", AudioChannel::Kind::mic, 50, false, json::object(), feed);
  EXPECT_EQ(loud.gain, 4);
  EXPECT_EQ(loud.core->faderT.load(), 4.0f);
  AudioChannel odd("b", "B", AudioChannel::Kind::mic, NAN, true, json::object(), feed);
  EXPECT_EQ(odd.gain, 1);
  EXPECT_EQ(odd.core->faderT.load(), 0.0f);
  AudioChannel follows("c", "C", AudioChannel::Kind::media, 1, false, {{"afv", "cam"}}, feed);
  EXPECT_EQ(follows.core->afvT.load(), 0.0f);
}
