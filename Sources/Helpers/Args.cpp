#include "Helpers/Args.h"

#include <algorithm>
#include <iostream>
#include <mutex>

#include "Helpers/Num.h"

namespace Args {

namespace {
std::vector<std::string>& store() {
  static std::vector<std::string> a;
  return a;
}
}  // namespace

void set(int argc, char** argv) { store().assign(argv, argv + argc); }
void set(std::vector<std::string> args) { store() = std::move(args); }
const std::vector<std::string>& all() { return store(); }

bool has(const std::string& name) {
  const auto& a = store();
  return a.size() > 1 && std::find(a.begin() + 1, a.end(), name) != a.end();
}

std::optional<std::string> value(const std::string& name) {
  const auto& a = store();
  if (a.size() < 2) return std::nullopt;
  auto it = std::find(a.begin() + 1, a.end(), name);
  if (it == a.end() || it + 1 == a.end()) return std::nullopt;
  return *(it + 1);
}

std::optional<std::string> secret(const std::string& name) {
  if (value(name) != "-") return std::nullopt;
  static std::once_flag once;
  static std::optional<std::string> line;
  std::call_once(once, [] {
    std::string text;
    if (std::getline(std::cin, text)) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      line = text;
    }
  });
  return line;
}

std::optional<double> number(const std::string& name, double lo, double hi) {
  auto v = value(name);
  return v ? Num::parseWithin(*v, lo, hi) : std::nullopt;
}

}  // namespace Args
