// The videos sheet's private player on a real clip made by the ffmpeg program: it opens paused
// at the start, scrubs and steps within the clip, and sends it on air from where it stands; the
// sheet keeps one preview per chosen file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "Audio/AudioEngine.h"
#include "Kit/ShButton.h"
#include "Kit/SmallButton.h"
#include "Studio/Sheets/VideoPreview.h"
#include "Support/TestSupport.h"

TEST(VideoPreview, ClockShowsHoursFromAnHourOn) {
  const std::pair<double, const char*> cases[] = {{75.4, "1:15"}, {3599.9, "59:59"}, {3725, "1:02:05"}, {0, "0:00"}, {NAN, "0:00"}};
  for (auto [secs, text] : cases) EXPECT_EQ(VideoPreview::clock(secs).toStdString(), text) << secs;
}

TEST(VideoPreview, JumpsStayInsideTheClip) {
  const std::tuple<double, double, double, double> cases[] = {
      // now, by, duration → target
      {5, 10, 30, 15}, {25, 10, 30, 29.9}, {3, -10, 30, 0}, {NAN, 10, 30, 10}, {5, 10, NAN, 0}, {0, 10, 0.05, 0}};
  for (auto [now, by, duration, want] : cases) EXPECT_NEAR(VideoPreview::jumpTarget(now, by, duration), want, 1e-9) << now << " " << by;
}

TEST(VideoPreview, PlaysPrivatelyAndGoesLiveFromWhereItStands) {
  QTemporaryDir dir;
  std::string clip = dir.filePath("clip.mp4").toStdString();
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x90:rate=25 -t 4 -pix_fmt yuv420p '" + clip + "'").c_str()), 0);
  std::vector<double> live;
  VideoPreview view(clip, "Clip", [&](double from) { live.push_back(from); });
  view.resize(440, int(VideoPreview::heightFor(440)));
  view.show();
  EXPECT_EQ(VideoPreview::current().data(), &view);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return view.duration() > 3 && view.pictures > 0; }, 20)) << "opened with its first picture";
  EXPECT_FALSE(view.playing());
  EXPECT_NEAR(view.time(), 0, 0.05);
  view.scrub(500);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return std::abs(view.time() - view.duration() / 2) < 0.1; }, 10));
  view.tick();
  EXPECT_EQ(view.onAir->title.toStdString(), "Play on air from 0:02");
  view.jump(10);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return std::abs(view.time() - (view.duration() - 0.1)) < 0.1; }, 10)) << "capped at the end";
  view.pp->click();
  EXPECT_TRUE(view.playing());
  EXPECT_EQ(view.pp->icon, "pause");
  double at = view.time();
  view.onAir->click();
  EXPECT_FALSE(view.playing()) << "the preview pauses when it goes on air";
  ASSERT_EQ(live.size(), 1u);
  EXPECT_GE(live[0], at - 0.01);
  view.start->click();
  EXPECT_EQ(live.back(), 0);
}

// The preview's sound goes to the operator's monitor only: a hidden channel routed to the
// monitor, there while a preview lives.
TEST(VideoPreview, ItsSoundIsHeardInTheMonitorOnly) {
  QTemporaryDir dir;
  std::string clip = dir.filePath("tone.mp4").toStdString();
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x90:rate=25 -f lavfi -i sine=frequency=440 -t 3 "
                         "-pix_fmt yuv420p -shortest '" + clip + "'").c_str()), 0);
  auto& mixer = AudioEngine::shared();
  {
    VideoPreview view(clip, "Tone", [](double) {});
    auto channel = mixer.channel(VideoPreview::kMonitorChannel);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->hidden);
    EXPECT_EQ(channel->fx["route"], "monitor");
    EXPECT_EQ(channel->fx["toMeeting"], false);
    EXPECT_EQ(channel->fx["toGuests"], false);
    {
      VideoPreview next(clip, "Again", [](double) {});
      EXPECT_EQ(mixer.channel(VideoPreview::kMonitorChannel), channel) << "previews share the one channel";
    }
    ASSERT_EQ(mixer.channel(VideoPreview::kMonitorChannel), channel) << "kept while a preview lives";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.duration() > 2; }, 20));
    view.play();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return channel->core->feed->wPub.load() > 4800; }, 10)) << "its sound reaches the channel";
  }
  EXPECT_FALSE(mixer.channel(VideoPreview::kMonitorChannel)) << "gone with the last preview";
}

#include <QTest>

#include "Model/AppSettings.h"
#include "Studio/Sheets/SheetToggle.h"
#include "Kit/ShButton.h"
#include "Studio/Sheets/VideosSheet.h"

TEST(VideosSheet, ThePreviewFollowsTheChosenFileAndIsKeptWhileItStays) {
  AppSettings::shared().set({"ui", "videos"}, json::array({{{"path", "/nonexistent/a.mp4"}, {"name", "A"}},
                                                           {{"path", "/nonexistent/b.mp4"}, {"name", "B"}}}));
  VideosSheet::sel() = 0;
  {
    VideosSheet sheet;
    sheet.resize(900, 540);
    sheet.show();
    ASSERT_TRUE(sheet.preview());
    EXPECT_EQ(sheet.preview()->path, "/nonexistent/a.mp4");
    QPointer<VideoPreview> first = sheet.preview();
    QTest::mouseClick(&sheet, Qt::LeftButton, {}, QPoint(600, 64 + 20));
    EXPECT_EQ(sheet.preview(), first.data()) << "the same file keeps its player";
    QTest::mouseClick(&sheet, Qt::LeftButton, {}, QPoint(600, 64 + 52 + 20));
    ASSERT_TRUE(sheet.preview());
    EXPECT_EQ(sheet.preview()->path, "/nonexistent/b.mp4");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "the earlier preview is gone";
    EXPECT_FALSE(sheet.showsOnAir());
  }
  AppSettings::shared().set({"ui", "videos"}, json::array());
  VideosSheet empty;
  EXPECT_FALSE(empty.preview()) << "no videos: the empty card, no player";
}

TEST(VideosSheet, StatusChip) {
  const std::tuple<int, std::optional<std::string>, const char*, const char*> cases[] = {
      {0, std::nullopt, "0 videos", ""}, {1, std::nullopt, "1 video", ""}, {3, std::nullopt, "3 videos", ""},
      {3, "Intro", "On air: Intro", "red"}};
  for (const auto& [n, onAir, text, tone] : cases) {
    auto [t, c] = VideosSheet::statusOf(n, onAir);
    EXPECT_EQ(t.toStdString(), text);
    EXPECT_EQ(c.toStdString(), tone);
  }
}

TEST(VideosSheet, BehaviourSwitchesShareOneSetting) {
  VideosSheet sheet;
  const std::tuple<const char*, bool, const char*> steps[] = {
      {"loop", true, "loop"}, {"hold", true, "hold"}, {"hold", false, "back"}, {"loop", true, "loop"}, {"loop", false, "back"}};
  for (auto [which, on, mode] : steps) {
    (std::string(which) == "loop" ? VideosSheet::setLoop : VideosSheet::setHold)(on);
    EXPECT_EQ(AppSettings::shared().value({"ui", "videoMode"}), mode) << which << " " << on;
  }
  VideosSheet::setLoop(true);
  VideosSheet::setHold(true);
  QTest::qWait(300);  // the sheet's refresh
  EXPECT_TRUE(sheet.hold->on);
  EXPECT_FALSE(sheet.loop->on) << "turning one on shows the other off";
  EXPECT_TRUE(sheet.stop->isHidden()) << "nothing on air";
  AppSettings::shared().remove({"ui", "videoMode"});
}
