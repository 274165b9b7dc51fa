// The mixer's main-thread side: the show's audio record, sync with the show, channel order,
// controls, levels, talkback, and the output watchdog on the null device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "App/Actions/Actions.h"
#include "Audio/AudioActions.h"
#include "Audio/AudioEngine.h"
#include "Model/AppSettings.h"
#include "Platform/AudioDevice/NullAudio.h"
#include "Support/TestSupport.h"

namespace {
struct Rig {
  TestSupport::VirtualTime time;
  AudioEngine engine;
  Studio show;
  int edits = 0;
  Rig() {
    engine.useBackend(std::make_unique<NullAudioBackend>());
    engine.host.studio = [this] { return &show; };
    engine.host.edit = [this](const std::function<void(Studio&)>& fn) {
      fn(show);
      ++edits;
    };
  }
  void load(const json& audio, std::vector<Source> sources = {}) {
    show.raw["audio"] = audio;
    show.sources = std::move(sources);
    engine.load(show);
  }
};

Source video(const std::string& id, const std::string& name = "Clip") {
  Source s;
  s.id = id;
  s.type = "video";
  s.name = name;
  return s;
}
}  // namespace

TEST(AudioEngineRecord, loadsAndWritesTheShowsAudioRecord) {
  setenv("VL_MONITOR_TEST", "1", 1);
  struct Case {
    json in;
    std::function<bool(AudioEngine&, const json& out)> holds;
    const char* what;
  } cases[] = {
      {{{"limiter", true}}, [](auto& e, auto& o) { return !e.limiter && o["limiterV2"] == true && o["limiter"] == false; },
       "limiter without its version mark starts off"},
      {{{"limiter", true}, {"limiterV2", true}}, [](auto& e, auto&) { return e.limiter; }, "limiter kept"},
      {{{"loudGuard", {{"on", true}, {"target", -14}}}}, [](auto& e, auto&) { return !e.loudGuard && e.loudTarget == -14; },
       "guard always off"},
      {{{"protect", {{"speakers", true}}}}, [](auto& e, auto&) { return !e.protect.speakers; }, "protection needs V2"},
      {{{"protect", {{"speakers", true}}}, {"protectV2", true}}, [](auto& e, auto&) { return e.protect.speakers; }, "protection kept"},
      {{{"master", 55}}, [](auto& e, auto& o) { return e.masterGain == 0.55 && o["master"] == 55; }, "master percent"},
      {{{"master", "loud"}}, [](auto& e, auto& o) { return e.masterGain == 1 && o["master"] == 100; }, "master not a number"},
      {{{"master", 1e308}, {"meet", -5}}, [](auto& e, auto& o) { return o["master"] == 400 && o["meet"] == 0; }, "gains clamped"},
      {{{"monitor", {{"on", true}, {"voice", "mic"}, {"ownMic", true}}}},
       [](auto& e, auto& o) {
         return e.monitor.voice == "in" && !e.monitor.on && e.monitorHeldOn && !e.monitorNote.empty() &&
                o["monitor"]["on"] == true && !o["monitor"].contains("ownMic") && !o["monitor"].contains("native");
       },
       "monitor made elsewhere is held off"},
      {{{"monitor", {{"on", true}, {"native", true}, {"deviceId", "gone"}}}},
       [](auto& e, auto&) { return !e.monitor.on && e.monitorNote.find("not on this computer") != std::string::npos; },
       "missing monitor device"},
      {{{"monitor", {{"on", true}, {"native", true}}}}, [](auto& e, auto&) { return e.monitor.on; }, "default device stays on"},
      {{{"other", {{"kept", 1}}}}, [](auto&, auto& o) { return o["other"]["kept"] == 1; }, "unknown keys survive"},
  };
  for (const auto& c : cases) {
    Rig r;
    r.load(c.in);
    EXPECT_TRUE(c.holds(r.engine, r.engine.audioJSON())) << c.what;
  }
  Rig r;
  r.load(json::object());
  r.engine.masterGain = 0.625;
  EXPECT_EQ(r.engine.audioJSON()["master"], 63);  // halves away from zero
  unsetenv("VL_MONITOR_TEST");
}

