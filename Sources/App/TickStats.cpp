#include "App/TickStats.h"

#include <algorithm>

void TickStats::record(double startedAt, double ms) {
  ++n;
  if (ms > 12) ++over12;
  if (ms > 20) ++over20;
  maxMs = std::max(maxMs, ms);
  if (lastAt > 0) gapMax = std::max(gapMax, (startedAt - lastAt) * 1000.0);
  lastAt = startedAt;
}

void TickStats::reset() {
  n = 0;
  maxMs = 0;
  over12 = 0;
  over20 = 0;
  gapMax = 0;
}
