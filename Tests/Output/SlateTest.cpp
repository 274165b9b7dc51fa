// The slate's decisions tick by tick with a pretended stream, and the card it paints.
#include <gtest/gtest.h>

#include <QImage>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Model/AppSettings.h"
#include "Output/Slate/Slate.h"
#include "Output/Slate/SlateVideo.h"
#include <cstdlib>
#include "Platform/Gpu/GpuContext.h"
#include "Support/TestSupport.h"

namespace {
struct SlateTick : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    EngineLinks::shared() = EngineLinks{};
    engine = Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"64x36",
      "sources":[{"id":"t","type":"test","name":"Pattern","color":"#ff0000"}],
      "scenes":[{"id":"empty","name":"Empty"},
                {"id":"pic","name":"Picture","layers":[{"id":"l","src":"t","x":0,"y":0,"w":1,"h":1}]},
                {"id":"faint","name":"Faint","layers":[{"id":"l","src":"t","x":0,"y":0,"w":1,"h":1,"opacity":0.01}]}],
      "programId":"empty","previewId":"pic"})")));
    ASSERT_TRUE(engine);
    Engine::setShared(engine.get());
    Slate::state() = {};
    Slate::isLive() = [this] { return live; };
  }
  void TearDown() override {
    Engine::setShared(nullptr);
    AppSettings::shared().remove({"fallback"});
  }
  void program(const std::string& id) { engine->edit([&](Studio& s) { s.programId = id; }); }
  std::string showing() const { return Slate::state().showing.value_or("nil"); }
  bool live = true;
  std::unique_ptr<Engine> engine;
};
}  // namespace

TEST_F(SlateTick, DecisionsTickByTick) {
  struct Case {
    const char* name;
    json fb;
    std::vector<std::pair<std::string, double>> steps;  // program scene, seconds since start
    std::vector<std::string> states;
  };
  const Case cases[] = {
      {"defaults: never", json::object(), {{"empty", 0}, {"empty", 10}}, {"nil", "nil"}},
      {"pre-show before the first picture, gone with it", {{"preShow", true}}, {{"empty", 0}, {"pic", 0.5}}, {"preshow", "nil"}},
      {"backup only: nothing before the first picture", {{"enabled", true}}, {{"empty", 0}, {"empty", 30}}, {"nil", "nil"}},
      {"backup after the delay once a picture was seen", {{"enabled", true}, {"delaySec", 1}},
       {{"pic", 0}, {"empty", 0.5}, {"empty", 1.0}, {"empty", 1.5}}, {"nil", "nil", "nil", "backup"}},
      {"a negative delay counts as 0", {{"enabled", true}, {"delaySec", -4}}, {{"pic", 0}, {"empty", 0.5}}, {"nil", "backup"}},
      {"a layer at opacity 0.01 is no picture", {{"enabled", true}, {"preShow", true}}, {{"faint", 0}}, {"preshow"}},
      {"pre-show on, backup off: a later loss shows nothing", {{"preShow", true}}, {{"pic", 0}, {"empty", 10}}, {"nil", "nil"}},
  };
  for (const auto& c : cases) {
    Slate::state() = {};
    AppSettings::shared().set({"fallback"}, c.fb);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      program(c.steps[i].first);
      Slate::tick(1000 + c.steps[i].second);
      EXPECT_EQ(showing(), c.states[i]) << c.name << " step " << i;
    }
  }
}

TEST_F(SlateTick, EndingTheStreamHandsBackAndStartsOverWithThePreShow) {
  AppSettings::shared().set({"fallback"}, json{{"enabled", true}, {"preShow", true}, {"delaySec", 0}});
  program("pic");
  Slate::tick(1000);
  program("empty");
  Slate::tick(1000.5);
  EXPECT_EQ(showing(), "backup");
  live = false;
  Slate::tick(1001);
  EXPECT_EQ(showing(), "nil");
  EXPECT_FALSE(Slate::state().sawPicture);
  live = true;
  Slate::tick(1001.5);
  EXPECT_EQ(showing(), "preshow");
}

