#include "Platform/Capture/V4l2Capture.h"

#include <fcntl.h>
#include <libudev.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

struct vl_capture_stream {
  int fd = -1;
  v4l2_pix_format pix{};
};

namespace {
struct Node {
  std::string path;
  vl_capture_device device{};
};

void copy(char* dst, size_t size, const std::string& text) {
  std::snprintf(dst, size, "%s", text.c_str());
}

std::string text(const char* s) { return s ? s : ""; }

// USB ids as udev gives them (hex text) become the decimal pair stored show files match on.
std::string modelOf(udev_device* dev) {
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device");
  if (!usb) return text(udev_device_get_property_value(dev, "ID_V4L_PRODUCT"));
  long vendor = std::strtol(text(udev_device_get_sysattr_value(usb, "idVendor")).c_str(), nullptr, 16);
  long product = std::strtol(text(udev_device_get_sysattr_value(usb, "idProduct")).c_str(), nullptr, 16);
  return "VendorID_" + std::to_string(vendor) + " ProductID_" + std::to_string(product);
}

// by-id links name a device by maker, model and serial and survive re-plugging; the bus path
// is the fallback.
std::string uniqueIdOf(udev_device* dev, const std::string& node) {
  for (auto* e = udev_device_get_devlinks_list_entry(dev); e; e = udev_list_entry_get_next(e)) {
    std::string link = text(udev_list_entry_get_name(e));
    if (link.rfind("/dev/v4l/by-id/", 0) == 0) return link.substr(15);
  }
  std::string path = text(udev_device_get_property_value(dev, "ID_PATH"));
  return path.empty() ? node : path;
}

bool removable(udev_device* dev) {
  for (udev_device* p = dev; p; p = udev_device_get_parent(p)) {
    const char* r = udev_device_get_sysattr_value(p, "removable");
    if (r) return std::strcmp(r, "fixed") != 0;
  }
  return true;
}

int nodeNumber(const std::string& path) {
  auto at = path.rfind("video");
  return at == std::string::npos ? 1 << 30 : std::atoi(path.c_str() + at + 5);
}

std::vector<Node> nodes() {
  std::vector<Node> out;
  std::unique_ptr<udev, decltype(&udev_unref)> u(udev_new(), udev_unref);
  if (!u) return out;
  std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)> en(udev_enumerate_new(u.get()), udev_enumerate_unref);
  udev_enumerate_add_match_subsystem(en.get(), "video4linux");
  udev_enumerate_scan_devices(en.get());
  for (auto* e = udev_enumerate_get_list_entry(en.get()); e; e = udev_list_entry_get_next(e)) {
    std::unique_ptr<udev_device, decltype(&udev_device_unref)> dev(
        udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(e)), udev_device_unref);
    if (!dev) continue;
    std::string path = text(udev_device_get_devnode(dev.get()));
    if (path.find("/video") == std::string::npos) continue;
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    v4l2_capability cap{};
    bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
    ::close(fd);
    if (!ok) continue;
    __u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) continue;  // metadata, output and multi-planar nodes
    Node n;
    n.path = path;
    copy(n.device.name, sizeof n.device.name,
         std::string(reinterpret_cast<const char*>(cap.card), ::strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card)));
    copy(n.device.model, sizeof n.device.model, modelOf(dev.get()));
    copy(n.device.unique_id, sizeof n.device.unique_id, uniqueIdOf(dev.get(), path));
    n.device.removable = removable(dev.get()) ? 1 : 0;
    out.push_back(std::move(n));
  }
  std::sort(out.begin(), out.end(), [](const Node& a, const Node& b) { return nodeNumber(a.path) < nodeNumber(b.path); });
  return out;
}

std::string pathOf(const char* uniqueId) {
  for (const auto& n : nodes())
    if (std::strcmp(n.device.unique_id, uniqueId) == 0) return n.path;
  return {};
}

int xioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = v4l2_ioctl(fd, request, arg);
  while (r < 0 && errno == EINTR);
  return r;
}
}  // namespace

