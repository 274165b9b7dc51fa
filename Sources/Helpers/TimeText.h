#pragma once
#include <string>

namespace TimeText {
// ISO 8601 in UTC with milliseconds: 2026-03-01T18:04:05.123Z.
std::string iso(double secondsSince1970);
// Local time as yyyyMMdd-HHmmss (fixed digits, never the user's regional format).
std::string stamp(double secondsSince1970);
// Now, in seconds since 1970, from the shared clock (virtual in tests).
double now();
// Seconds as minutes (no padding, past 59) and two-digit seconds, rounded half away from zero:
// 75.5 → "1:16". Not finite or below 0 reads as 0.
std::string fmtDur(double seconds);
}  // namespace TimeText
