#include "Output/Autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Output/Encode/VideoEncoder.h"
#include "Output/Output.h"
#include "Output/Settings/AppPrefs.h"
#include "Output/Settings/OutputSettings.h"

namespace {
std::string mbps(int kbps) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", kbps / 1000.0);
  return buf;
}
int hundreds(double kbps) { return int(std::lround(kbps / 100)) * 100; }
}  // namespace

Autopilot& Autopilot::shared() {
  static auto* a = new Autopilot();
  return *a;
}

Output& Autopilot::out() { return output ? *output : Output::shared(); }

void Autopilot::install(double every) {
  timer_.repeat(every, [this] { tick(); });
}

int Autopilot::full(int configured, bool cloud) { return cloud ? std::min(configured, 8000) : configured; }

int Autopilot::floor(int full) { return std::max(1500, int(std::lround(0.35 * full))); }

std::vector<Autopilot::Reading> Autopilot::read() {
  if (readings) return readings();
  std::vector<Reading> list;
  auto& relays = out().relays();
  for (const auto& id : relays.order())
    if (auto e = relays.entry(id)) list.push_back({e->status, e->speed, e->reconnects});
  return list;
}

void Autopilot::disengage() {
  kbps = target = bad = good = 0;
  note.clear();
}

void Autopilot::tick() {
  auto& o = out();
  json on = AppPrefs::value({"ui", "autopilot"});
  bool watched = o.running && (readings || !o.relays().empty()) && !(on.is_boolean() && !on.get<bool>());
  if (!watched) {
    if (kbps > 0 && o.running) o.setBitrate(target, true);  // full quality back before letting go
    disengage();
    return;
  }
  json cloud = AppPrefs::value({"cloud", "enabled"});
  int fullKbps = full(OutputSettings::bitrate(), cloud.is_boolean() && cloud.get<bool>());
  int floorKbps = floor(fullKbps);
  if (target != fullKbps) {
    target = fullKbps;
    auto enc = o.encoder();
    kbps = enc ? enc->kbps.load() : OutputSettings::bitrate();
  }
  auto all = read();
  bool anyWatched = false, anyLive = false, reconnecting = false;
  double slowest = 0;
  int total = 0;
  for (const auto& r : all) {
    bool live = r.status == RelayManager::Status::live, again = r.status == RelayManager::Status::reconnecting;
    if (!live && !again) continue;
    anyWatched = true;
    total += r.reconnects;
    reconnecting = reconnecting || again;
    if (live) {
      double s = r.speed <= 0 ? 1.0 : r.speed;
      slowest = anyLive ? std::min(slowest, s) : s;
      anyLive = true;
    }
  }
  if (!anyWatched) return;
  bool struggling = (anyLive && slowest < behind) || total > reconn || reconnecting;
  reconn = total;
  if (struggling) {
    ++bad;
    good = 0;
  } else {
    ++good;
    bad = std::max(0, bad - 1);
  }
  std::string message;
  if (bad >= stepsDownAfter && kbps > floorKbps) {
    kbps = std::max(floorKbps, hundreds(kbps * 0.75));
    bad = 0;
    if (o.setBitrate(kbps, true))
      message = "Your upload is struggling: picture quality lowered to " + mbps(kbps) + " Mbps so viewers keep watching smoothly.";
  } else if (good >= stepsUpAfter && kbps < target) {
    kbps = std::min(target, hundreds(kbps * 1.15));
    good = 0;
    if (o.setBitrate(kbps, true))
      message = kbps < target ? "Upload recovering: quality raised to " + mbps(kbps) + " Mbps."
                              : "Upload healthy again: back to full quality (" + mbps(target) + " Mbps).";
  }
  if (message.empty()) return;
  note = message;
  o.addLog("autopilot", message, false);
  if (o.toast) o.toast(message, "guess");
}
