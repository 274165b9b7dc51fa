#include "Output/Settings/AppPrefs.h"

#if __has_include("Model/AppSettings.h")
#include "Model/AppSettings.h"
#define VL_HAVE_APPSETTINGS 1
#endif

namespace AppPrefs {
#ifdef VL_HAVE_APPSETTINGS
json value(const std::vector<std::string>& path) { return AppSettings::shared().value(path); }
void set(const std::vector<std::string>& path, const json& v) { AppSettings::shared().set(path, v); }
#else
// Until the settings store is in the build, settings live for the run only.
static json& store() {
  static json j = json::object();
  return j;
}
json value(const std::vector<std::string>& path) {
  const json* at = &store();
  for (const auto& k : path) {
    if (!at->is_object() || !at->contains(k)) return json();
    at = &(*at)[k];
  }
  return *at;
}
void set(const std::vector<std::string>& path, const json& v) {
  json* at = &store();
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    if (!(*at)[path[i]].is_object()) (*at)[path[i]] = json::object();
    at = &(*at)[path[i]];
  }
  if (!path.empty()) (*at)[path.back()] = v;
}
#endif
}  // namespace AppPrefs
