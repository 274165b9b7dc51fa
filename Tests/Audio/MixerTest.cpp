// The render callback: blocks, table hand-over, master, mute, monitor, talkback, guest
// returns, meeting feed and limiter; and that the whole path allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Audio/Mixer.h"
#include "AudioRig.h"

namespace {
// Counts allocations made on the thread that switched counting on.
thread_local bool counting = false;
std::atomic<int64_t> allocations{0};
}  // namespace

void* operator new(size_t size) {
  if (counting) allocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void* operator new[](size_t size) {
  if (counting) allocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {
// A sink that keeps only a peak, so it allocates nothing itself.
struct PeakSink : AudioSink {
  float peak = 0;
  void push(const float* l, const float*, int n) override { peak = std::max(peak, peakOf(l, n)); }
};

struct Desk {
  Mixer mixer;
  std::vector<std::unique_ptr<FeedSource>> sources;
  std::vector<std::unique_ptr<AudioChannel>> channels;
  std::shared_ptr<RecordingProgram> program = std::make_shared<RecordingProgram>();
  std::vector<float> outL = std::vector<float>(8192), outR = std::vector<float>(8192);

  AudioChannel& add(const std::string& id, const json& fx = json::object(), AudioChannel::Kind kind = AudioChannel::Kind::mic) {
    sources.push_back(std::make_unique<FeedSource>());
    channels.push_back(std::make_unique<AudioChannel>(id, id, kind, 1, false, fx, sources.back()->feed));
    channels.back()->apply({});
    sources.back()->prime(1024);
    return *channels.back();
  }
  MixTable table() const {
    MixTable t;
    for (auto& c : channels) t.channels.push_back({c->core, nullptr});
    t.program = program;
    return t;
  }
  void publish() { mixer.publish(std::make_shared<MixTable>(table())); }
  void slice(int n) {
    for (auto& s : sources) s->write(n);
    mixer.render(outL.data(), outR.data(), n, 0);
  }
};
}  // namespace

TEST(Mixer, slicesRenderInBlocksOfAtMost4096AndFeedTheTap) {
  struct Case {
    int frames;
  } cases[] = {{8192}, {5000}, {512}};
  for (auto c : cases) {
    Desk d;
    d.publish();
    d.mixer.render(d.outL.data(), d.outR.data(), c.frames, 0);
    EXPECT_EQ(d.program->main.l.size(), size_t(c.frames));
    EXPECT_EQ(peakOf(d.program->main.l.data(), c.frames), 0.0f);
    EXPECT_EQ(peakOf(d.outL.data(), c.frames), 0.0f);
    EXPECT_EQ(d.mixer.renderFrames.load(), c.frames);
  }
  // The 100 ms loudness blocks run across slices: 8192 + 5000 frames complete two.
  Desk d;
  d.mixer.render(d.outL.data(), d.outR.data(), 8192, 0);
  d.mixer.render(d.outL.data(), d.outR.data(), 5000, 0);
  EXPECT_EQ(d.mixer.kw.blocks(), 2);
}

TEST(Mixer, channelReachesTheTapAndTheMonitorAfterTheLookAhead) {
  Desk d;
  d.add("mic");
  d.publish();
  d.mixer.monLevT = 1;
  for (int i = 0; i < 6; ++i) d.slice(1024);
  EXPECT_NEAR(d.program->main.l.back(), 0.5f, 1e-4);
  EXPECT_NEAR(d.outL[1023], 0.5f, 1e-3);
  // Stream and monitor limiters delay by 288 frames even while off.
  Desk click;
  click.add("mic");
  click.sources[0]->wave = [](int64_t i) { return i == 6000 ? 1.0f : 0.0f; };
  click.publish();
  for (int i = 0; i < 10; ++i) click.slice(1024);
  auto& tap = click.program->main.l;
  auto at = std::max_element(tap.begin(), tap.end()) - tap.begin();
  // The feed reader's cubic history adds two frames.
  EXPECT_EQ(at, 6000 + 2 + 288);
}

TEST(Mixer, streamMuteFadesOnlyTheTap) {
  Desk d;
  d.add("mic");
  d.publish();
  d.mixer.monLevT = 1;
  for (int i = 0; i < 4; ++i) d.slice(1024);
  d.mixer.muteT = 0;
  for (int i = 0; i < 10; ++i) d.slice(1024);
  EXPECT_EQ(d.program->main.l.back(), 0.0f);
  EXPECT_NEAR(d.outL[1023], 0.5f, 1e-3);
}

TEST(Mixer, monitorOffPlaysOnlyTalkbackToTheHost) {
  Desk d;
  d.add("mic");
  auto talk = std::make_shared<TalkCore>(std::make_shared<AudioFeed>("talk:crew", 1.5));
  talk->gT = 1;
  FeedSource voice;
  voice.feed = talk->feed;
  voice.wave = [](int64_t) { return 0.25f; };
  voice.prime(1024);
  MixTable t = d.table();
  t.talks.push_back({talk, "host"});
  d.mixer.publish(std::make_shared<MixTable>(t));
  for (int i = 0; i < 6; ++i) {
    voice.write(1024);
    d.slice(1024);
  }
  EXPECT_NEAR(d.outL[1000], 0.25f, 1e-3);  // the mic is not heard, the talkback is
  EXPECT_NEAR(d.program->main.l.back(), 0.5f, 1e-4);  // and never reaches the stream
}

TEST(Mixer, guestReturnLeavesOutTheGuestAndAddsItsTalkback) {
  Desk d;
  d.add("guest-a", json::object(), AudioChannel::Kind::guest);
  d.add("mic");
  d.sources[0]->wave = [](int64_t) { return 0.25f; };
  auto talk = std::make_shared<TalkCore>(std::make_shared<AudioFeed>("talk:crew", 1.5));
  talk->gT = 1;
  FeedSource voice;
  voice.feed = talk->feed;
  voice.wave = [](int64_t) { return 0.125f; };
  voice.prime(1024);
  auto toA = std::make_shared<RecordingSink>();
  auto toB = std::make_shared<RecordingSink>();
  MixTable t = d.table();
  t.talks.push_back({talk, "guest-a"});
  t.guests.push_back({"guest-a", toA});
  t.guests.push_back({"guest-b", toB});
  d.mixer.publish(std::make_shared<MixTable>(t));
  for (int i = 0; i < 6; ++i) {
    voice.write(1024);
    d.slice(1024);
  }
  EXPECT_NEAR(toA->l.back(), 0.5f + 0.125f, 1e-3);  // the mic and its own talkback, not itself
  EXPECT_NEAR(toB->l.back(), 0.5f + 0.25f, 1e-4);   // everyone, no talkback
}

TEST(Mixer, meetingMixGoesIntoTheMeetingFeedLimited) {
  Desk d;
  d.add("mic");
  d.sources[0]->wave = [](int64_t) { return 0.9f; };
  MixTable t = d.table();
  t.meet = std::make_shared<AudioFeed>("meeting", 1.0);
  d.mixer.publish(std::make_shared<MixTable>(t));
  for (int i = 0; i < 8; ++i) d.slice(1024);
  int64_t written = t.meet->wPub.load();
  EXPECT_EQ(written, 8 * 1024);
  // Limited to −3 dBFS with its make-up: below 0.9 × 1.21759.
  EXPECT_LT(t.meet->frame(written - 1)[0], 0.9f);
}

TEST(Mixer, limiterSwitchHoldsTheStreamBelowFullScale) {
  Desk d;
  d.add("mic");
  d.sources[0]->wave = sine(440, 1.5);
  d.publish();
  d.mixer.limOn = true;
  for (int i = 0; i < 20; ++i) d.slice(1024);
  float p = peakOf(d.program->main.l.data() + d.program->main.l.size() - 4096, 4096);
  EXPECT_LT(p, 1.0f);
  EXPECT_GT(p, 0.8f);
}

TEST(Mixer, replacedTablesAreFreedOnlyAfterTheRenderThreadMovedOn) {
  Desk d;
  d.add("a");
  d.publish();
  d.slice(512);
  std::weak_ptr<ChannelCore> gone = d.channels[0]->core;
  d.channels.clear();
  d.sources.clear();
  d.publish();  // the old table (holding the core) is retired, not freed
  d.mixer.dropRetired(true);
  EXPECT_FALSE(gone.expired());
  d.mixer.render(d.outL.data(), d.outR.data(), 512, 0);  // takes the new generation
  d.mixer.dropRetired(true);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(d.mixer.retiredCount(), 0u);
  // With the output stopped everything retired goes at once.
  d.add("b");
  d.publish();
  d.mixer.dropRetired(false);
  EXPECT_EQ(d.mixer.retiredCount(), 0u);
}

TEST(Mixer, renderPathAllocatesNothing) {
  Desk d;
  for (int i = 0; i < 16; ++i)
    d.add("ch" + std::to_string(i), {{"comp", true}, {"gate", true}, {"delay", 5}, {"pan", 20}, {"mid", 3}, {"high", -2}, {"hpf", true}});
  auto talk = std::make_shared<TalkCore>(std::make_shared<AudioFeed>("talk:x", 1.5));
  MixTable t = d.table();
  t.talks.push_back({talk, "all"});
  t.guests.push_back({"ch3", std::make_shared<PeakSink>()});
  t.meet = std::make_shared<AudioFeed>("meeting", 1.0);
  t.program = nullptr;  // the recording sink itself would allocate
  d.mixer.publish(std::make_shared<MixTable>(t));
  d.mixer.limOn = true;
  d.mixer.anaOn = true;
  d.mixer.monLevT = 1;
  d.mixer.altInUse = 7;
  for (auto& s : d.sources) s->write(8192);
  d.slice(1024);  // first use of function-local statics happens outside the count
  allocations = 0;
  counting = true;
  for (int i = 0; i < 6; ++i) d.mixer.render(d.outL.data(), d.outR.data(), 1024, 100.0 + i);
  d.mixer.render(d.outL.data(), d.outR.data(), 8192, 200.0);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(d.mixer.pkMaster.load(), 0.0f);
}
