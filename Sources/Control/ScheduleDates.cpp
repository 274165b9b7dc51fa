#include "Control/ScheduleDates.h"

#include "Model/AppSettings.h"

namespace ScheduleDates {
std::string iso(const QDateTime& t) { return t.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzzZ").toStdString(); }

std::optional<QDateTime> date(const std::string& text) {
  QString s = QString::fromStdString(text);
  QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
  if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
  if (!t.isValid()) return std::nullopt;
  return t;
}

std::optional<json>& scheduleTestList() {
  static std::optional<json> list;
  return list;
}

json list() {
  if (scheduleTestList()) return scheduleTestList()->is_array() ? *scheduleTestList() : json::array();
  json v = AppSettings::shared().value({"schedule"});
  return v.is_array() ? v : json::array();
}

void setSchedule(const json& entries) {
  if (scheduleTestList()) {
    scheduleTestList() = entries;
    return;
  }
  AppSettings::shared().set({"schedule"}, entries);
}
}  // namespace ScheduleDates