TEST(AudioEngineRecord, microphonesAndMusicRoundTrip) {
  Rig r;
  json mic = {{"id", "m1"}, {"name", "Pulpit (0a1b:2c3d)"}, {"gain", 0.7}, {"fx", {{"trim", 3}}}, {"owner", "studio"}};
  json strip = {{"id", "m2"}, {"name", "Desk 2"}, {"dev", "m1"}};
  json music = {{"id", "bed"}, {"tracks", {{{"name", "Hymn"}, {"path", "/x/hymn.mp3"}}}}};
  r.load({{"inputs", {mic}}, {"inputChannels", {strip}}, {"music", {music}}, {"order", {"bed", "m1"}}});
  ASSERT_EQ(r.engine.channels.size(), 3u);
  EXPECT_EQ(r.engine.channels[0]->id, "bed");
  EXPECT_EQ(r.engine.channel("m1")->name, "Pulpit");
  EXPECT_EQ(r.engine.channel("bed")->gain, 0.5);
  json out = r.engine.audioJSON();
  ASSERT_EQ(out["inputs"].size(), 1u);  // the interface's second strip is not an input of its own
  EXPECT_EQ(out["inputs"][0]["owner"], "studio");
  EXPECT_EQ(out["inputs"][0]["fx"]["trim"], 3);
  EXPECT_EQ(out["inputs"][0]["deviceId"], "");
  EXPECT_EQ(out["music"][0]["tracks"][0]["path"], "/x/hymn.mp3");
  EXPECT_FALSE(out.contains("inputChannels"));
}

TEST(AudioEngineRecord, quickChangesMakeOneCommitAndMediaSettingsGoToTheirSource) {
  Rig r;
  r.load(json::object(), {video("v1")});
  ASSERT_TRUE(r.engine.channel("v1"));
  for (int i = 0; i < 5; ++i) {
    r.engine.setGain("v1", 0.1 * i);
    r.time.clock.advance(0.1);
  }
  EXPECT_EQ(r.edits, 0);
  r.time.clock.advance(0.5);
  EXPECT_EQ(r.edits, 1);
  EXPECT_NEAR(r.show.source("v1")->gain, 0.4, 1e-9);
  EXPECT_NEAR(r.show.source("v1")->raw["gain"].get<double>(), 0.4, 1e-9);
  EXPECT_TRUE(r.show.raw["audio"].contains("limiterV2"));
}

