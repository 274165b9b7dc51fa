#include "Platform/Capture/CaptureDevices.h"

#include "Platform/Capture/CaptureLayer.h"

#include <algorithm>
#include <cstring>

namespace CaptureDevices {

std::vector<CaptureDevice> list() {
  const auto& layer = CaptureLayer::shared();
  if (!layer.usable()) return {};
  std::vector<vl_capture_device> raw(16);
  int n = layer.list(raw.data(), static_cast<int>(raw.size()));
  if (n > static_cast<int>(raw.size())) {  // more than guessed: ask again with room for all
    raw.resize(static_cast<size_t>(n));
    n = layer.list(raw.data(), n);
  }
  std::vector<CaptureDevice> out;
  for (int i = 0; i < n && i < static_cast<int>(raw.size()); ++i) {
    const auto& r = raw[static_cast<size_t>(i)];
    out.push_back({std::string(r.name, ::strnlen(r.name, sizeof r.name)),
                   std::string(r.model, ::strnlen(r.model, sizeof r.model)),
                   std::string(r.unique_id, ::strnlen(r.unique_id, sizeof r.unique_id)), r.removable == 0});
  }
  return out;
}

std::vector<vl_capture_format> formats(const std::string& uniqueId) {
  const auto& layer = CaptureLayer::shared();
  if (!layer.usable()) return {};
  std::vector<vl_capture_format> out(64);
  int n = layer.formats(uniqueId.c_str(), out.data(), static_cast<int>(out.size()));
  if (n > static_cast<int>(out.size())) {
    out.resize(static_cast<size_t>(n));
    n = layer.formats(uniqueId.c_str(), out.data(), n);
  }
  out.resize(static_cast<size_t>(std::max(0, std::min(n, static_cast<int>(out.size())))));
  return out;
}

}  // namespace CaptureDevices
