// The recorder's HEVC way: MP4 and MOV files encoded from the program pictures (checked with
// ffprobe), the H.264 frames handed meanwhile left aside, when it asks for pictures at all, and
// what happens when no HEVC encoder opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/TestPattern.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/Record/Recorder.h"
#include "Support/TestSupport.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {
constexpr int W = 320, H = 180;
const char* notSaved = "Recording is not being saved. Check that the recording folder exists and the disk has space.";

json probe(const std::string& path) {
  std::string cmd = "ffprobe -v error -count_frames -show_entries "
                    "stream=codec_type,codec_name,codec_tag_string,width,height,sample_rate,channels,start_time,nb_read_frames"
                    " -of json '" + path + "'";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return json::parse(out, nullptr, false);
}

json stream(const json& probed, const std::string& type) {
  if (probed.is_object() && probed.contains("streams"))
    for (const auto& s : probed["streams"])
      if (s.value("codec_type", "") == type) return s;
  return json::object();
}

double num(const json& s, const char* key) {
  auto v = s.value(key, std::string("nan"));
  return std::strtod(v.c_str(), nullptr);
}

// A recorder on its own mux queue whose output runs at 320x180.
struct Rig {
  TempDir dir;
  SerialQueue q{"output.mux"};
  Recorder rec{q};
  std::vector<std::string> errors;
  std::vector<std::string> problems;
  Rig() {
    rec.hasInput = [] { return true; };
    rec.size = [] { return std::make_pair(W, H); };
    rec.testBase = "take";
    rec.onError = [this](const std::string& m) { errors.push_back(m); };
    rec.onLog = [this](const std::string& line, bool problem) {
      if (problem) problems.push_back(line);
    };
  }
  ~Rig() {
    rec.disarm();
    q.drain(10);
  }

  // `seconds` of program at 30 pictures a second, paced in real time: each picture goes to
  // `raw` and to the H.264 encoder, whose frames go to `video`; audio chunks of 1024 frames
  // start 30 ms before the first picture.
  void feed(double seconds) {
    auto h264 = VideoEncoder::create(W, H, 30, 800, {"libx264"});
    ASSERT_TRUE(h264);
    h264->onFrame = [this](const EncodedFrame& f) { q.async([this, f] { rec.video(f); }); };
    AvFramePool pool(AV_PIX_FMT_NV12);
    TestPattern pattern;
    const double base = Clock::shared().now() + 0.1;
    double audioAt = base - 0.03;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < int(seconds * 30); ++i) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(i * 1e6 / 30)));
      double pts = base + i / 30.0;
      for (; audioAt < pts + 1.0 / 30; audioAt += 1024.0 / 48000) {
        AudioChunk c = AudioChunk::silent(1024, audioAt);
        q.async([this, c] { rec.audio(c); });
      }
      auto frame = pool.get(W, H);
      pattern.paint(frame.get(), i);
      q.async([this, frame, pts] { rec.raw(frame, pts); });
      h264->encode(frame, pts);
    }
    h264->invalidate();
    q.drain(10);
  }

  // `n` H.264 frames of the pattern, the first a key frame.
  std::vector<EncodedFrame> h264(int n) {
    auto enc = VideoEncoder::create(W, H, 30, 800, {"libx264"});
    std::vector<EncodedFrame> out;
    if (!enc) return out;
    std::mutex m;
    enc->onFrame = [&](const EncodedFrame& f) {
      std::lock_guard<std::mutex> hold(m);
      out.push_back(f);
    };
    AvFramePool pool(AV_PIX_FMT_NV12);
    TestPattern pattern;
    double base = Clock::shared().now();
    for (int i = 0; i < n; ++i) {
      auto frame = pool.get(W, H);
      pattern.paint(frame.get(), i);
      enc->encode(frame, base + i / 30.0);
    }
    enc->invalidate();
    return out;
  }

  void stop() {
    rec.disarm();
    q.drain(10);
    waitUntil([] { return false; }, 0.05);  // the main-thread updates of the last frames
  }
};
}  // namespace

