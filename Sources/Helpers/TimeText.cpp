#include "Helpers/TimeText.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <ctime>

#include "Platform/Dispatch/Clock.h"

namespace TimeText {

std::string iso(double t) {
  if (!std::isfinite(t)) t = 0;
  double whole = std::floor(t);
  int ms = static_cast<int>(std::lround((t - whole) * 1000.0));
  if (ms == 1000) {
    whole += 1;
    ms = 0;
  }
  std::time_t secs = static_cast<std::time_t>(whole);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec, ms);
  return buf;
}

std::string stamp(double t) {
  if (!std::isfinite(t)) t = 0;
  std::time_t secs = static_cast<std::time_t>(std::floor(t));
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return buf;
}

double now() { return Clock::shared().wall(); }

}  // namespace TimeText

std::string TimeText::fmtDur(double seconds) {
  double s = std::isfinite(seconds) && seconds > 0 ? std::min(std::round(seconds), 1e12) : 0;
  auto whole = static_cast<long long>(s);
  char out[32];
  std::snprintf(out, sizeof out, "%lld:%02lld", whole / 60, whole % 60);
  return out;
}
