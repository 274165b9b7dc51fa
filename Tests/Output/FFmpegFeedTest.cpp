// The ffmpeg child protocol, checked against stand-in programs that record what they were
// given: the IVF video on standard input, the f32le audio on descriptor 3, exactly four
// descriptors, a clean signal state, and the exit codes and stop sequence.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "Helpers/Files.h"
#include "Output/FFmpeg.h"
#include "Output/FFmpegFeed.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
  std::string path = dir.file(name);
  writeFile(path, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}
EncodedFrame frame(double pts, bool key, std::vector<uint8_t> bytes = {0, 0, 0, 1, 0x65, 1}) {
  return EncodedFrame{std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), pts, key};
}
AudioChunk chunk(double pts, int frames, float value) {
  AudioChunk c;
  c.data = std::make_shared<std::vector<float>>(size_t(frames) * 2, value);
  c.frames = frames;
  c.pts = pts;
  return c;
}
int64_t le64(const std::string& s, size_t at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | uint8_t(s[at + i]);
  return int64_t(v);
}
uint32_t le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + i]);
  return v;
}
}  // namespace

TEST(FFmpegFeed, WritesIvfVideoAndAlignedAudioToTheChild) {
  TempDir dir;
  auto prog = script(dir, "rec", "exec 4<&0; cat <&4 > " + dir.file("v") + " & cat <&3 > " + dir.file("a") + "; wait");
  auto feed = FFmpegFeed::start(prog, {}, 1280, 720);
  ASSERT_TRUE(feed);
  int code = 999;
  feed->onExit = [&](int c) { code = c; };
  feed->audio(chunk(9.0, 1024, 0.5f));      // before any video: dropped
  feed->video(frame(9.5, false));           // before the first key frame: dropped
  feed->video(frame(10.0, true));           // t0, timestamp 0
  feed->video(frame(10.0, false));          // same time: 1 microsecond later
  feed->video(frame(10.5, false));
  feed->audio(chunk(9.99, 960, 0.25f));     // straddles t0: 480 frames cut
  feed->audio(chunk(10.01, 100, 0.75f));    // continues back to back
  feed->stop(5);
  ASSERT_TRUE(waitUntil([&] { return code != 999; }, 10));
  EXPECT_EQ(code, 0);
  auto v = readFile(dir.file("v"));
  ASSERT_GE(v.size(), 32u);
  EXPECT_EQ(v.substr(0, 4), "DKIF");
  EXPECT_EQ(v.substr(8, 4), "H264");
  EXPECT_EQ(uint8_t(v[12]) | uint8_t(v[13]) << 8, 1280);
  EXPECT_EQ(uint8_t(v[14]) | uint8_t(v[15]) << 8, 720);
  EXPECT_EQ(le32(v, 16), 1000000u);
  std::vector<int64_t> stamps;
  for (size_t at = 32; at + 12 <= v.size();) {
    uint32_t size = le32(v, at);
    stamps.push_back(le64(v, at + 4));
    at += 12 + size;
  }
  EXPECT_EQ(stamps, (std::vector<int64_t>{0, 1, 500000}));
  auto a = readFile(dir.file("a"));
  ASSERT_EQ(a.size(), size_t(480 + 100) * 8);
  float first, last;
  std::memcpy(&first, a.data(), 4);
  std::memcpy(&last, a.data() + a.size() - 4, 4);
  EXPECT_EQ(first, 0.25f);
  EXPECT_EQ(last, 0.75f);
}

TEST(FFmpegFeed, FirstAudioAfterTheVideoStartIsPaddedWithSilence) {
  TempDir dir;
  auto prog = script(dir, "rec", "cat > /dev/null & cat <&3 > " + dir.file("a") + "; wait");
  auto feed = FFmpegFeed::start(prog, {}, 64, 64);
  ASSERT_TRUE(feed);
  bool done = false;
  feed->onExit = [&](int) { done = true; };
  feed->video(frame(5.0, true));
  feed->audio(chunk(5.01, 10, 1.0f));  // 480 frames of silence first
  feed->stop(5);
  ASSERT_TRUE(waitUntil([&] { return done; }, 10));
  EXPECT_EQ(readFile(dir.file("a")).size(), size_t(480 + 10) * 8);
}