TEST(RecorderHevc, WritesHevcWithAacFromThePicturesAndIgnoresH264) {
  struct Case {
    const char* format;
    double segmentMin;
    bool audioOnly;
    std::vector<std::string> files;  // video files first
  } cases[] = {
      {"mp4", 0, false, {"take.mp4"}},
      {"mov", 0, false, {"take.mov"}},
      // Segments of 1.2 s: the second file starts with the first picture past that.
      {"mp4", 0.02, true, {"take-000.mp4", "take-001.mp4", "take-audio.m4a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " segments " + std::to_string(c.segmentMin));
    Rig rig;
    rig.rec.arm({{"format", c.format}, {"codec", "hevc"}, {"segmentMin", c.segmentMin}, {"audioOnly", c.audioOnly}},
                rig.dir.path());
    EXPECT_TRUE(rig.rec.wantsRaw());
    rig.feed(2.0);
    rig.stop();
    EXPECT_TRUE(rig.errors.empty()) << (rig.errors.empty() ? "" : rig.errors.front());
    std::vector<std::string> want;
    for (const auto& f : c.files) want.push_back(rig.dir.file(f));
    EXPECT_EQ(rig.rec.files(), want);

    int pictures = 0;
    for (const auto& name : c.files) {
      SCOPED_TRACE(name);
      json p = probe(rig.dir.file(name));
      json a = stream(p, "audio");
      EXPECT_EQ(a.value("codec_name", ""), "aac");
      EXPECT_EQ(a.value("sample_rate", ""), "48000");
      EXPECT_EQ(a.value("channels", 0), 2);
      if (name.find("-audio.m4a") != std::string::npos) {
        // The audio-only file runs on unbroken across the rotation.
        EXPECT_EQ(stream(p, "video"), json::object());
        EXPECT_NEAR(num(a, "nb_read_frames") * 1024 / 48000, 2.0, 0.15);
        continue;
      }
      json v = stream(p, "video");
      EXPECT_EQ(v.value("codec_name", ""), "hevc");
      EXPECT_EQ(v.value("codec_tag_string", ""), "hvc1");
      EXPECT_EQ(v.value("width", 0), W);
      EXPECT_EQ(v.value("height", 0), H);
      EXPECT_EQ(p["streams"].size(), 2u);  // one picture, one sound: no H.264 beside the HEVC
      EXPECT_NEAR(num(v, "start_time"), num(a, "start_time"), 0.05);
      pictures += int(num(v, "nb_read_frames"));
    }
    // Every picture, bar a few the encoder may have been too busy for on a loaded machine.
    EXPECT_LE(pictures, 60);
    EXPECT_GE(pictures, 50);
  }
}

TEST(RecorderHevc, AsksForPicturesOnlyWhenArmedForHevcInMp4OrMov) {
  struct Case {
    json cfg;
    bool wants;
  } cases[] = {
      {{{"format", "mp4"}, {"codec", "hevc"}}, true},
      {{{"format", "mov"}, {"codec", "hevc"}}, true},
      {{{"format", "mkv"}, {"codec", "hevc"}}, false},
      {{{"format", "avi"}, {"codec", "hevc"}}, false},  // records like mkv
      {{{"format", "mp4"}, {"codec", "h264"}}, false},
      {{{"format", "mov"}}, false},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.rec.hasInput = [] { return false; };  // armed and waiting: nothing starts
    EXPECT_FALSE(rig.rec.wantsRaw());
    rig.rec.arm(c.cfg, rig.dir.path());
    EXPECT_EQ(rig.rec.wantsRaw(), c.wants) << c.cfg.dump();
    EXPECT_FALSE(rig.rec.sizedRecord());
    rig.rec.disarm();
    EXPECT_FALSE(rig.rec.wantsRaw()) << c.cfg.dump();
  }
}

TEST(RecorderHevc, WithoutAnEncoderSaysSoOnceAndLeavesNoFile) {
  Rig rig;
  rig.rec.hevcEncoders = {"no_such_encoder"};
  rig.rec.arm({{"format", "mp4"}, {"codec", "hevc"}}, rig.dir.path());
  // H.264 frames, before any picture and among them, must not open a pass-through file instead.
  auto early = rig.h264(3);
  ASSERT_EQ(early.size(), 3u);
  for (const auto& f : early) rig.q.async([&rig, f] { rig.rec.video(f); });
  rig.feed(0.5);
  ASSERT_TRUE(waitUntil([&] { return !rig.errors.empty(); }));
  rig.stop();
  EXPECT_EQ(rig.errors, std::vector<std::string>{notSaved});
  ASSERT_FALSE(rig.problems.empty());
  EXPECT_EQ(rig.problems.front().rfind("Could not create " + rig.dir.file("take.mp4") + " (no HEVC encoder could be opened", 0), 0u)
      << rig.problems.front();
  EXPECT_TRUE(rig.rec.files().empty());
  EXPECT_TRUE(fs::is_empty(rig.dir.path()));
}
