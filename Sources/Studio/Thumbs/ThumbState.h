#pragma once
// The redraw bookkeeping of one thumbnail. A thumbnail draws when its content signature changed
// or it went stale (new, resized, moved, hidden, or a frame could not be queued), and then on
// every pass for a second after the last change; after that it keeps its picture untouched.
#include <cstdint>

struct ThumbState {
  bool stale = true;
  uint64_t sig = 0;
  double changedAt = 0;  // media seconds of the last signature change

  static constexpr double settleSeconds = 1.0;
  static constexpr int maxInFlight = 2;  // read-backs queued and not yet painted

  // Whether to draw on a pass at `now` with this signature; notes the change.
  bool due(uint64_t signature, double now) {
    if (signature != sig || stale) {
      sig = signature;
      stale = false;
      changedAt = now;
      return true;
    }
    return now - changedAt <= settleSeconds;
  }
};
