#include "Studio/Monitor/Presents.h"

namespace Presents {
namespace {
std::map<std::string, uint64_t>& counts() {
  static std::map<std::string, uint64_t> c{{"pgm", 0}, {"pvw", 0}, {"thumbs", 0}};
  return c;
}
}  // namespace

void count(const std::string& who) { ++counts()[who]; }

std::map<std::string, uint64_t> all() { return counts(); }

uint64_t total() {
  uint64_t n = 0;
  for (const auto& [who, c] : counts()) n += c;
  return n;
}
}  // namespace Presents
