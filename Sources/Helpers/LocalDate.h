#pragma once
// Dates and times written for the user's locale from a skeleton ("EEEdMMM": weekday, day and
// month), through the locale's best pattern for it; the one place the program asks ICU.
#include <string>

namespace LocalDate {
// `msSinceEpoch` in the local time zone, in `locale` (empty: the process's default locale).
// Empty when the locale has no pattern for the skeleton.
std::string format(const std::string& skeleton, double msSinceEpoch, const std::string& locale = {});
}  // namespace LocalDate
