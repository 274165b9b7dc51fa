#pragma once
// The redraw bookkeeping of one thumbnail. A thumbnail draws when its content signature changed
// or it went stale (new, resized, moved, hidden, or a frame could not be queued), and then on
// every pass for a second after the last change, where a render that came out as the picture
// it has is not read back; after that it keeps its picture untouched.
#include <cstdint>

struct ThumbState {
  bool stale = true;
  uint64_t sig = 0;
  double changedAt = 0;  // media seconds of the last signature change
  bool settling = false;  // the last draw was due only to the second after a change
  uint64_t content = 0;   // the content key of the last render read back

  static constexpr double settleSeconds = 1.0;
  static constexpr int maxInFlight = 2;  // read-backs queued and not yet painted

  // Whether to draw on a pass at `now` with this signature; notes the change.
  bool due(uint64_t signature, double now) {
    if (signature != sig || stale) {
      sig = signature;
      stale = false;
      changedAt = now;
      settling = false;
      return true;
    }
    settling = true;
    return now - changedAt <= settleSeconds;
  }
};
