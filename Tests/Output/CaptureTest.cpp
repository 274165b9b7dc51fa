// The streamer capture and its ffmpeg ingest: the child's command line, which of its log lines
// are shown and how, the camera size setting and the ingest address; a real test-pattern child
// whose pictures and sound arrive and which ends for good when stopped; the capture sound that
// replaces the program's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Audio/AudioFeed.h"
#include "Engine/Sources/LiveSource.h"
#include "Model/AppSettings.h"
#include "Output/Capture/Capture.h"
#include "Output/Capture/Ingest.h"
#include "Output/Output.h"
#include "Platform/Capture/CaptureDevices.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
bool contains(const std::vector<std::string>& args, const std::vector<std::string>& run) {
  return std::search(args.begin(), args.end(), run.begin(), run.end()) != args.end();
}
std::shared_ptr<LiveSource> target() {
  Source s;
  s.id = "capture-test";
  s.type = "test";
  return std::make_shared<LiveSource>(s);
}
}  // namespace

TEST(Ingest, CommandLineOfBothModes) {
  const std::string addr = "rtmp://127.0.0.1:1935/live";
  struct Case {
    bool listen;
    int w, h;
    std::vector<std::vector<std::string>> runs;  // each must appear in this order somewhere
  } cases[] = {
      {true, 1920, 1080,
       {{"ffmpeg", "-hide_banner", "-loglevel", "warning", "-nostdin", "-listen", "1", "-f", "flv", "-i", addr},
        {"-map", "0:v:0", "-vf",
         "scale=1920:1080:force_original_aspect_ratio=decrease,pad=1920:1080:(ow-iw)/2:(oh-ih)/2,fps=30", "-pix_fmt",
         "bgra", "-f", "rawvideo", "pipe:1", "-map", "0:a:0?", "-ac", "2", "-ar", "48000", "-f", "f32le", "pipe:3"}}},
      {false, 640, 360,
       {{"-nostdin", "-re", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30", "-re", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=48000", "-map", "0:v:0"},
        {"pipe:1", "-map", "1:a:0", "-af", "volume=0.1", "-ac", "2"}}},
  };
  for (const auto& c : cases) {
    Ingest ingest(c.w, c.h, nullptr, std::make_shared<AudioFeed>("t", 0.1),
                  c.listen ? Ingest::listener() : Ingest::testPattern(), addr);
    auto args = ingest.arguments("ffmpeg");
    for (const auto& run : c.runs) EXPECT_TRUE(contains(args, run)) << "listen=" << c.listen << " missing " << run[0] << "…";
    EXPECT_EQ(ingest.listens(), c.listen);
    EXPECT_EQ(ingest.frameBytes(), size_t(c.w) * size_t(c.h) * 4);
    if (!c.listen) {
      auto vf = std::find(args.begin(), args.end(), "-vf");
      ASSERT_NE(vf, args.end());
      EXPECT_EQ(vf[1].rfind("drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:text='Varnlight test  %{localtime\\:%X}'", 0), 0u);
      EXPECT_NE(vf[1].find(",scale=640:360:"), std::string::npos);
    }
  }
  EXPECT_EQ(Ingest(1920, 1080, nullptr, std::make_shared<AudioFeed>("t", 0.1), Ingest::listener(), addr).frameBytes(), 8294400u);
}

TEST(Ingest, LogLinesShownAndMarked) {
  struct Case {
    const char* line;
    bool listening, shown, error;
  } cases[] = {
      {"", false, false, false},
      {"rtmp://127.0.0.1:1935/live: Input/output error", true, false, true},  // the listener's encoder left
      {"rtmp://127.0.0.1:1935/live: Input/output error", false, true, true},
      {"Last message repeated 3 times", false, false, false},
      {"Connection refused", true, true, true},
      {"Permission DENIED", false, true, true},
      {"Invalid data found when processing input", false, true, true},
      {"Stream #0: not enough frames to estimate rate", false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ingest::shown(c.line, c.listening), c.shown) << c.line;
    EXPECT_EQ(Ingest::isError(c.line), c.error) << c.line;
  }
  EXPECT_EQ(Ingest::restartDelay(2.0), 0.5);
  EXPECT_EQ(Ingest::restartDelay(1.9), 5.0);
}

