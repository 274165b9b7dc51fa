#pragma once
// Stream keys, one keyring item per destination id. Keys never go to a file or a log line.
#include <optional>
#include <string>

namespace StreamKeys {
// Nothing on success, else why it failed (in words for people).
std::optional<std::string> set(const std::string& account, const std::string& key);
std::optional<std::string> get(const std::string& account);
bool remove(const std::string& account);
bool exists(const std::string& account);
bool available();
}  // namespace StreamKeys