TEST(AudioEngineRecord, stripOrder) {
  Rig r;
  r.load({{"inputs", {{{"id", "a"}}, {{"id", "b"}}, {{"id", "c"}}}}});
  r.engine.order = {"b", "x"};
  EXPECT_EQ(r.engine.mixOrderJSON(), json({"b", "x", "a", "c"}));
  r.engine.order = {"b", "a", "b"};
  std::rotate(r.engine.channels.begin(), r.engine.channels.begin() + 1, r.engine.channels.end());  // a… → b, c, a
  r.engine.channels = {r.engine.channel("a"), r.engine.channel("c"), r.engine.channel("b")};
  r.engine.sortChannels();
  std::vector<std::string> ids;
  for (auto& c : r.engine.channels) ids.push_back(c->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(AudioEngineSync, channelsFollowTheShow) {
  Rig r;
  Source keyed = video("v2");
  r.load(json::object(), {video("v1"), video("cam")});
  auto v1 = r.engine.channel("v1");
  v1->fx["afv"] = "cam";
  Studio next = r.show;
  next.sources = {video("v1", "Renamed"), keyed};
  next.sources[1].raw["keyBg"] = true;
  r.engine.sync(next);
  EXPECT_FALSE(r.engine.channel("cam"));
  EXPECT_FALSE(r.engine.channel("v2"));  // a keyed background has no sound channel
  EXPECT_EQ(v1->fx["afv"], "");          // it followed a source that is gone
  EXPECT_EQ(v1->afvG, -1);
  EXPECT_EQ(v1->name, "Renamed");
  next.sources[1].raw["keyBg"] = false;
  r.engine.sync(next);
  EXPECT_TRUE(r.engine.channel("v2"));
}

TEST(AudioEngineSync, alternativeMixesShareEqualExclusions) {
  Rig r;
  r.load({{"inputs", {{{"id", "a"}, {"fx", {{"notTo", {"rec", "yt"}}}}}, {{"id", "b"}, {"fx", {{"notTo", {"fb"}}}}}}}});
  r.engine.syncMixes({"yt", "fb", "plain"});
  EXPECT_EQ(r.engine.mixAssign["rec"], 1);
  EXPECT_EQ(r.engine.mixAssign["yt"], 1);
  EXPECT_EQ(r.engine.mixAssign["fb"], 2);
  EXPECT_EQ(r.engine.mixAssign["plain"], 0);
  EXPECT_EQ(r.engine.mixer.altInUse.load(), 0b11);
  EXPECT_EQ(r.engine.mixMask(*r.engine.channel("a")), 0b101);  // main and mix 2
  // Without a list the host's enabled destinations are grouped, and the host hears the result.
  std::map<std::string, int> told;
  r.engine.host.destinations = [] { return std::vector<std::string>{"fb"}; };
  r.engine.host.mixesChanged = [&](const std::map<std::string, int>& mixes) { told = mixes; };
  r.engine.syncMixes();
  EXPECT_EQ(told, (std::map<std::string, int>{{"rec", 1}, {"fb", 2}}));
}

TEST(AudioEngineChannels, namesAndLifecycle) {
  Rig r;
  Source screen;
  screen.id = "s1";
  screen.type = "screen";
  screen.name = "ZOOM window";
  EXPECT_EQ(r.engine.channelName(screen), "Zoom (shared sound)");
  screen.raw["android"] = true;
  EXPECT_EQ(r.engine.channelName(screen), "ZOOM window");
  r.engine.guestNames["s1"] = "Ann";
  EXPECT_EQ(r.engine.channelName(screen), "Ann");
  EXPECT_EQ(r.engine.makeMic({{"id", "m"}, {"name", "USB (0a:2c)"}})->name, "USB (0a:2c)");
  auto pads = r.engine.padsFeed();
  EXPECT_EQ(r.engine.padsFeed().get(), pads.get());
  auto p1 = r.engine.addPlayerChannel("stinger", "Stinger", 1, "", false);
  auto p2 = r.engine.addPlayerChannel("stinger", "Stinger 2", 1, "", false);
  EXPECT_EQ(p1.get(), p2.get());
  EXPECT_TRUE(p1->core->feed->flushRequest.load());
  EXPECT_EQ(r.engine.hiddenChannels.size(), 1u);
  r.engine.removePlayerChannel("stinger");
  EXPECT_TRUE(r.engine.hiddenChannels.empty());
}

TEST(AudioEngineControls, valuesFromOutsideAreCheckedAndClamped) {
  Rig r;
  r.load({{"inputs", {{{"id", "m"}}}}});
  r.engine.setGain("m", NAN);
  EXPECT_EQ(r.engine.channel("m")->gain, 1);
  r.engine.setGain("m", 12);
  EXPECT_EQ(r.engine.channel("m")->gain, 4);
  r.engine.setMasterGain(INFINITY);
  EXPECT_EQ(r.engine.masterGain, 1);
  r.engine.setLoudGuard(true, -30);
  EXPECT_EQ(r.engine.loudTarget, -24);
  r.engine.setLoudGuard(true, -5);
  EXPECT_EQ(r.engine.loudTarget, -9);
  r.engine.setLoudGuard(true, std::nullopt);
  EXPECT_EQ(r.engine.loudTarget, -9);
  EXPECT_FALSE(r.engine.loudGuard);
  r.engine.setFx("m", {{"low", 4}});
  EXPECT_EQ(r.engine.channel("m")->fx["eq"]["bands"][1]["g"], 4);
  r.engine.setMute("m", true, false);
  EXPECT_EQ(r.engine.channel("m")->core->faderT.load(), 0.0f);
}

TEST(AudioEngineMonitor, talkbackCueAndMeetingFeed) {
  Rig r;
  r.load({{"inputs", {{{"id", "m"}}}}});
  auto a = r.engine.talkAdd("crew");
  auto b = r.engine.talkAdd("crew");
  EXPECT_NE(a.get(), b.get());
  r.engine.talkSet("crew", true);
  EXPECT_EQ(r.engine.mixer.monProgT.load(), 0.3f);
  EXPECT_EQ(r.engine.mixer.monTau.load(), 0.05f);
  r.engine.talkRoute("crew", "guest-1");
  EXPECT_EQ(r.engine.mixer.monProgT.load(), 1.0f);
  r.engine.setCue("m", true);
  EXPECT_EQ(r.engine.mixer.monProgT.load(), 0.0f);
  EXPECT_EQ(r.engine.mixer.monCueT.load(), 1.0f);
  EXPECT_EQ(r.engine.meetingFeedStart().get(), r.engine.meetingFeedStart().get());
  int muted = 0;
  r.engine.onStreamMuted.push_back([&] { ++muted; });
  r.engine.setStreamMuted(true);
  r.engine.setStreamMuted(true);
  EXPECT_EQ(muted, 1);
  EXPECT_EQ(r.engine.mixer.muteT.load(), 0.0f);
  r.engine.setMonitorVoice("");
  EXPECT_EQ(r.engine.monitor.voice, "auto");
}

TEST(AudioEngineTick, peakHoldAndDecay) {
  Rig r;
  r.load({{"inputs", {{{"id", "m"}}}}});
  auto m = r.engine.channel("m");
  struct Step {
    int ticks;
    float level;
  } steps[] = {{1, 0.0f}, {1, -1.2f}, {29, -36.0f}, {45, -90.0f}};
  m->core->peak = 1.0f;
  for (auto s : steps) {
    for (int i = 0; i < s.ticks; ++i) r.engine.tick();
    EXPECT_NEAR(m->level, s.level, 1e-3);
  }
}

TEST(AudioEngineTick, stalledDeviceIsReopenedByTheWatchdog) {
  Rig r;
  TestSupport::LogCapture lines;
  r.load(json::object());
  ASSERT_TRUE(r.engine.running);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return r.engine.mixer.renderBeat.load() > 2; }, 5));
  NullAudioBackend::stalled() = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a slice in flight ends
  r.engine.tick();
  r.time.clock.advance(2.5);
  r.engine.tick();
  NullAudioBackend::stalled() = false;
  EXPECT_TRUE(lines.contains("audio output: no audio rendered for 1 s; opening the output again"));
  EXPECT_EQ(r.engine.outRetries, 1);
  EXPECT_TRUE(r.engine.running);
  EXPECT_TRUE(TestSupport::waitUntil([&] { return r.engine.mixer.renderBeat.load() > r.engine.beatSeen; }, 5));
  r.engine.tick();
  EXPECT_EQ(r.engine.outRetries, 0);  // rendering again
}