TEST(Capture, SizeSettingAndIngestAddress) {
  struct Case {
    const char* size;
    std::optional<json> res;
  } cases[] = {
      {"1280x720", json{{"w", 1280}, {"h", 720}}},
      {"1920xx1080", json{{"w", 1920}, {"h", 1080}}},  // empty parts are dropped
      {"1280x", std::nullopt},
      {"1280xabcx720", json{{"w", 1280}, {"h", 720}}},  // parts that are no whole numbers too
      {"12.5x720", std::nullopt},
      {"640x480x2", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Capture::resolution(c.size), c.res) << c.size;
  EXPECT_EQ(Capture::ingestAddr(true, "19350"), "rtmp://127.0.0.1:19350/live");
  EXPECT_EQ(Capture::ingestAddr(false, "19350"), "rtmp://127.0.0.1:1935/live");  // only a test run moves it
  EXPECT_EQ(Capture::ingestAddr(true, ""), "rtmp://127.0.0.1:1935/live");
  EXPECT_EQ(Capture::label("rtmp"), "Encoder ingest");
  // The program's own virtual devices never show as cameras, whatever their case.
  std::vector<CaptureDevice> devices = {{"HD Webcam", "", "", "/dev/video0"},
                                        {"varnlight virtual camera", "", "", "/dev/video2"},
                                        {"Varnlight Virtual Mic", "", "", "/dev/video3"},
                                        {"My Varnlight loop", "", "", "/dev/video4"},
                                        {"varnlight clone", "", "", "/dev/video5"}};
  EXPECT_EQ(Capture::cameras(devices), (std::vector<std::string>{"HD Webcam", "varnlight clone"}));
  EXPECT_EQ(Capture::label("other"), "other");
}

// A real test-pattern child: pictures of the asked size reach the live source, the tone reaches
// the feed; once stopped, the child ends through its pidfd and is never started again.
TEST(Ingest, TestPatternFeedsPicturesAndSoundAndStopsForGood) {
  auto video = target();
  auto feed = std::make_shared<AudioFeed>("capture-test", 1.5);
  auto ingest = std::make_shared<Ingest>(160, 90, video, feed, Ingest::testPattern(), "");
  std::vector<std::string> lines;
  ingest->onLog = [&](const std::string& line, bool) { lines.push_back(line); };
  int ended = 0;
  ingest->onEnded = [&] { ++ended; };
  ingest->spawn();
  ASSERT_GT(ingest->pid(), 0);
  ASSERT_TRUE(waitUntil([&] { return video->framesReceived() >= 5 && feed->wPub.load() >= 48000 / 4; }, 15))
      << "frames=" << video->framesReceived() << " sound=" << feed->wPub.load();
  float peak = 0;
  for (int64_t i = 0; i < 48000 / 4; ++i) peak = std::max(peak, std::fabs(feed->frame(i)[0]));
  EXPECT_GT(peak, 0.005f);  // the tone at a tenth of its level: quiet, not silent
  EXPECT_LT(peak, 0.02f);
  std::weak_ptr<Ingest> weak = ingest;
  ingest->stop();
  ingest.reset();  // the capture lets go at once; the ingest lives until its child is reaped
  ASSERT_TRUE(waitUntil([&] { return weak.expired(); }, 10));
  int64_t frames = video->framesReceived();
  waitUntil([] { return false; }, 1.0);  // past any restart delay of a long run
  EXPECT_EQ(video->framesReceived(), frames);
  EXPECT_EQ(ended, 0);
  for (const auto& l : lines) EXPECT_EQ(l.find("stopped publishing"), std::string::npos) << l;
}

// Idle, the capture replaces nothing; running, its sound replaces every program chunk, at most
// 8192 frames of it, with the program chunk's time.
TEST(Capture, SoundReplacesTheProgramsOnlyWhileRunning) {
  auto& out = Output::shared();
  out.sizeOverride = std::make_pair(64, 48);
  Capture capture;
  AudioChunk program = AudioChunk::silent(10000, 12.5);
  AppSettings::shared().remove({"sourceMode"});
  EXPECT_EQ(Capture::mode(), "studio");
  capture.start();
  EXPECT_EQ(capture.status, Capture::Status::idle);
  EXPECT_FALSE(capture.audio(program));
  EXPECT_FALSE(capture.outputTexture());

  AppSettings::shared().set({"sourceMode"}, "camera");
  AppSettings::shared().remove({"video"});
  capture.start();  // no camera chosen: stays idle and says why
  EXPECT_EQ(capture.status, Capture::Status::idle);
  EXPECT_EQ(capture.lastError, "Choose a camera in Settings → Source");
  EXPECT_FALSE(capture.audio(program));

  AppSettings::shared().set({"sourceMode"}, "test");
  capture.start();
  EXPECT_EQ(capture.status, Capture::Status::connecting);
  EXPECT_TRUE(capture.lastError.empty());
  EXPECT_TRUE(out.running);
  auto chunk = capture.audio(program);
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->frames, 8192);
  EXPECT_EQ(chunk->data->size(), 8192u * 2);
  EXPECT_EQ(chunk->pts, 12.5);
  EXPECT_FALSE(chunk->silence);
  capture.start();  // already running: nothing new
  EXPECT_EQ(capture.kind, "test");

  capture.stop();
  EXPECT_EQ(capture.status, Capture::Status::idle);
  EXPECT_FALSE(out.running);
  EXPECT_FALSE(capture.audio(program));
  EXPECT_TRUE(capture.kind.empty());
  AppSettings::shared().remove({"sourceMode"});
}
