#pragma once
// Key-by-key comparison of two JSON values: the paths where they differ, so a failing
// round trip names the lost or changed key instead of printing two whole documents.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

inline void jsonDiff(const nlohmann::json& want, const nlohmann::json& got, const std::string& path,
                     std::vector<std::string>& out) {
  if (want.is_object() && got.is_object()) {
    for (const auto& [k, v] : want.items()) {
      if (!got.contains(k)) out.push_back(path + "/" + k + " lost");
      else jsonDiff(v, got[k], path + "/" + k, out);
    }
    for (const auto& [k, v] : got.items())
      if (!want.contains(k)) out.push_back(path + "/" + k + " added: " + v.dump());
    return;
  }
  if (want.is_array() && got.is_array() && want.size() == got.size()) {
    for (size_t i = 0; i < want.size(); ++i) jsonDiff(want[i], got[i], path + "/" + std::to_string(i), out);
    return;
  }
  if (want != got) out.push_back(path + ": " + want.dump() + " became " + got.dump());
}

inline std::vector<std::string> jsonDiff(const nlohmann::json& want, const nlohmann::json& got) {
  std::vector<std::string> out;
  jsonDiff(want, got, "", out);
  return out;
}