TEST(AudioEngineTick, logLineSaysWhatTheOutputDid) {
  Rig r;
  r.load({{"inputs", {{{"id", "m"}, {"name", "Pulpit"}}}}});
  r.engine.stopOutput();
  r.engine.mixer.renderFrames = 48000;
  r.engine.mixer.renderCalls = 47;
  r.time.clock.advance(1.0);
  std::string line = r.engine.logLine();
  EXPECT_EQ(line.rfind("audio out ", 0), 0u) << line;
  EXPECT_NE(line.find("(1021 per callback)"), std::string::npos) << line;
  EXPECT_NE(line.find("(silent)"), std::string::npos) << line;
}

TEST(NullAudio, deliversFortyEightThousandFramesASecond) {
  // The rate between the first and the last slice of a 3 s run, so thread start and stop
  // do not count.
  NullAudioBackend backend;
  std::atomic<int64_t> frames{0};
  std::atomic<double> first{0}, last{0};
  std::atomic<int64_t> firstFrames{0};
  auto now = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  std::string error;
  auto out = backend.open("", [&](float*, float*, int n, double) {
    double t = now();
    if (first == 0) {
      first = t;
      firstFrames = n;
    }
    last = t;
    frames += n;
  }, error);
  ASSERT_TRUE(out) << error;
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  out->stop();
  double rate = double(frames.load() - firstFrames.load()) / (last.load() - first.load());
  EXPECT_NEAR(rate, 48000.0, 480.0);
  EXPECT_GT(last.load() - first.load(), 2.9);
  int64_t after = frames.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(frames.load(), after);  // stop returned: no render call runs or starts
}

