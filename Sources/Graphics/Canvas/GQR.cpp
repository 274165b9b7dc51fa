#include "Graphics/Canvas/GQR.h"

#include <qrencode.h>

#include <list>
#include <map>
#include <mutex>

namespace {
std::mutex qrLock;
std::map<std::string, GQR::Matrix> qrCache;
std::list<std::string> qrOrder;  // oldest first; the cache is bounded by count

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
    std::lock_guard g(qrLock);
    if (auto it = qrCache.find(text); it != qrCache.end()) return it->second;
  }
  auto m = encode(text);
  if (!m) return std::nullopt;
  std::lock_guard g(qrLock);
  if (qrCache.emplace(text, *m).second) {
    qrOrder.push_back(text);
    while (qrCache.size() > kMaxCached) {
      qrCache.erase(qrOrder.front());
      qrOrder.pop_front();
    }
  }
  return m;
}

size_t cached() {
  std::lock_guard g(qrLock);
  return qrCache.size();
}
}  // namespace GQR
