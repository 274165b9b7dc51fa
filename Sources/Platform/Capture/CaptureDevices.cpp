#include "Platform/Capture/CaptureDevices.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {
std::string text(const __u8* bytes, size_t size) {
  const char* s = reinterpret_cast<const char*>(bytes);
  return std::string(s, ::strnlen(s, size));
}

// by-id links name a device by maker, model and serial, and survive re-plugging.
std::map<std::string, std::string> byId(const std::string& folder) {
  std::map<std::string, std::string> ids;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder + "/v4l/by-id", ec)) {
    auto target = fs::canonical(entry.path(), ec);
    if (!ec) ids.emplace(target.string(), entry.path().filename().string());
  }
  return ids;
}

int nodeNumber(const std::string& name) {
  try {
    return std::stoi(name.substr(5));
  } catch (...) {
    return 1 << 30;
  }
}
}  // namespace

namespace CaptureDevices {

std::vector<CaptureDevice> list(const std::string& folder) {
  std::vector<std::string> nodes;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("video", 0) == 0 && name.size() > 5) nodes.push_back(name);
  }
  std::sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return nodeNumber(a) < nodeNumber(b); });
  auto ids = byId(folder);
  std::vector<CaptureDevice> out;
  for (const auto& node : nodes) {
    std::string path = folder + "/" + node;
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    v4l2_capability cap{};
    bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
    ::close(fd);
    if (!ok) continue;
    __u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE))) continue;
    CaptureDevice d;
    d.name = text(cap.card, sizeof cap.card);
    std::string bus = text(cap.bus_info, sizeof cap.bus_info);
    d.model = text(cap.driver, sizeof cap.driver) + (bus.empty() ? "" : " " + bus);
    auto canonical = fs::canonical(path, ec);
    auto id = ids.find(ec ? path : canonical.string());
    d.uniqueId = id != ids.end() ? id->second : (bus.empty() ? node : bus);
    d.path = path;
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace CaptureDevices