TEST(AudioDevices, speakersHeadphonesAndTheComputersOwn) {
  struct Case {
    const char* name;
    const char* formFactor;
    const char* port;
    bool builtIn;
    bool speakers, own;
  } cases[] = {
      {"Laptop Speakers", "", "", false, true, true},
      {"USB Headphones", "speaker", "", true, false, false},
      {"HDMI / DisplayPort 1 Output", "", "", false, true, false},
      {"Built-in Audio Analog Stereo", "internal", "analog-output-speaker Speakers", true, true, true},
      {"Built-in Audio Analog Stereo", "internal", "analog-output-headphones Headphones", true, false, false},
      {"Desk Interface", "", "", false, false, false},
  };
  for (auto c : cases) {
    AudioDevice d;
    d.name = c.name;
    d.formFactor = c.formFactor;
    d.activePort = c.port;
    d.builtIn = c.builtIn;
    auto k = AudioDevices::classify(d, true);
    EXPECT_EQ(k.speakers, c.speakers) << c.name << " " << c.port;
    EXPECT_EQ(k.own, c.own) << c.name << " " << c.port;
  }
  EXPECT_EQ(AudioDevices::hardware("alsa_output.usb-Maker_Desk-00.analog-stereo"), "usb-Maker_Desk-00");
  EXPECT_EQ(AudioDevices::hardware("alsa_input.usb-Maker_Desk-00.mono-fallback"), "usb-Maker_Desk-00");
  EXPECT_EQ(AudioDevices::hardware("bluez_output.00_11"), "bluez_output.00_11");
}

TEST(AudioEngineProtect, speakerProtectionDimsWhileSomeoneSpeaks) {
  struct Case {
    bool speakers;
    float mic;
    bool dims;
  } cases[] = {{true, -30, true}, {true, -40, false}, {false, -20, false}};
  for (auto c : cases) {
    Rig r;
    r.load({{"inputs", {{{"id", "m"}}}}, {"protect", {{"speakers", true}}}, {"protectV2", true}});
    r.engine.setMonitor(true);
    r.engine.monitorSpeakers = c.speakers;
    r.engine.monitorLevel = -15;
    r.engine.channel("m")->level = c.mic;
    r.engine.protectTick();
    EXPECT_EQ(r.engine.monDimmed, c.dims) << c.mic;
    if (!c.dims) continue;
    EXPECT_NEAR(r.engine.mixer.monLevT.load(), 0.8f * 0.18f, 1e-6);
    r.engine.channel("m")->level = -90;
    r.time.clock.advance(0.5);
    r.engine.protectTick();
    EXPECT_TRUE(r.engine.monDimmed);  // still within 600 ms of the last speech
    r.time.clock.advance(0.2);
    r.engine.protectTick();
    EXPECT_FALSE(r.engine.monDimmed);
    EXPECT_NEAR(r.engine.mixer.monLevT.load(), 0.8f, 1e-6);
  }
}

