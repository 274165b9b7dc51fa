#include "Helpers/Dictionary.h"

#include "Helpers/Num.h"

namespace Dictionary {

namespace {
const json* at(const json& d, const std::string& key) {
  if (!d.is_object()) return nullptr;
  auto it = d.find(key);
  if (it == d.end() || it->is_null()) return nullptr;
  return &*it;
}
}  // namespace

std::string str(const json& d, const std::string& key, const std::string& def) {
  const json* v = at(d, key);
  return v && v->is_string() ? v->get<std::string>() : def;
}

double num(const json& d, const std::string& key, double def) {
  const json* v = at(d, key);
  if (!v) return def;
  if (v->is_number_float()) return v->get<double>();
  if (v->is_number_unsigned()) return static_cast<double>(v->get<uint64_t>());
  if (v->is_number_integer()) return static_cast<double>(v->get<int64_t>());
  if (v->is_boolean()) return v->get<bool>() ? 1.0 : 0.0;
  if (v->is_string()) return Num::parse(v->get_ref<const std::string&>()).value_or(def);
  return def;
}

bool boolean(const json& d, const std::string& key, bool def) {
  const json* v = at(d, key);
  if (!v) return def;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number_float()) return v->get<double>() != 0.0;
  if (v->is_number()) return v->get<int64_t>() != 0;
  return def;
}

json obj(const json& d, const std::string& key) {
  const json* v = at(d, key);
  return v && v->is_object() ? *v : json::object();
}

json arr(const json& d, const std::string& key) {
  const json* v = at(d, key);
  if (!v || !v->is_array()) return json::array();
  for (const auto& e : *v)
    if (!e.is_object()) return json::array();
  return *v;
}

}  // namespace Dictionary
