// A capture backend for test runs, loaded through VL_CAPTURE_LIB. Its devices come from
// VL_FAKE_CAMERAS, read again on every call so a test can plug and pull devices:
//   name|model|unique id|formats|colour|faults|fixed  (devices separated by ';')
// formats: "yuyv:1280x720@30,mjpg:1920x1080@30" (default one YUYV 1280×720 at 30 fps);
// colour: red, green, blue, white, black or #rrggbb; faults: busy, denied, stall, failopen;
// "fixed" marks a built-in device. Frames are YUYV in the device's colour. A value starting
// with '@' names a file holding that text instead, which a test may replace while streams
// read it (the environment is not safe to change while other threads read it).
#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Capture/CaptureApi.h"

namespace {
struct Fake {
  std::string name, model, id, formats = "yuyv:1280x720@30", colour = "white", faults;
  bool fixed = false;
  bool has(const std::string& fault) const { return ("," + faults + ",").find("," + fault + ",") != std::string::npos; }
};

std::vector<std::string> split(const std::string& s, char c) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, c);) out.push_back(part);
  return out;
}

std::vector<Fake> fakes() {
  std::vector<Fake> out;
  const char* env = std::getenv("VL_FAKE_CAMERAS");
  std::string text = env ? env : "";
  if (!text.empty() && text[0] == '@') {
    std::ifstream in(text.substr(1));
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  }
  for (const auto& entry : split(text, ';')) {
    auto f = split(entry, '|');
    if (f.size() < 3 || f[0].empty()) continue;
    Fake d;
    d.name = f[0], d.model = f[1], d.id = f[2];
    if (f.size() > 3 && !f[3].empty()) d.formats = f[3];
    if (f.size() > 4 && !f[4].empty()) d.colour = f[4];
    if (f.size() > 5) d.faults = f[5];
    d.fixed = f.size() > 6 && f[6] == "fixed";
    out.push_back(d);
  }
  return out;
}

const Fake* find(const std::vector<Fake>& all, const char* id) {
  for (const auto& d : all)
    if (d.id == id) return &d;
  return nullptr;
}

void rgbOf(const std::string& c, int& r, int& g, int& b) {
  r = g = b = 255;
  if (c == "red") r = 255, g = 0, b = 0;
  else if (c == "green") r = 0, g = 255, b = 0;
  else if (c == "blue") r = 0, g = 0, b = 255;
  else if (c == "black") r = g = b = 0;
  else if (c.size() == 7 && c[0] == '#') {
    long v = std::strtol(c.c_str() + 1, nullptr, 16);
    r = static_cast<int>((v >> 16) & 255), g = static_cast<int>((v >> 8) & 255), b = static_cast<int>(v & 255);
  }
}

void copy(char* dst, size_t size, const std::string& s) { std::snprintf(dst, size, "%s", s.c_str()); }
}  // namespace

struct vl_capture_stream {
  std::string id;
  int width = 0, height = 0;
  uint32_t fourcc = 0;
  double fps = 30;
  std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
};

extern "C" {
int vl_capture_list(vl_capture_device* out, int max) {
  auto all = fakes();
  for (int i = 0; i < static_cast<int>(all.size()) && i < max; ++i) {
    const auto& d = all[static_cast<size_t>(i)];
    copy(out[i].name, sizeof out[i].name, d.name);
    copy(out[i].model, sizeof out[i].model, d.model);
    copy(out[i].unique_id, sizeof out[i].unique_id, d.id);
    out[i].removable = d.fixed ? 0 : 1;
  }
  return static_cast<int>(all.size());
}

int vl_capture_formats(const char* id, vl_capture_format* out, int max) {
  auto all = fakes();
  const Fake* d = find(all, id);
  if (!d) return -ENODEV;
  int n = 0;
  for (const auto& f : split(d->formats, ',')) {
    int w = 0, h = 0;
    double fps = 30;
    char kind[8] = {};
    if (std::sscanf(f.c_str(), "%7[a-z0-9]:%dx%d@%lf", kind, &w, &h, &fps) < 3) continue;
    vl_capture_format x{};
    bool mjpg = std::string(kind) == "mjpg";
    x.fourcc = mjpg ? V4L2_PIX_FMT_MJPEG : V4L2_PIX_FMT_YUYV;
    x.width = w, x.height = h, x.max_fps = fps, x.compressed = mjpg ? 1 : 0;
    if (n < max) out[n] = x;
    ++n;
  }
  return n;
}

vl_capture_stream* vl_capture_open(const char* id, int* err) {
  auto all = fakes();
  const Fake* d = find(all, id);
  *err = !d ? ENODEV : d->has("busy") ? EBUSY : d->has("denied") ? EACCES : d->has("failopen") ? EIO : 0;
  if (*err) return nullptr;
  auto* s = new vl_capture_stream;
  s->id = id;
  return s;
}

int vl_capture_start(vl_capture_stream* s, uint32_t fourcc, int w, int h, double fps) {
  if (fourcc != V4L2_PIX_FMT_YUYV || w <= 0 || h <= 0) return EINVAL;
  s->fourcc = fourcc, s->width = w, s->height = h, s->fps = fps > 0 ? fps : 30;
  return 0;
}

int vl_capture_read(vl_capture_stream* s, uint8_t* buf, size_t cap, vl_capture_frame* info, int timeoutMs) {
  auto all = fakes();
  const Fake* d = find(all, s->id.c_str());
  if (!d) return ENODEV;
  if (d->has("stall")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 20)));
    return EAGAIN;
  }
  std::this_thread::sleep_until(s->next);
  s->next = std::max(s->next, std::chrono::steady_clock::now()) +
            std::chrono::microseconds(static_cast<int64_t>(1e6 / s->fps));
  const int stride = (s->width + 1) / 2 * 4;
  if (cap < static_cast<size_t>(stride) * static_cast<size_t>(s->height)) return ENOSPC;
  int r, g, b;
  rgbOf(d->colour, r, g, b);
  // Limited-range BT.601 up to 576 lines, else BT.709, as the program reads it.
  bool sd = s->height <= 576;
  double kr = sd ? 0.299 : 0.2126, kb = sd ? 0.114 : 0.0722, kg = 1 - kr - kb;
  double y = kr * r + kg * g + kb * b;
  auto clamp = [](double v) { return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
  uint8_t Y = clamp(16 + y * 219 / 255), U = clamp(128 + (b - y) / (2 * (1 - kb)) * 224 / 255),
          V = clamp(128 + (r - y) / (2 * (1 - kr)) * 224 / 255);
  for (int row = 0; row < s->height; ++row) {
    uint8_t* p = buf + static_cast<size_t>(row) * static_cast<size_t>(stride);
    for (int x = 0; x < stride; x += 4) p[x] = Y, p[x + 1] = U, p[x + 2] = Y, p[x + 3] = V;
  }
  info->mono_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  info->width = s->width, info->height = s->height, info->stride = stride, info->fourcc = s->fourcc;
  return 0;
}

void vl_capture_close(vl_capture_stream* s) { delete s; }
}