TEST(AudioEngineMonitor, meetingListenSwitchesTheMonitorOnlyWhenItWasOff) {
  Rig r;
  r.load(json::object());
  std::string info;
  r.engine.onInfo = [&](const std::string& t) { info = t; };
  r.engine.meetingListen(true);
  EXPECT_TRUE(r.engine.monitor.on);
  EXPECT_EQ(info.rfind("Monitor on, so you hear the meeting", 0), 0u);
  ASSERT_TRUE(r.engine.channel("qel:listen"));
  EXPECT_TRUE(r.engine.channel("qel:listen")->hidden);
  r.engine.meetingListen(false);
  EXPECT_FALSE(r.engine.monitor.on);
  EXPECT_FALSE(r.engine.channel("qel:listen"));
  r.engine.setMonitor(true);
  info.clear();
  r.engine.meetingListen(true);
  r.engine.meetingListen(false);
  EXPECT_TRUE(r.engine.monitor.on);
  EXPECT_TRUE(info.empty());
}

namespace {
// The null device's own render thread would pull the feeds between the test's renders, more or
// less often as the machine is busy, and move what the howl watch reads: the test renders alone.
struct RenderAlone {
  RenderAlone() { NullAudioBackend::stalled() = true; }
  ~RenderAlone() { NullAudioBackend::stalled() = false; }
};

// Plays each microphone's wave through the mixer for `seconds`, running the meter tick's
// protection thirty times a second.
void playFeedback(Rig& r, const std::map<std::string, std::function<float(int64_t)>>& waves, double seconds, int64_t& t) {
  std::vector<float> chunk(3200), outL(1600), outR(1600);
  for (int k = 0; k < int(seconds * 30); ++k) {
    for (auto& [id, wave] : waves) {
      for (int i = 0; i < 1600; ++i) chunk[size_t(2 * i)] = chunk[size_t(2 * i + 1)] = wave(t + i);
      r.engine.channel(id)->core->feed->pushInterleaved(chunk.data(), 1600, 2, 48000);
    }
    r.engine.mixer.render(outL.data(), outR.data(), 1600, 0);
    t += 1600;
    r.time.clock.advance(1.0 / 30);
    r.engine.protectTick();
  }
}
}  // namespace

TEST(AudioEngineProtect, feedbackLowersOnlyTheMicrophoneThatHowls) {
  RenderAlone alone;
  Rig r;
  r.load({{"inputs", {{{"id", "a"}, {"name", "Lectern"}}, {{"id", "b"}}}}, {"protect", {{"feedback", true}}}, {"protectV2", true}});
  std::vector<AudioEngine::Feedback> seen;
  r.engine.onFeedback = [&](const AudioEngine::Feedback& f) { seen.push_back(f); };
  int64_t t = 0;
  auto howl = [](int64_t i) { return float(0.8 * std::sin(2 * M_PI * 2000 * double(i) / 48000)); };
  auto hiss = [](int64_t i) { return float(0.01 * std::sin(double(i) * 1.7) * std::sin(double(i) * 0.31)); };
  std::map<std::string, std::function<float(int64_t)>> waves{{"a", howl}, {"b", hiss}};
  playFeedback(r, waves, 0.3, t);  // the feeds fill; the howl starts being watched
  EXPECT_DOUBLE_EQ(r.engine.channel("a")->gain, 1);
  playFeedback(r, waves, 0.6, t);
  EXPECT_NEAR(r.engine.channel("a")->gain, 0.355, 1e-9);
  EXPECT_DOUBLE_EQ(r.engine.channel("b")->gain, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].id, "a");
  EXPECT_EQ(seen[0].name, "Lectern");
  EXPECT_NEAR(seen[0].hz, 2000, 12);
  playFeedback(r, waves, 2.0, t);
  EXPECT_NEAR(r.engine.channel("a")->gain, 0.355, 1e-9);  // the 2.5 s pause
  playFeedback(r, waves, 1.0, t);
  EXPECT_NEAR(r.engine.channel("a")->gain, 0.355 * 0.355, 1e-9);
  EXPECT_DOUBLE_EQ(r.engine.channel("b")->gain, 1);
}

