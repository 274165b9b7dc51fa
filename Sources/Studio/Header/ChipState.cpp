#include "Studio/Header/ChipState.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioEngine.h"
#include "Kit/Theme.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
// Figures that are not finite or below zero count as 0, so a broken clock or meter never prints
// a negative or garbage time; huge ones stop where a 64-bit count still holds them.
double sane(double v) { return std::isfinite(v) && v > 0 ? std::min(v, 1e15) : 0; }
}  // namespace

ChipState ChipState::now(double sinceBoot) {
  ChipState s;
  Output& out = Output::shared();
  s.running = out.running;
  RelayManager& relays = out.relays();
  for (const auto& id : relays.order())
    if (auto e = relays.entry(id)) {
      ++s.destinations;
      s.bitrate += sane(e->bitrate);
    }
  s.liveCount = relays.liveCount();
  s.orderCount = int(relays.order().size());
  Recorder& rec = out.recorder();
  s.recArmed = rec.armed();
  if (rec.startedAt()) s.recSeconds = sane(Clock::shared().now() - *rec.startedAt());
  s.recBytes = double(rec.bytes());
  s.recError = rec.error();
  s.streamMuted = AudioEngine::shared().streamMuted;
  s.sinceBoot = sinceBoot;
  return s;
}

namespace Chips {
QString clockText(double seconds) {
  long long s = (long long)sane(seconds);
  return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

QString sizeText(double bytes) {
  double b = sane(bytes);
  if (b < 1048576) return QString::number((long long)(b / 1024)) + " KB";
  if (b < 1073741824) return QString::number((long long)(b / 1048576)) + " MB";
  return QString::asprintf("%.2f GB", b / 1073741824);
}

QString bitrateText(double kbps) {
  double b = sane(kbps);
  if (b >= 1000) return QString::asprintf("%.1f Mbps", b / 1000);
  return QString::number((long long)b) + " kbps";
}

bool ticks(const ChipState& s) {
  if (s.recArmed || s.destinations > 0) return true;
  if (s.running) return false;
  return s.sinceBoot < 9;
}

std::vector<Chip> make(const ChipState& s) {
  std::vector<Chip> chips;
  bool live = s.running && (s.captureMode == "studio" || s.captureStatus == "live");
  if (live) {
    static const std::map<std::string, QString> labels{{"camera", "Camera"}, {"ndi", "NDI"}, {"test", "Test pattern"}, {"studio", "Studio"}};
    auto it = labels.find(s.captureMode);
    chips.push_back({it != labels.end() ? it->second : "RTMP source", Theme::pvw().now(), "", Theme::fg().now(), QColor(52, 211, 153, 46)});
  } else {
    bool starting = s.sinceBoot < 8 || s.captureStatus == "connecting";
    chips.push_back({starting ? "Starting…" : "No signal", Theme::faint().now(), "", Theme::mut().now(), std::nullopt, false, starting});
  }
  QColor red = Theme::redText().now();
  if (s.destinations > 0)
    chips.push_back({QString("Live · %1/%2").arg(s.liveCount).arg(s.orderCount), Theme::pgm().now(), "", red, QColor(255, 59, 79, 46), true});
  else
    chips.push_back({"Offline", Theme::faint().now(), "", Theme::mut().now(), std::nullopt, true});
  if (s.streamMuted) chips.push_back({"MUTED", std::nullopt, "speaker.slash.fill", red});
  if (s.recArmed) {
    if (!s.recError.empty())
      chips.push_back({"REC · Not saving", Theme::warn().now(), "", Theme::warn().now()});
    else
      chips.push_back({"REC " + clockText(s.recSeconds) + " · " + sizeText(s.recBytes), Theme::pgm().now(), "", red, std::nullopt, true});
  }
  if (s.destinations > 0) chips.push_back({bitrateText(s.bitrate), std::nullopt, "up", Theme::mut().now(), std::nullopt, true});
  return chips;
}
}  // namespace Chips
