#pragma once
// The one way JSON becomes bytes and files. Non-finite numbers are written as 0 (reported once
// per document and place), invalid UTF-8 is replaced rather than thrown on, files are replaced
// atomically, and unreadable files are set aside, never overwritten.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using json = nlohmann::json;

namespace JSONSafe {
struct Options {
  bool pretty = false;
  bool sorted = false;  // nlohmann objects are always key-sorted; kept for callers' intent
};

json clean(const json& value, const std::string& name, const std::string& path);
// The JSON text, or nothing when the value cannot be written (top level not an object or array).
std::optional<std::string> data(const json& value, const std::string& name, Options options = {});
// Writes atomically; `owner` makes the file 0600 from its first byte.
bool write(const json& value, const std::string& path, Options options = {.pretty = true, .sorted = true}, bool owner = false);
// Moves an unreadable file to "<name>.broken-<yyyyMMdd-HHmmss>" (with -2, -3… on a clash).
// Returns the new path, or nothing when it could not be moved.
std::optional<std::string> setAside(const std::string& path);
// Reads a JSON file: nothing when missing; when present but unreadable, sets it aside first.
std::optional<json> readOrSetAside(const std::string& path);
}  // namespace JSONSafe