TEST(SlateCard, TextCardAndFittedPicture) {
  QImage text = Slate::render(128, 72, "We will be right back", "");
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(text.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(text.pixel(2, 2), qRgb(11, 13, 18));
  TestSupport::TempDir dir;
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(dir.file("red.png"))));
  QImage fitted = Slate::render(128, 72, "unused", dir.file("red.png"));
  EXPECT_EQ(fitted.pixel(64, 36), qRgb(255, 0, 0));
  EXPECT_EQ(fitted.pixel(10, 36), qRgb(0, 0, 0)) << "black bars beside a square picture";
  QImage missing = Slate::render(128, 72, "x", dir.file("gone.png"));
  EXPECT_EQ(missing.pixel(2, 2), qRgb(11, 13, 18)) << "an unreadable picture gives the text card";
  EXPECT_TRUE(Slate::render(0, 72, "x", "").isNull());
}

namespace {
// Clips made with the ffmpeg program: 2 s of red picture at 64x48 with `sound` seconds of tone
// (0: no sound track).
std::string clip(const TestSupport::TempDir& dir, const std::string& name, double sound) {
  std::string out = dir.file(name);
  std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i color=red:s=64x48:r=30:d=2 ";
  if (sound > 0) cmd += "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + std::to_string(sound) + " -c:a aac ";
  cmd += "-c:v libx264 -pix_fmt yuv420p '" + out + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return out;
}

// Plays the player as the output would for `seconds` of host time: a picture every 1/30 s and
// 1,600 sound frames with it. The peak of the sound in each tenth of a second.
std::vector<float> play(SlateVideo& v, double seconds, int* shown) {
  std::vector<float> peaks(size_t(seconds * 10) + 1, 0);
  for (int i = 0; i < int(seconds * 30); ++i) {
    v.frame(1000 + i / 30.0);
    v.settle(2);
    if (auto c = v.audio(1600, i / 30.0, 1.0f)) {
      float& p = peaks[size_t(i / 3)];
      for (float s : *c->data) p = std::max(p, std::abs(s));
    }
  }
  *shown = v.framesShown;
  return peaks;
}
}  // namespace

TEST(SlateVideoPlayer, LoopsPictureAndSoundPaddedToThePicture) {
  ASSERT_TRUE(GpuContext::shared().available());
  TestSupport::TempDir dir;
  auto v = SlateVideo::make(clip(dir, "short.mp4", 1.0), 128, 72);
  ASSERT_TRUE(v->settle(10));
  EXPECT_FALSE(v->failed);
  EXPECT_TRUE(v->hasSound);
  int shown = 0;
  auto peaks = play(*v, 4.5, &shown);
  EXPECT_GT(shown, 100) << "pictures keep coming across the loop";
  EXPECT_GE(v->loops, 1);
  EXPECT_GT(peaks[5], 0.05f) << "tone in the first second";
  EXPECT_LT(peaks[15], 0.01f) << "silence after the sound ended, up to the picture's end";
  EXPECT_GT(peaks[25], 0.05f) << "the sound starts over with the next pass";
}

TEST(SlateVideoPlayer, NoSoundAndUnreadableFiles) {
  ASSERT_TRUE(GpuContext::shared().available());
  TestSupport::TempDir dir;
  auto silent = SlateVideo::make(clip(dir, "mute.mp4", 0), 128, 72);
  ASSERT_TRUE(silent->settle(10));
  EXPECT_FALSE(silent->failed);
  EXPECT_FALSE(silent->hasSound);
  EXPECT_FALSE(silent->audio(1024, 0, 1.0f)) << "no sound track: the program sound goes on";
  silent->frame(1000);
  silent->settle(2);
  TexturePtr t = silent->frame(1000.1);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 128);
  auto px = t->readBGRA(64, 36, 1, 1);
  EXPECT_GT(px[2], 200) << "the red picture in the middle";
  auto bar = t->readBGRA(2, 36, 1, 1);
  EXPECT_LT(bar[2], 20) << "black bars beside a 4:3 picture in 16:9";
  {
    FILE* f = std::fopen(dir.file("text.mp4").c_str(), "w");
    std::fputs("not a video\n", f);
    std::fclose(f);
  }
  auto broken = SlateVideo::make(dir.file("text.mp4"), 128, 72);
  ASSERT_TRUE(broken->settle(10));
  EXPECT_TRUE(broken->failed);
  EXPECT_FALSE(broken->frame(1000));
  EXPECT_FALSE(broken->audio(1024, 0, 1.0f));
}
