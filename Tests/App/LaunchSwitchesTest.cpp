#include <gtest/gtest.h>

#include "App/LaunchSwitches.h"

using Args = std::vector<std::string>;

TEST(LaunchSwitches, WindowSize) {
  const std::pair<const char*, std::optional<std::pair<int, int>>> cases[] = {
      {"1280x720", std::make_pair(1280, 720)},
      {"1280X720", std::make_pair(1280, 720)},
      {"x1280xx720x", std::make_pair(1280, 720)},  // empty pieces dropped
      {"1280.5x720", std::make_pair(1280, 720)},
      {"1280xabcx720", std::make_pair(1280, 720)},  // a piece that is no number is dropped
      {"300x720", std::nullopt},
      {"1280x299", std::nullopt},
      {"400x300", std::make_pair(400, 300)},
      {"1280x720x2", std::nullopt},
      {"1280", std::nullopt},
      {"", std::nullopt},
      {"infx720", std::nullopt},
      {"1e300x720", std::nullopt},  // too large for any screen: as if it did not parse
      {"nanx1280x720", std::make_pair(1280, 720)},
  };
  for (const auto& [text, size] : cases) EXPECT_EQ(LaunchSwitches::windowSize(text), size) << text;
}

TEST(LaunchSwitches, BenchSlots) {
  struct Case {
    Args args;
    std::optional<double> seconds;  // nothing: no --bench
    Args files;
  };
  const Case cases[] = {
      {{"vl", "--bench"}, 20, {}},
      {{"vl", "--bench", "soon", "a.mp4"}, 20, {"soon", "a.mp4"}},
      {{"vl", "--bench", "a.mp4", "b.mp4"}, 20, {"a.mp4", "b.mp4"}},  // no seconds: the first video stays
      {{"vl", "--bench", "5", "a.mp4", "b.mp4"}, 5, {"a.mp4", "b.mp4"}},
      {{"vl", "--bench", "10", "--cameras"}, 10, {"--cameras"}},
      {{"vl", "--bench", "inf", "a.mp4"}, 20, {"a.mp4"}},
      {{"vl", "--bench", "nan"}, 20, {}},
      {{"vl", "--bench", "1e9", "a.mp4"}, 20, {"a.mp4"}},
      {{"vl", "--bench", "-3"}, 20, {}},
      {{"vl", "--cameras"}, std::nullopt, {}},
      {{"--bench"}, std::nullopt, {}},  // the program path is never a switch
  };
  for (const auto& c : cases) {
    auto b = LaunchSwitches::bench(c.args);
    ASSERT_EQ(b.has_value(), c.seconds.has_value()) << c.args.size();
    if (!b) continue;
    EXPECT_EQ(b->seconds, *c.seconds);
    EXPECT_EQ(b->files, c.files);
  }
}

TEST(LaunchSwitches, DelaysAndDurations) {
  struct Case {
    Args args;
    bool given;
    double delay, duration;
  };
  const Case cases[] = {
      {{"vl", "--output-at", "2", "5"}, true, 2, 5},
      {{"vl", "--output-at", "-1", "5.5"}, true, -1, 5.5},
      {{"vl", "--output-at", "2"}, false, 0, 0},
      {{"vl", "--output-at", "2", "inf"}, false, 0, 0},
      {{"vl", "--output-at", "nan", "5"}, false, 0, 0},
      {{"vl", "--output-at", "2", "1e30"}, false, 0, 0},
      {{"vl", "--output-at", "2", "-5"}, false, 0, 0},
      {{"vl", "--output-at", "2", "5s"}, false, 0, 0},
  };
  for (const auto& c : cases) {
    auto o = LaunchSwitches::outputAt(c.args);
    ASSERT_EQ(o.has_value(), c.given) << c.args[2];
    if (o) {
      EXPECT_EQ(std::make_pair(o->delay, o->duration), std::make_pair(c.delay, c.duration));
    }
  }
  const std::pair<Args, std::optional<double>> snapshots[] = {
      {{"vl", "--snapshot", "a.png"}, 4},
      {{"vl", "--snapshot", "a.png", "1.5"}, 1.5},
      {{"vl", "--snapshot", "a.png", "later"}, 4},
      {{"vl", "--snapshot", "a.png", "inf"}, 4},
      {{"vl", "--snapshot"}, std::nullopt},
  };
  for (const auto& [args, delay] : snapshots) {
    auto s = LaunchSwitches::snapshot(args);
    ASSERT_EQ(s.has_value(), delay.has_value());
    if (s) {
      EXPECT_EQ(s->delay, *delay);
    }
  }
}

TEST(LaunchSwitches, ValuesAndWelcome) {
  Args args{"vl", "--sheet", "--sheet", "x", "--view"};
  EXPECT_EQ(LaunchSwitches::value(args, "--sheet"), "--sheet");  // the first occurrence counts, whatever follows
  EXPECT_EQ(LaunchSwitches::value(args, "--view"), std::nullopt);
  EXPECT_TRUE(LaunchSwitches::suppressesWelcome(args));
  EXPECT_FALSE(LaunchSwitches::suppressesWelcome({"vl", "--cpu-log", "--welcome"}));
  EXPECT_FALSE(LaunchSwitches::suppressesWelcome({"--show"}));
}

TEST(LaunchSwitches, SecretsComeOnlyFromStandardInputAndOnlyOnce) {
  const std::pair<Args, std::optional<std::string>> cases[] = {
      {{"varnlight", "--rtmp-key", "-"}, std::nullopt},
      {{"varnlight", "--import-password", "-", "--show", "x.json"}, std::nullopt},
      {{"varnlight", "--show", "-"}, std::nullopt},  // not a secret switch
      {{"varnlight", "--rtmp-key", "sk-123"}, "--rtmp-key takes the key from standard input: use --rtmp-key -"},
      {{"varnlight", "--rtmp-test", "rtmp://h/live", "--rtmp-key"}, "--rtmp-key takes the key from standard input: use --rtmp-key -"},
      {{"varnlight", "--import-password", "hunter2"},
       "--import-password takes the password from standard input: use --import-password -"},
      {{"varnlight", "--rtmp-key", "-", "--import-password", "-"},
       "--rtmp-key and --import-password both read standard input: only one switch can read standard input"},
      {{"varnlight", "--rtmp-key", "-", "--import-password", "p"},
       "--import-password takes the password from standard input: use --import-password -"},
  };
  for (const auto& [args, refusal] : cases) EXPECT_EQ(LaunchSwitches::secretRefusal(args), refusal) << args.back();
}