namespace V4l2Capture {

int list(vl_capture_device* out, int max) {
  auto all = nodes();
  for (int i = 0; i < static_cast<int>(all.size()) && i < max; ++i) out[i] = all[static_cast<size_t>(i)].device;
  return static_cast<int>(all.size());
}

int formats(const char* uniqueId, vl_capture_format* out, int max) {
  std::string path = pathOf(uniqueId);
  if (path.empty()) return -ENODEV;
  int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -errno;
  int n = 0;
  v4l2_fmtdesc desc{};
  desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  for (desc.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index) {
    v4l2_frmsizeenum size{};
    size.pixel_format = desc.pixelformat;
    for (size.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
      if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;  // stepwise sizes: left out
      vl_capture_format f{};
      f.fourcc = desc.pixelformat;
      f.width = static_cast<int>(size.discrete.width);
      f.height = static_cast<int>(size.discrete.height);
      f.compressed = (desc.flags & V4L2_FMT_FLAG_COMPRESSED) ? 1 : 0;
      v4l2_frmivalenum ival{};
      ival.pixel_format = desc.pixelformat;
      ival.width = size.discrete.width;
      ival.height = size.discrete.height;
      for (ival.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &ival) == 0; ++ival.index) {
        const v4l2_fract& t = ival.type == V4L2_FRMIVAL_TYPE_DISCRETE ? ival.discrete : ival.stepwise.min;
        if (t.numerator > 0) f.max_fps = std::max(f.max_fps, static_cast<double>(t.denominator) / t.numerator);
        if (ival.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
      }
      if (n < max) out[n] = f;
      ++n;
    }
  }
  v4l2_close(fd);
  return n;
}

vl_capture_stream* open(const char* uniqueId, int* err) {
  std::string path = pathOf(uniqueId);
  if (path.empty()) {
    *err = ENODEV;
    return nullptr;
  }
  int fd = v4l2_open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return nullptr;
  }
  auto* s = new vl_capture_stream;
  s->fd = fd;
  *err = 0;
  return s;
}

int start(vl_capture_stream* s, uint32_t fourcc, int width, int height, double fps) {
  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  fmt.fmt.pix.width = static_cast<__u32>(width);
  fmt.fmt.pix.height = static_cast<__u32>(height);
  fmt.fmt.pix.pixelformat = fourcc;
  fmt.fmt.pix.field = V4L2_FIELD_ANY;
  if (xioctl(s->fd, VIDIOC_S_FMT, &fmt) < 0) return errno;
  s->pix = fmt.fmt.pix;
  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (fps > 0) {
    parm.parm.capture.timeperframe = {1000, static_cast<__u32>(fps * 1000 + 0.5)};
    xioctl(s->fd, VIDIOC_S_PARM, &parm);  // a device without rate control keeps its own
  }
  return 0;
}

int read(vl_capture_stream* s, uint8_t* buf, size_t cap, vl_capture_frame* info, int timeoutMs) {
  pollfd p{s->fd, POLLIN, 0};
  int r = ::poll(&p, 1, timeoutMs);
  if (r == 0) return EAGAIN;
  if (r < 0) return errno == EINTR ? EAGAIN : errno;
  if (p.revents & (POLLERR | POLLHUP)) return ENODEV;
  // libv4l2 emulates read() on streaming devices with its own mapped buffers.
  ssize_t n = v4l2_read(s->fd, buf, cap);
  if (n < 0) return errno == EAGAIN || errno == EINTR ? EAGAIN : errno;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  info->mono_ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  info->width = static_cast<int>(s->pix.width);
  info->height = static_cast<int>(s->pix.height);
  info->stride = static_cast<int>(s->pix.bytesperline);
  info->fourcc = s->pix.pixelformat;
  return 0;
}

void close(vl_capture_stream* s) {
  if (!s) return;
  v4l2_close(s->fd);
  delete s;
}

}  // namespace V4l2Capture
