#include "Model/JSONSafe.h"

#include <fcntl.h>
#include <stdio.h>

#include <cmath>
#include <mutex>
#include <set>

#include "Helpers/Files.h"
#include "Helpers/TimeText.h"
#include "Platform/Log/Log.h"

namespace JSONSafe {

namespace {
std::mutex toldLock;
std::set<std::string>& told() {
  static std::set<std::string> t;
  return t;
}

bool valid(const json& v) {
  switch (v.type()) {
    case json::value_t::object:
      for (const auto& [k, e] : v.items())
        if (!valid(e)) return false;
      return true;
    case json::value_t::array:
      for (const auto& e : v)
        if (!valid(e)) return false;
      return true;
    case json::value_t::number_float: return std::isfinite(v.get<double>());
    case json::value_t::binary:
    case json::value_t::discarded: return false;
    default: return true;
  }
}

bool topLevel(const json& v) { return v.is_object() || v.is_array(); }
}  // namespace

json clean(const json& value, const std::string& name, const std::string& path) {
  if (value.is_object()) {
    json out = json::object();
    for (const auto& [k, e] : value.items()) out[k] = clean(e, name, path.empty() ? k : path + "." + k);
    return out;
  }
  if (value.is_array()) {
    json out = json::array();
    size_t i = 0;
    for (const auto& e : value) out.push_back(clean(e, name, path + "[" + std::to_string(i++) + "]"));
    return out;
  }
  if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    bool fresh;
    {
      std::lock_guard<std::mutex> hold(toldLock);
      fresh = told().insert(name + "|" + path).second;
    }
    if (fresh) Log::line("json: non-finite number in " + name + " (" + (path.empty() ? "value" : path) + "), written as 0");
    return 0;
  }
  return value;
}

std::optional<std::string> data(const json& value, const std::string& name, Options options) {
  const json* doc = &value;
  json cleaned;
  if (!topLevel(value) || !valid(value)) {
    cleaned = clean(value, name, "");
    if (!topLevel(cleaned) || !valid(cleaned)) {
      Log::line("json: " + name + " holds a value JSON can't store, not written");
      return std::nullopt;
    }
    doc = &cleaned;
  }
  try {
    return doc->dump(options.pretty ? 2 : -1, ' ', false, json::error_handler_t::replace);
  } catch (...) {
    return std::nullopt;
  }
}

bool write(const json& value, const std::string& path, Options options, bool owner) {
  Files::makeFolders(Files::folderOf(path));
  auto bytes = data(value, Files::nameOf(path), options);
  if (!bytes) return false;
  if (options.pretty) bytes->push_back('\n');
  return !Files::writeAtomic(path, *bytes, {.owner = owner, .makeFolder = false});
}

std::optional<std::string> setAside(const std::string& path) {
  std::string name = Files::nameOf(path);
  std::string folder = Files::folderOf(path);
  std::string candidate = Files::join(folder, name + ".broken-" + TimeText::stamp(TimeText::now()));
  for (int k = 2; Files::exists(candidate); ++k)
    candidate = Files::join(folder, name + ".broken-" + TimeText::stamp(TimeText::now()) + "-" + std::to_string(k));
  // Never replaces a file that appeared at the candidate meanwhile.
  if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) != 0) {
    Log::line("json: " + name + " could not be read and could not be set aside");
    return std::nullopt;
  }
  Log::line("json: " + name + " could not be read, kept as " + Files::nameOf(candidate));
  return candidate;
}

std::optional<json> readOrSetAside(const std::string& path) {
  if (!Files::exists(path)) return std::nullopt;
  auto text = Files::read(path);
  if (text) {
    try {
      return json::parse(*text);
    } catch (...) {
    }
  }
  setAside(path);
  return std::nullopt;
}

}  // namespace JSONSafe
