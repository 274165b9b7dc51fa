#include "Graphics/Canvas/GQR.h"

#include <qrencode.h>

#include <list>
#include <map>
#include <mutex>

namespace {
std::mutex lock;
std::map<std::string, GQR::Matrix> cache;
std::list<std::string> order;  // oldest first; the cache is bounded by count

std::optional<GQR::Matrix> encode(const std::string& text) {
  QRcode* code = QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M);
  if (!code) return std::nullopt;
  GQR::Matrix m;
  m.size = code->width;
  m.data.resize(size_t(m.size) * m.size);
  for (size_t i = 0; i < m.data.size(); ++i) m.data[i] = code->data[i] & 1;
  QRcode_free(code);
  return m;
}
}  // namespace

namespace GQR {
std::optional<Matrix> matrix(const std::string& text) {
  if (text.empty()) return std::nullopt;
  {
    std::lock_guard g(lock);
    if (auto it = cache.find(text); it != cache.end()) return it->second;
  }
  auto m = encode(text);
  if (!m) return std::nullopt;
  std::lock_guard g(lock);
  if (cache.emplace(text, *m).second) {
    order.push_back(text);
    while (cache.size() > kMaxCached) {
      cache.erase(order.front());
      order.pop_front();
    }
  }
  return m;
}

size_t cached() {
  std::lock_guard g(lock);
  return cache.size();
}
}  // namespace GQR
