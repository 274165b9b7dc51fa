// The bitrate autopilot over simulated relay readings, one check at a time: the steps down to
// the floor and back up, what counts as struggling, and letting go when switched off.
#include <gtest/gtest.h>

#include "Output/Autopilot/Autopilot.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/Output.h"
#include "Output/Settings/AppPrefs.h"
#include "Support/TestSupport.h"

using namespace TestSupport;
using S = RelayManager::Status;

namespace {
struct Piloted {
  VirtualTime vt;
  Output out;
  Autopilot pilot;
  std::vector<Autopilot::Reading> now{{S::live, 1.0, 0}};
  std::vector<std::string> toasts;
  explicit Piloted(int configured) {
    AppPrefs::set({"bitrate"}, configured);
    AppPrefs::set({"cloud", "enabled"}, false);
    AppPrefs::set({"ui", "autopilot"}, true);
    out.sizeOverride = std::make_pair(64, 48);
    EXPECT_TRUE(out.start());
    out.toast = [this](const std::string& text, const std::string& kind) { toasts.push_back(kind + ": " + text); };
    pilot.output = &out;
    pilot.readings = [this] { return now; };
  }
  ~Piloted() { out.stop(); }
  int encoder() const { return out.encoder()->kbps.load(); }
  // Runs checks at a speed; returns each bitrate the encoder was changed to, with its note.
  std::vector<std::pair<int, std::string>> checks(int n, double speed) {
    now = {{S::live, speed, 0}};
    std::vector<std::pair<int, std::string>> changes;
    for (int i = 0; i < n; ++i) {
      int before = encoder();
      pilot.tick();
      if (encoder() != before) changes.push_back({encoder(), pilot.note});
    }
    return changes;
  }
};
}  // namespace

TEST(Autopilot, StepsDownToTheFloorThenBackUpWithItsNotes) {
  Piloted p(6000);
  std::vector<std::pair<int, std::string>> down = {
      {4500, "Your upload is struggling: picture quality lowered to 4.5 Mbps so viewers keep watching smoothly."},
      {3400, "Your upload is struggling: picture quality lowered to 3.4 Mbps so viewers keep watching smoothly."},
      {2600, "Your upload is struggling: picture quality lowered to 2.6 Mbps so viewers keep watching smoothly."},
      {2100, "Your upload is struggling: picture quality lowered to 2.1 Mbps so viewers keep watching smoothly."},
  };
  EXPECT_EQ(p.checks(2, 0.9), (std::vector<std::pair<int, std::string>>{}));  // two checks are not enough
  EXPECT_EQ(p.checks(1 + 3 * 3 + 30, 0.9), down);                              // and the floor holds
  EXPECT_EQ(p.toasts.front(), "guess: " + down[0].second);
  EXPECT_EQ(p.checks(29, 1.0).size(), 0u);
  auto up = p.checks(1 + 30 * 7 + 60, 1.0);
  std::vector<int> rates;
  for (const auto& [k, note] : up) rates.push_back(k);
  EXPECT_EQ(rates, (std::vector<int>{2400, 2800, 3200, 3700, 4300, 4900, 5600, 6000}));
  EXPECT_EQ(up[6].second, "Upload recovering: quality raised to 5.6 Mbps.");
  EXPECT_EQ(up[7].second, "Upload healthy again: back to full quality (6.0 Mbps).");
  EXPECT_EQ(p.out.log.back().tag, "autopilot");
  EXPECT_EQ(AppPrefs::value({"bitrate"}), 6000);  // a step is for this stream, never the setting
}

TEST(Autopilot, FullQualityAndFloor) {
  struct Case {
    int configured;
    bool cloud;
    int full, floor;
  } cases[] = {{6000, false, 6000, 2100}, {10000, true, 8000, 2800}, {10000, false, 10000, 3500}, {4000, false, 4000, 1500}, {1000, false, 1000, 1500}};
  for (const auto& k : cases) {
    int full = Autopilot::full(k.configured, k.cloud);
    EXPECT_EQ(full, k.full) << k.configured;
    EXPECT_EQ(Autopilot::floor(full), k.floor) << k.configured;
  }
  Piloted low(1000);  // below its floor: never stepped, either way
  EXPECT_TRUE(low.checks(40, 0.5).empty());
  EXPECT_TRUE(low.checks(100, 1.0).empty());
  EXPECT_EQ(low.encoder(), 1000);
}

TEST(Autopilot, WhatCountsAsStruggling) {
  struct Case {
    const char* what;
    std::vector<Autopilot::Reading> readings;
    int bad, good;
  } cases[] = {
      {"slow", {{S::live, 0.93, 0}}, 1, 0},
      {"just fast enough", {{S::live, 0.94, 0}}, 0, 1},
      {"speed 0 is real time", {{S::live, 0, 0}}, 0, 1},
      {"the slowest decides", {{S::live, 1.2, 0}, {S::live, 0.5, 0}}, 1, 0},
      {"a new reconnect", {{S::live, 1.0, 1}}, 1, 0},
      {"reconnecting", {{S::reconnecting, 1.0, 0}}, 1, 0},
      {"nothing watched", {{S::waiting, 0.1, 5}, {S::connecting, 0.1, 0}, {S::failed, 0.1, 0}}, 0, 0},
  };
  for (const auto& k : cases) {
    Piloted p(6000);
    p.now = k.readings;
    p.pilot.tick();
    EXPECT_EQ(p.pilot.bad, k.bad) << k.what;
    EXPECT_EQ(p.pilot.good, k.good) << k.what;
  }
  Piloted p(6000);
  p.now = {{S::live, 1.0, 2}};
  p.pilot.tick();  // reconnects 0 → 2
  p.pilot.tick();  // unchanged: healthy
  EXPECT_EQ(p.pilot.bad, 0);
  EXPECT_EQ(p.pilot.good, 1);
}

TEST(Autopilot, HealthyChecksCancelStrugglingOnesAndSwitchingOffGivesFullQualityBack) {
  Piloted p(6000);
  p.checks(1, 0.5);
  EXPECT_EQ(p.pilot.bad, 1);
  p.checks(1, 1.0);
  EXPECT_EQ(p.pilot.bad, 0);
  EXPECT_EQ(p.checks(2, 0.5).size(), 0u);  // 1, 2: not yet
  p.checks(1, 1.0);                        // back to 1
  EXPECT_EQ(p.checks(1, 0.5).size(), 0u);  // 2
  EXPECT_EQ(p.checks(1, 0.5).size(), 1u);  // 3: down to 4500
  EXPECT_EQ(p.encoder(), 4500);

  AppPrefs::set({"ui", "autopilot"}, false);
  p.pilot.tick();
  EXPECT_EQ(p.encoder(), 6000);
  EXPECT_EQ(p.pilot.kbps, 0);
  EXPECT_EQ(p.pilot.target, 0);
  EXPECT_EQ(p.pilot.note, "");
  AppPrefs::set({"ui", "autopilot"}, true);
}