TEST(AudioEngineProtect, aDecayingBellIsNotFeedback) {
  RenderAlone alone;
  Rig r;
  r.load({{"inputs", {{{"id", "a"}}}}, {"protect", {{"feedback", true}}}, {"protectV2", true}});
  int64_t t = 0;
  auto bell = [](int64_t i) { return float(0.9 * std::exp(-double(i) / 48000 / 0.25) * std::sin(2 * M_PI * 2000 * double(i) / 48000)); };
  playFeedback(r, {{"a", bell}}, 3.0, t);
  EXPECT_DOUBLE_EQ(r.engine.channel("a")->gain, 1);
}

TEST(AudioActions, musicStepsSnapToTheGridAndStopAtPlusSixDecibels) {
  struct Case {
    double from;
    bool up;
    double want;
  } cases[] = {{0.5, true, 0.55},  {0.52, true, 0.55}, {0.52, false, 0.45}, {1.99, true, 1.9952623149688795},
               {1.9952623149688795, true, 1.9952623149688795}, {3.0, true, 3.0}, {0.03, false, 0}};
  for (auto c : cases) {
    Rig r;
    r.load({{"music", {{{"id", "bed"}, {"gain", c.from}}}}});
    r.engine.musicStep(c.up);
    EXPECT_NEAR(r.engine.channel("bed")->gain, c.want, 1e-12) << c.from << (c.up ? " up" : " down");
  }
  Rig none;
  none.load(json::object());
  none.engine.musicStep(true);  // no music channel: nothing happens
  std::vector<std::string> ids;
  for (auto& row : AudioActions::rows()) ids.push_back(row.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"monitor", "mic", "music", "music:next", "music:prev", "music:up", "music:down"}));
  // The mixer's first load registered every audio action.
  for (auto& id : ids) EXPECT_TRUE(Actions::has(id)) << id;
}

TEST(AudioActions, micTwiceRestoresTheSwitchAndSaysSo) {
  Rig r;
  AppSettings::shared().set({"ui", "micMuted"}, json(false));
  AppSettings::shared().set({"ui", "linkViews"}, json(false));
  r.load({{"inputs", {{{"id", "a"}, {"name", "Lectern"}}, {{"id", "s"}, {"name", "Studio mic"}, {"owner", "studio"}}}}});
  std::vector<std::string> toasts;
  r.engine.toastGuess = [&](const std::string& t) { toasts.push_back(t); };
  // While the views are separate the Studio view's own microphone is left alone.
  ASSERT_EQ(r.engine.switchMics().size(), 1u);
  r.engine.toggleMic();
  EXPECT_TRUE(AppSettings::shared().uiBool("micMuted", false));
  EXPECT_TRUE(r.engine.channel("a")->mute);
  EXPECT_FALSE(r.engine.channel("s")->mute);
  EXPECT_EQ(r.engine.channel("a")->core->faderT.load(), 0.0f);
  r.engine.toggleMic();
  EXPECT_FALSE(AppSettings::shared().uiBool("micMuted", false));
  EXPECT_FALSE(r.engine.channel("a")->mute);
  EXPECT_EQ(toasts, (std::vector<std::string>{"Microphone muted", "Microphone on"}));
  // Muting the last switchable microphone by hand turns the switch on.
  r.engine.setMute("a", true, true);
  EXPECT_TRUE(AppSettings::shared().uiBool("micMuted", false));
  AppSettings::shared().set({"ui", "micMuted"}, json(false));
  AppSettings::shared().remove({"ui", "linkViews"});
}

TEST(AudioActions, musicWithNothingToPlayOpensTheChannel) {
  Rig r;
  r.load({{"music", {{{"id", "bed"}}}}});
  std::string opened;
  r.engine.openChannelSheet = [&](const std::string& id) { opened = id; };
  r.engine.quickMusic();
  EXPECT_EQ(opened, "bed");
}
