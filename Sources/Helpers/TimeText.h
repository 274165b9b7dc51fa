#pragma once
#include <string>

namespace TimeText {
// ISO 8601 in UTC with milliseconds: 2026-03-01T18:04:05.123Z.
std::string iso(double secondsSince1970);
// Local time as yyyyMMdd-HHmmss (fixed digits, never the user's regional format).
std::string stamp(double secondsSince1970);
// Now, in seconds since 1970, from the shared clock (virtual in tests).
double now();
}  // namespace TimeText
