// Multitrack recording: the combine step's arguments and its runs of the real ffmpeg, and
// sessions that write a file per channel, let their taps go, and keep their own tracks when a
// new recording starts before an earlier one has closed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

#include "Output/Audio/StemTap.h"
#include "Output/Encode/MediaWriter.h"
#include "Output/FFmpeg.h"
#include "Output/Record/MultitrackMux.h"
#include "Output/Record/MultitrackSession.h"
#include "Support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {
bool has(const std::vector<std::string>& a, const std::string& s) { return std::find(a.begin(), a.end(), s) != a.end(); }

// The value after the n-th "-itsoffset", or "" when there are fewer.
std::vector<std::string> offsets(const std::vector<std::string>& a) {
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < a.size(); ++i)
    if (a[i] == "-itsoffset") out.push_back(a[i + 1]);
  return out;
}

// A second of a tone written to an M4A the way the recorder writes its tracks.
void toneFile(const std::string& path, double hz) {
  auto w = MediaWriter::openAudio(path, MultitrackSession::kbps);
  ASSERT_TRUE(w);
  std::vector<float> s(48000 * 2);
  for (int i = 0; i < 48000; ++i) s[size_t(2 * i)] = s[size_t(2 * i + 1)] = float(0.3 * std::sin(2 * M_PI * hz * i / 48000));
  ASSERT_TRUE(w->sound(s.data(), 48000, 5.0));
  w->finish();
}

struct Result {
  bool done = false, ok = false;
  std::string message;
};
Result combine(const std::string& dir, const std::vector<MultitrackMux::Input>& in, std::optional<std::string> ffmpeg = FFmpeg::path()) {
  Result r;
  MultitrackMux::run(dir, in, ffmpeg, [&](bool ok, const std::string& m) {
    r = {true, ok, m};
  });
  waitUntil([&] { return r.done; }, 20);
  return r;
}
}  // namespace

TEST(MultitrackMux, OffsetsLineTheTracksUp) {
  struct Case {
    std::vector<std::optional<double>> starts;
    std::vector<std::string> offsets;
  } cases[] = {
      {{10.0, 10.0004}, {}},
      {{10.0, 10.0006}, {"0.001"}},
      {{11.25, 10.0, std::nullopt}, {"1.250"}},  // a track without a time starts with the earliest
      {{std::nullopt, std::nullopt}, {}},
  };
  for (const auto& c : cases) {
    std::vector<MultitrackMux::Input> in;
    for (size_t i = 0; i < c.starts.size(); ++i) in.push_back({"t" + std::to_string(i), "/x/" + std::to_string(i), c.starts[i]});
    EXPECT_EQ(offsets(MultitrackMux::args(in, "/x/out.mov")), c.offsets);
  }
}

TEST(MultitrackMux, ArgumentsMapAndTitleEveryTrackAndNeverOverwrite) {
  auto a = MultitrackMux::args({{"1 Program", "/d/01 Program.m4a", 1.0}, {"2 Tone: B", "/d/02 Tone_ B.m4a", 1.0}}, "/d/Multitrack.mov");
  EXPECT_TRUE(has(a, "-n"));
  EXPECT_FALSE(has(a, "-y"));
  EXPECT_EQ(std::count(a.begin(), a.end(), "-map"), 2);
  EXPECT_TRUE(has(a, "0:a:0") && has(a, "1:a:0"));
  EXPECT_TRUE(has(a, "title=2 Tone  B") && has(a, "handler_name=2 Tone  B"));
  EXPECT_EQ(std::count(a.begin(), a.end(), "-metadata:s:a:1"), 2);
  EXPECT_EQ(a.back(), "/d/Multitrack.mov");

  struct Case {
    std::string title, name;
  } names[] = {
      {"3 Guest/Host", "3 Guest Host"},
      {"4 a  **  b", "4 a     b"},  // the spaces around a run stay
      {"5 Rock & Roll (live) - it's", "5 Rock & Roll (live) - it's"},
      {std::string(70, 'x'), std::string(60, 'x')},
  };
  for (const auto& c : names) EXPECT_EQ(MultitrackMux::streamName(c.title), c.name);
}

TEST(MultitrackMux, RunsOfTheRealProgram) {
  TempDir dir;
  EXPECT_EQ(combine(dir.path(), {{"1 a", dir.file("a.m4a"), 0.0}}).message, "Nothing to combine");
  std::vector<MultitrackMux::Input> two = {{"1 a", dir.file("a.m4a"), 5.0}, {"2 b", dir.file("b.m4a"), 5.5}};
  EXPECT_EQ(combine(dir.path(), two, std::nullopt).message, "ffmpeg is missing");
  ASSERT_TRUE(FFmpeg::path()) << "the tests need ffmpeg";

  // A missing input fails; the message names the file and gives ffmpeg's last line.
  auto bad = combine(dir.path(), two);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.message.rfind(dir.file("Multitrack.mov") + ": ", 0), 0u) << bad.message;
  EXPECT_NE(bad.message.find("a.m4a"), std::string::npos) << bad.message;

  toneFile(dir.file("a.m4a"), 440);
  toneFile(dir.file("b.m4a"), 1000);
  auto good = combine(dir.path(), two);
  EXPECT_TRUE(good.ok) << good.message;
  EXPECT_EQ(good.message, "Multitrack saved: " + dir.file("Multitrack.mov"));
  auto size = fs::file_size(dir.file("Multitrack.mov"));
  // A second combine in the same folder writes a file of its own.
  auto again = combine(dir.path(), two);
  EXPECT_EQ(again.message, "Multitrack saved: " + dir.file("Multitrack-2.mov"));
  EXPECT_EQ(fs::file_size(dir.file("Multitrack.mov")), size);
}

