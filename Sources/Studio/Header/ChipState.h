#pragma once
// What the header's status chips show, read from the live output, the recorder and the mixer
// in one go; and the chips made from it. Kept apart from the view so the wording can be checked
// without a window.
#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <vector>

struct ChipState {
  bool running = false;           // the output runs
  std::string captureMode = "studio";
  std::string captureStatus = "idle";  // "idle", "connecting" or "live"
  int destinations = 0;           // relay entries
  int liveCount = 0;
  int orderCount = 0;
  double bitrate = 0;             // kbit/s, all entries together
  bool recArmed = false;
  double recSeconds = 0;          // since the recording started
  double recBytes = 0;
  std::string recError;
  bool streamMuted = false;
  double sinceBoot = 0;           // seconds since the chip row was made

  // The state now, from the output, its relays and recorder, and the mixer.
  static ChipState now(double sinceBoot);
};

struct Chip {
  QString text;
  std::optional<QColor> dot;
  std::string icon;  // a header icon name, a system symbol name, or empty
  QColor fg;
  std::optional<QColor> ring;
  bool num = false;
  bool boot = false;
  bool operator==(const Chip&) const = default;
};

namespace Chips {
std::vector<Chip> make(const ChipState& s);
// Whether the chips change from second to second by themselves.
bool ticks(const ChipState& s);
// "845 MB", "1023 KB", "2.00 GB"; anything not finite or negative reads as 0.
QString sizeText(double bytes);
// "REC 03:02:05 · "-style clock: "%02d:%02d:%02d" of whole seconds; not finite or negative is 0.
QString clockText(double seconds);
// "1.0 Mbps" from 1000 kbit/s on, else whole kbps.
QString bitrateText(double kbps);
}  // namespace Chips
