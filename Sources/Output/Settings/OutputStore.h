#pragma once
// The output's JSON files in the data folder (output.json, destinations.json, history.json):
// pretty-printed, sorted keys, owner-only (0600), replaced atomically.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using json = nlohmann::json;

namespace OutputStore {
// The data folder, created when missing.
std::string dir();
// Nothing written when the value cannot be stored as JSON or the write fails (the old file stays).
bool write(const json& value, const std::string& name);
}  // namespace OutputStore

namespace StreamHistory {
constexpr size_t limit = 200;
// Where the history goes: an override (the "--history-test" run), else history.json.
void setOverride(std::optional<std::string> path);
std::string file();
// Puts the entry at the head of the history (at most 200 kept). A file that cannot be read
// is set aside first; valid JSON that is not a list of objects starts a new list.
void add(const json& entry);
json read();
}  // namespace StreamHistory