namespace {
// A session's taps as the mixer would see them, by channel id.
struct Mixer {
  std::map<std::string, std::shared_ptr<StemTap>> stems;
  std::vector<std::string> calls;
  MultitrackSession::Attach attach() {
    return [this](const std::string& id, std::shared_ptr<StemTap> tap) {
      calls.push_back(id + (tap ? "+" : "-"));
      if (tap) stems[id] = tap;
      else stems.erase(id);
    };
  }
  // One render slice into every attached tap.
  void slice(int n = 480) {
    std::vector<float> l(static_cast<size_t>(n), 0.25f), r(static_cast<size_t>(n), -0.25f);
    for (auto& [id, tap] : stems) tap->push(l.data(), r.data(), n);
  }
};
struct Closed {
  bool done = false;
  std::vector<MultitrackSession::Kept> kept;
};
}  // namespace

TEST(MultitrackSession, WritesAFilePerChannelWithSoundAndLetsItsTapsGo) {
  TempDir dir;
  SerialQueue q("multitrack.write");
  auto s = MultitrackSession::open(dir.path(), {{"a", "Tone A"}, {"b", "Quiet"}, {"c", "A/B"}}, q);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->titles(), (std::vector<std::string>{"1 Program", "2 Tone A", "3 Quiet", "4 A/B"}));
  Mixer mixer;
  s->begin(mixer.attach());
  ASSERT_EQ(mixer.stems.size(), 3u);
  for (auto& [id, tap] : mixer.stems) EXPECT_TRUE(tap->enabled.load()) << "published enabled";
  auto quiet = mixer.stems["b"];
  mixer.stems.erase("b");  // this channel's feed stays dry
  std::vector<std::shared_ptr<StemTap>> taps = {mixer.stems["a"], mixer.stems["c"], quiet};
  for (int i = 0; i < 50; ++i) mixer.slice();  // 0.5 s
  Closed closed;
  s->end(mixer.attach(), [&](std::vector<MultitrackSession::Kept> kept) { closed = {true, std::move(kept)}; });
  for (auto& t : taps) EXPECT_FALSE(t->enabled.load()) << "disabled once detached";
  mixer.slice();  // a slice after the end reaches nothing
  ASSERT_TRUE(waitUntil([&] { return closed.done; }, 10));
  std::vector<std::string> titles;
  for (const auto& k : closed.kept) {
    titles.push_back(k.title);
    EXPECT_EQ(k.frames, 24000) << k.title;
    EXPECT_TRUE(k.startHost.has_value());
    EXPECT_TRUE(fs::exists(k.path)) << k.path;
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"2 Tone A", "4 A/B"}));
  EXPECT_TRUE(fs::exists(dir.file("04 A_B.m4a")));
  EXPECT_FALSE(fs::exists(dir.file("03 Quiet.m4a"))) << "a track without sound leaves no file";
  EXPECT_FALSE(fs::exists(dir.file("01 Program.m4a")));
}

// A new recording that starts while the earlier one is still closing: each closes its own files.
TEST(MultitrackSession, ARestartBeforeTheLastCloseLosesNothing) {
  TempDir one, two;
  SerialQueue q("multitrack.write");
  std::atomic<bool> hold{true};
  Mixer mixer;
  auto first = MultitrackSession::open(one.path(), {{"a", "Cam"}}, q);
  ASSERT_TRUE(first);
  first->begin(mixer.attach());
  for (int i = 0; i < 20; ++i) mixer.slice();
  q.async([&] { while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1)); });  // the queue is busy
  Closed closedOne, closedTwo;
  first->end(mixer.attach(), [&](auto kept) { closedOne = {true, std::move(kept)}; });
  auto second = MultitrackSession::open(two.path(), {{"a", "Cam"}}, q);
  ASSERT_TRUE(second);
  second->begin(mixer.attach());
  for (int i = 0; i < 30; ++i) mixer.slice();
  second->end(mixer.attach(), [&](auto kept) { closedTwo = {true, std::move(kept)}; });
  hold = false;
  ASSERT_TRUE(waitUntil([&] { return closedOne.done && closedTwo.done; }, 10));
  ASSERT_EQ(closedOne.kept.size(), 1u);
  ASSERT_EQ(closedTwo.kept.size(), 1u);
  EXPECT_EQ(closedOne.kept[0].frames, 20 * 480);
  EXPECT_EQ(closedTwo.kept[0].frames, 30 * 480);
  EXPECT_TRUE(fs::exists(one.file("02 Cam.m4a")));
  EXPECT_TRUE(fs::exists(two.file("02 Cam.m4a")));
  EXPECT_EQ(mixer.calls, (std::vector<std::string>{"a+", "a-", "a+", "a-"}));
}
