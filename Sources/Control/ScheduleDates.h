#pragma once
// The schedule's dates and its stored list: starts are written as internet date and time in UTC
// with milliseconds and read with or without them; the list lives under the settings key
// "schedule", or in a test list a self-test sets so the stored one is never touched.
#include <QDateTime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace ScheduleDates {
std::string iso(const QDateTime& t);
std::optional<QDateTime> date(const std::string& text);
// The entries: the test list when one is set, else the settings' "schedule" (absent or
// malformed counts as empty).
json list();
void setSchedule(const json& entries);
std::optional<json>& scheduleTestList();
}  // namespace ScheduleDates
