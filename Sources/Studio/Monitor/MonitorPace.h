#pragma once
// When a monitor puts up a picture: only one it has not put up yet (another content key), at
// most `fps` a second, so a monitor at rest costs nothing and one on a moving program follows
// the output's rate, not the display link's. A monitor that was asked for a fresh picture
// (snapshots wait for one) or changed its size takes the next picture whatever its key.
#include <cstdint>

class MonitorPace {
 public:
  // At most this many pictures a second (the output's rate); not above 0: no limit.
  double fps = 30;

  // Whether a picture with content `key` goes up at `now` (seconds).
  bool due(uint64_t key, double now) const;
  // A picture with content `key` went up at `now`.
  void presented(uint64_t key, double now);
  // The next picture goes up whatever its key (the monitor's picture size changed).
  void forget() { known_ = false; }

  // Every monitor takes its next picture whatever its key.
  static void askFresh();
  // --always-present (benchmarks): every picture goes up, as when monitors presented every frame.
  static bool always;

 private:
  uint64_t key_ = 0;
  bool known_ = false;
  double next_ = 0;     // when the next picture may go up
  uint64_t asked_ = 0;  // the fresh requests seen at the last picture
};
