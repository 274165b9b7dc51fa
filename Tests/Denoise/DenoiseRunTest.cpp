// The offline denoise measurement on spoken fixtures the test makes: espeak-ng speech with a
// second of silence on both sides, and the same with white noise at −30 dBFS mixed in by the
// ffmpeg program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "Audio/Denoise/DenoiseTest.h"
#include "Audio/Denoise/Vldn.h"
#include "Audio/WaveFile.h"
#include "Helpers/Files.h"
#include "Support/TestSupport.h"

namespace {
bool sh(const std::string& command) { return std::system(command.c_str()) == 0; }

bool makeFixture(const std::string& dir) {
  return sh("espeak-ng -w '" + dir + "/speech.wav' 'Good evening. The studio is live, and the microphones are clean tonight. "
            "Thank you for joining us.'") &&
         sh("ffmpeg -hide_banner -loglevel error -y -i '" + dir + "/speech.wav' -af aresample=48000,adelay=1000,apad=pad_dur=1 "
            "-ac 1 -c:a pcm_f32le '" + dir + "/clean.wav'") &&
         sh("ffmpeg -hide_banner -loglevel error -y -i '" + dir + "/clean.wav' -f lavfi -i "
            "anoisesrc=color=white:amplitude=0.0316:r=48000:seed=1 -filter_complex '[0][1]amerge=inputs=2,pan=mono|c0=c0+c1[o]' "
            "-map '[o]' -shortest -c:a pcm_f32le '" + dir + "/noisy.wav'");
}
}  // namespace

TEST(DenoiseRun, measuresEachModeAndWritesFourFiles) {
  TestSupport::TempDir dir;
  ASSERT_TRUE(makeFixture(dir.path()));
  TestSupport::LogCapture log;
  EXPECT_TRUE(DenoiseTest::run(dir.file("noisy.wav"), dir.file("clean.wav"), dir.path()));
  std::vector<std::string> lines;
  for (auto& l : log.lines())
    if (l.rfind("denoise-test:", 0) == 0) lines.push_back(l);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(std::regex_search(lines[0], std::regex(R"(^denoise-test: 8\.0 s, input noise -\d+\.\d dBFS, speech -\d+\.\d dBFS, SNR \d+\.\d dB$)")))
      << lines[0];
  std::smatch m;
  const char* labels[] = {"off      ", "light    ", "strong   ", "light@50%"};
  double reduction[4], delay[4];
  std::regex run(R"(^denoise-test: (.{9}) noise reduction +(-?\d+\.\d) dB, speech +[+-]\d+\.\d dB, SNR +-?\d+\.\d dB \( *[+-]\d+\.\d\), delay +(\d+) samples, channel CPU +\d+\.\d µs per 10 ms = \d+\.\d\d% of a core$)");
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(std::regex_search(lines[size_t(1 + i)], m, run)) << lines[size_t(1 + i)];
    EXPECT_EQ(m[1].str(), labels[i]);
    reduction[i] = std::stod(m[2].str());
    delay[i] = std::stod(m[3].str());
  }
  int lat = vldn_latency();
  EXPECT_GE(reduction[1], 6.0) << lines[2];
  // The channel's feed reader adds the few samples of its interpolation to every run.
  EXPECT_LE(delay[0], 4) << lines[1];
  EXPECT_NEAR(delay[1] - delay[0], lat, 2) << lines[2];
  EXPECT_NEAR(reduction[2], reduction[0], 0.05) << "no weights: strong passes unprocessed";
  char want[96];
  std::snprintf(want, sizeof want, "denoise-test: model latency %d samples (%.1f ms)", lat, lat / 48.0);
  EXPECT_EQ(lines[5], want);
  EXPECT_EQ(lines[6], "denoise-test: strong model latency 1658 samples (34.5 ms)");
  for (const char* f : {"denoise-off.wav", "denoise-light.wav", "denoise-strong.wav", "denoise-light50.wav"}) {
    auto s = WaveFile::read(dir.file(f));
    ASSERT_TRUE(s) << f;
    EXPECT_EQ(s->rate, 48000);
    EXPECT_EQ(s->samples.size(), DenoiseTest::read(dir.file("clean.wav"))->size());
  }
}

TEST(DenoiseRun, unreadableOrMismatchedFilesGiveOneLine) {
  TestSupport::TempDir dir;
  ASSERT_TRUE(WaveFile::write(dir.file("a.wav"), std::vector<float>(48000, 0.1f), 48000));
  ASSERT_TRUE(WaveFile::write(dir.file("b.wav"), std::vector<float>(47000, 0.1f), 48000));
  ASSERT_TRUE(WaveFile::write(dir.file("c.wav"), std::vector<float>(48000, 0.1f), 44100));
  ASSERT_TRUE(Files::writeAtomic(dir.file("d.wav"), "RIFF\xff\xff\xff\x7fWAVEfmt \xff\xff\xff\x7f") == std::nullopt);
  for (auto [a, b] : {std::pair{"a.wav", "b.wav"}, {"a.wav", "c.wav"}, {"a.wav", "missing.wav"}, {"d.wav", "a.wav"}}) {
    TestSupport::LogCapture log;
    EXPECT_FALSE(DenoiseTest::run(dir.file(a), dir.file(b), std::nullopt)) << a << b;
    EXPECT_EQ(log.lines(), std::vector<std::string>{"denoise-test: could not read the two 48 kHz files (same length)"}) << a << b;
  }
}
