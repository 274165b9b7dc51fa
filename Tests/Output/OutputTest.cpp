// The output core: starting, the due-time decisions of the frame path, bitrate changes and
// the words it uses for the encoder; the recorder's file names.
#include <gtest/gtest.h>

#include <filesystem>

#include "Output/Encode/VideoEncoder.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Output/Settings/AppPrefs.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
struct Running {
  VirtualTime vt;
  Output out;
  Running() {
    out.sizeOverride = std::make_pair(64, 48);
    EXPECT_TRUE(out.start(1000));
  }
  ~Running() { out.stop(); }
};
}  // namespace

TEST(Output, StartsOnceAndNamesTheEncoderInUse) {
  Running r;
  auto enc = r.out.encoder();
  ASSERT_TRUE(enc);
  EXPECT_TRUE(r.out.start());  // already running: nothing new
  EXPECT_EQ(r.out.encoder(), enc);
  EXPECT_EQ(r.out.statusTip(), "48p30 · 1.0 Mbps · " + enc->describe());
  int started = 0;
  for (const auto& l : r.out.log) started += l.line.rfind("Output started: 64x48p30, 1000 kbps, H.264 ", 0) == 0;
  EXPECT_EQ(started, 1);
}

TEST(Output, FramePathSkipsLateFramesAndIdlesWithoutConsumers) {
  Running r;
  double now = r.vt.clock.now();
  r.out.programFrame(now);
  EXPECT_TRUE(r.out.encodeIdle());  // no destination, no recording
  EXPECT_EQ(r.out.framesSent.load(), 0);
  // A due time 2.5 s behind: 75 frames counted as skipped, the grid restarts at now.
  // (Called directly: advancing virtual time would let the output's own clock catch up.)
  double late = r.out.nextDue() + 2.5;
  r.out.programFrame(late);
  EXPECT_EQ(r.out.framesSkipped.load(), 75);
  EXPECT_NEAR(r.out.nextDue(), late + 1.0 / 30, 1e-9);
  // Not due yet: nothing happens.
  r.out.programFrame(late + 0.01);
  EXPECT_EQ(r.out.framesSkipped.load(), 75);
}

TEST(Output, BitrateChangesAreCheckedAndOnlyUserChangesBecomeTheSetting) {
  VirtualTime vt;
  Output out;
  out.sizeOverride = std::make_pair(64, 48);
  AppPrefs::set({"bitrate"}, 6000);
  struct Case {
    int kbps;
    bool autopilot;
    bool ok;
    int stored;
  } stopped[] = {{50, false, false, 6000}, {60000, false, false, 6000}, {3000, true, false, 6000}, {3000, false, false, 3000}};
  for (const auto& c : stopped) {
    EXPECT_EQ(out.setBitrate(c.kbps, c.autopilot), c.ok) << c.kbps;
    EXPECT_EQ(AppPrefs::value({"bitrate"}), c.stored) << c.kbps;
  }
  ASSERT_TRUE(out.start(2000));
  EXPECT_TRUE(out.setBitrate(4000));
  EXPECT_EQ(out.encoder()->kbps.load(), 4000);
  EXPECT_FALSE(out.setBitrate(4000));  // unchanged
  EXPECT_FALSE(out.setBitrate(99));
  EXPECT_EQ(out.log.back().line, "Bitrate 4000 kbps");
  EXPECT_EQ(AppPrefs::value({"bitrate"}), 3000);
  out.stop();
}

TEST(Output, StreamMixesReachTheRecorderAndUnlistedIdsTakeTheMainMix) {
  Output out;
  out.setMixes({{"rec", 2}, {"yt", 1}, {"odd", 9}});
  EXPECT_EQ(out.recorder().mix.load(), 2);
  EXPECT_EQ(out.mixFor("yt"), 1);
  EXPECT_EQ(out.mixFor("fb"), 0);
  EXPECT_EQ(out.mixFor("odd"), 0) << "a row beyond the three stream mixes is the main mix";
  out.setMixes({});
  EXPECT_EQ(out.recorder().mix.load(), 0);
}

TEST(Recorder, NamesAreNeverReusedAndFfmpegNeverOverwrites) {
  TempDir dir;
  EXPECT_EQ(Recorder::uniqueBase(dir.path(), "show", "mkv"), "show");
  writeFile(dir.file("show.mkv"), "x");
  EXPECT_EQ(Recorder::uniqueBase(dir.path(), "show", "mkv"), "show-2");
  writeFile(dir.file("show-2-000.mkv"), "x");  // a segment claims its base too
  EXPECT_EQ(Recorder::uniqueBase(dir.path(), "show", "mkv"), "show-3");
  writeFile(dir.file("show-3-audio.m4a"), "x");
  EXPECT_EQ(Recorder::uniqueBase(dir.path(), "show", "mkv"), "show-4");
  auto args = Recorder::matroskaArgs({{"segmentMin", 1.9}, {"audioOnly", true}}, "/r", "b");
  EXPECT_EQ(args.front(), "-n");
  EXPECT_NE(std::find(args.begin(), args.end(), "/r/b-%03d.mkv"), args.end());
  EXPECT_NE(std::find(args.begin(), args.end(), "60"), args.end());
  EXPECT_EQ(args.back(), "/r/b-audio.m4a");
  args = Recorder::matroskaArgs({{"segmentMin", 0.5}}, "/r", "b");
  EXPECT_EQ(args.back(), "/r/b.mkv");
}
