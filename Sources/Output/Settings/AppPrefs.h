#pragma once
// The output's window on the app settings (settings.json): "bitrate", "recording" and the
// rest are read and written through the app's settings store.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using json = nlohmann::json;

namespace AppPrefs {
// The value at the key path, or null.
json value(const std::vector<std::string>& path);
void set(const std::vector<std::string>& path, const json& v);
}  // namespace AppPrefs