TEST(FFmpegFeed, ChildGetsExactlyFourDescriptorsAndACleanSignalState) {
  TempDir dir;
  auto prog = script(dir, "env", "ls /proc/self/fd > " + dir.file("fds") + " 3>&-; grep -E '^Sig(Blk|Ign)' /proc/self/status > " +
                                     dir.file("sig"));
  ::signal(SIGPIPE, SIG_IGN);
  auto feed = FFmpegFeed::start(prog, {}, 64, 64);
  ASSERT_TRUE(feed);
  bool done = false;
  feed->onExit = [&](int) { done = true; };
  ASSERT_TRUE(waitUntil([&] { return done; }, 10));
  // ls sees 0-2 and its own directory descriptor (3 was closed for it by the shell).
  EXPECT_EQ(readFile(dir.file("fds")), "0\n1\n2\n3\n");
  // No signal blocked, none of the ordinary ones ignored (SIGPIPE above all); the C library's
  // own real-time signals above 31 are its business.
  auto sig = readFile(dir.file("sig"));
  unsigned long long blocked = ~0ull, ignored = ~0ull;
  ASSERT_EQ(std::sscanf(sig.c_str(), "SigBlk:\t%llx\nSigIgn:\t%llx", &blocked, &ignored), 2) << sig;
  EXPECT_EQ(blocked, 0u);
  EXPECT_EQ(ignored & 0x7fffffffull, 0u);
}

TEST(FFmpegFeed, ReportsExitCodesAndEndsAChildThatIgnoresSigint) {
  TempDir dir;
  struct Case {
    std::string body;
    int code;
  } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", -9}};
  for (const auto& c : cases) {
    auto feed = FFmpegFeed::start(script(dir, "x", c.body), {}, 64, 64);
    ASSERT_TRUE(feed);
    std::optional<int> code;
    feed->onExit = [&](int v) { code = v; };
    ASSERT_TRUE(waitUntil([&] { return code.has_value(); }, 10)) << c.body;
    EXPECT_EQ(*code, c.code) << c.body;
  }
  VirtualTime vt;
  auto feed = FFmpegFeed::start(script(dir, "stubborn", "trap '' INT; touch " + dir.file("ready") + "; while :; do sleep 0.05; done"), {}, 64, 64);
  ASSERT_TRUE(feed);
  std::optional<int> code;
  feed->onExit = [&](int v) { code = v; };
  ASSERT_TRUE(waitUntil([&] { return Files::exists(dir.file("ready")); }, 10));
  feed->stop(1.0);
  vt.clock.advance(1.0);  // SIGINT, ignored
  EXPECT_FALSE(waitUntil([&] { return code.has_value(); }, 0.3));
  vt.clock.advance(2.0);  // SIGKILL
  ASSERT_TRUE(waitUntil([&] { return code.has_value(); }, 10));
  EXPECT_EQ(*code, -9);
}

TEST(FFmpegFeed, NoiseLinesAndBlankLinesAreDropped) {
  for (const char* line : {"Last message repeated 3 times", "[flv] Failed to update header with correct duration",
                           "Guessed Channel Layout for Input Stream #1.0 : stereo"})
    EXPECT_TRUE(FFmpegFeed::isNoise(line)) << line;
  EXPECT_FALSE(FFmpegFeed::isNoise("Connection refused"));
}

TEST(FFmpegLookup, CandidatesAndTheSrtCapableProgram) {
  auto list = FFmpeg::candidatesFor(std::string("/opt/x/ffmpeg"), "/app/bin", "/home/u");
  EXPECT_EQ(list, (std::vector<std::string>{"/opt/x/ffmpeg", "/app/bin/ffmpeg", "/home/u/.local/bin/ffmpeg",
                                            "/usr/local/bin/ffmpeg", "/usr/bin/ffmpeg"}));
  TempDir dir;
  auto plain = script(dir, "plain", "echo 'Supported file protocols:'; echo 'Input:'; echo '  rtmp'");
  auto srt = script(dir, "srt", "echo 'Input:'; echo '  srt'; echo 'Output:'; echo '  rtmp'");
  auto slow = script(dir, "slow", "sleep 30");
  EXPECT_FALSE(FFmpeg::hasProtocol(plain, "srt"));
  EXPECT_TRUE(FFmpeg::hasProtocol(srt, "srt"));
  EXPECT_TRUE(FFmpeg::hasProtocol(plain, "Input:"));  // every word of the listing counts
  EXPECT_TRUE(FFmpeg::probeProtocols(slow, 0.3).empty());  // killed after the time-out
  int probes = 0;
  auto has = [&](const std::string& p, const std::string& proto) {
    ++probes;
    return FFmpeg::hasProtocol(p, proto);
  };
  struct Case {
    std::string target;
    std::optional<std::string> want;
    int probes;
  } cases[] = {{"srt://h:9000", srt, 2}, {"SRT://h:9000", srt, 2}, {"rtmp://h/live", plain, 0}, {"rtmps://h/live", plain, 0}};
  for (const auto& c : cases) {
    probes = 0;
    EXPECT_EQ(FFmpeg::pathFor(c.target, {dir.file("missing"), plain, srt}, has, plain), c.want) << c.target;
    EXPECT_EQ(probes, c.probes) << c.target;
  }
  EXPECT_EQ(FFmpeg::pathFor("srt://h", {plain}, has, plain), plain);  // none lists srt: the general one
}
