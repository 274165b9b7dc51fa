#pragma once
// Typed reads of untyped JSON dictionaries. They never fail: a missing key, null, a value of
// another kind or text that does not parse gives the default (or an empty dictionary/list).
#include <nlohmann/json.hpp>
#include <string>

using json = nlohmann::json;

namespace Dictionary {
std::string str(const json& d, const std::string& key, const std::string& def = {});
// Floating-point, whole numbers, booleans (1/0) and text that is entirely one number.
double num(const json& d, const std::string& key, double def = 0);
// Booleans, and any number (zero is false); text never converts.
bool boolean(const json& d, const std::string& key, bool def = false);
// The dictionary at the key, or an empty one.
json obj(const json& d, const std::string& key);
// The list at the key when every element is a dictionary, else an empty list.
json arr(const json& d, const std::string& key);
}  // namespace Dictionary
