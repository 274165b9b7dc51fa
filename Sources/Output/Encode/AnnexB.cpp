#include "Output/Encode/AnnexB.h"

namespace {
void startCode(std::vector<uint8_t>& out) { out.insert(out.end(), {0, 0, 0, 1}); }
bool startsWithStartCode(const uint8_t* d, size_t n) {
  return (n >= 3 && d[0] == 0 && d[1] == 0 && d[2] == 1) || (n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 1);
}
}  // namespace

std::vector<std::pair<const uint8_t*, size_t>> AnnexB::units(const uint8_t* d, size_t n) {
  std::vector<std::pair<const uint8_t*, size_t>> out;
  if (!d || n == 0) return out;
  if (!startsWithStartCode(d, n)) {
    // Length-prefixed: stop at a zero length or a unit that runs past the end.
    size_t at = 0;
    while (at + 4 <= n) {
      size_t len = (size_t(d[at]) << 24) | (size_t(d[at + 1]) << 16) | (size_t(d[at + 2]) << 8) | d[at + 3];
      if (len == 0 || at + 4 + len > n) break;
      out.emplace_back(d + at + 4, len);
      at += 4 + len;
    }
    return out;
  }
  size_t i = 0, begin = SIZE_MAX;
  while (i + 3 <= n) {
    if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
      if (begin != SIZE_MAX) {
        size_t end = i;
        while (end > begin && d[end - 1] == 0) --end;  // trailing zeros belong to the next start code
        if (end > begin) out.emplace_back(d + begin, end - begin);
      }
      i += 3;
      begin = i;
    } else {
      ++i;
    }
  }
  if (begin != SIZE_MAX && begin < n) out.emplace_back(d + begin, n - begin);
  return out;
}

void AnnexB::learn(const uint8_t* data, size_t size) {
  for (auto [p, len] : units(data, size)) {
    int type = p[0] & 0x1f;
    if (type == 7) sps_.assign(p, p + len);
    if (type == 8) pps_.assign(p, p + len);
  }
}

std::vector<uint8_t> AnnexB::normalise(const uint8_t* data, size_t size, bool key) {
  auto list = units(data, size);
  learn(data, size);
  std::vector<uint8_t> out;
  out.reserve(size + sps_.size() + pps_.size() + 16);
  if (key) {
    if (!sps_.empty()) startCode(out), out.insert(out.end(), sps_.begin(), sps_.end());
    if (!pps_.empty()) startCode(out), out.insert(out.end(), pps_.begin(), pps_.end());
  }
  for (auto [p, len] : list) {
    int type = p[0] & 0x1f;
    if (type == 7 || type == 8 || type == 9) continue;  // sets placed above; access unit delimiters dropped
    startCode(out);
    out.insert(out.end(), p, p + len);
  }
  return out;
}
