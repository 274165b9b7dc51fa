#pragma once
// Numbers written into show and settings dictionaries: a whole value is stored as an integer
// ("x": 0, not "x": 0.0), so files read the same as those of other writers of the format.
#include <cmath>
#include <nlohmann/json.hpp>

inline nlohmann::json jsonNumber(double v) {
  constexpr double exact = 9007199254740992.0;  // 2^53: every whole double below it is exact
  if (std::isfinite(v) && std::fabs(v) < exact && v == std::trunc(v)) return static_cast<long long>(v);
  return v;
}
