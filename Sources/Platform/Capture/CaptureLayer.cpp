#include "Platform/Capture/CaptureLayer.h"

#include <dlfcn.h>

#include <cstdlib>

#include "Platform/Capture/V4l2Capture.h"
#include "Platform/Log/Log.h"

namespace {
CaptureLayer loaded(const char* path) {
  CaptureLayer l;
  void* lib = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    l.error = ::dlerror();
    return l;
  }
  l.list = reinterpret_cast<vl_capture_list_fn>(::dlsym(lib, "vl_capture_list"));
  l.formats = reinterpret_cast<vl_capture_formats_fn>(::dlsym(lib, "vl_capture_formats"));
  l.open = reinterpret_cast<vl_capture_open_fn>(::dlsym(lib, "vl_capture_open"));
  l.start = reinterpret_cast<vl_capture_start_fn>(::dlsym(lib, "vl_capture_start"));
  l.read = reinterpret_cast<vl_capture_read_fn>(::dlsym(lib, "vl_capture_read"));
  l.close = reinterpret_cast<vl_capture_close_fn>(::dlsym(lib, "vl_capture_close"));
  if (!l.usable()) l.error = std::string(path) + " lacks a vl_capture_ function";
  return l;  // the library stays loaded for the process
}

CaptureLayer v4l2() {
  CaptureLayer l;
  l.list = V4l2Capture::list;
  l.formats = V4l2Capture::formats;
  l.open = V4l2Capture::open;
  l.start = V4l2Capture::start;
  l.read = V4l2Capture::read;
  l.close = V4l2Capture::close;
  return l;
}
}  // namespace

const CaptureLayer& CaptureLayer::shared() {
  static const CaptureLayer layer = [] {
    const char* path = std::getenv("VL_CAPTURE_LIB");
    if (!path || !*path) return v4l2();
    CaptureLayer l = loaded(path);
    if (!l.usable()) Log::line("capture: " + l.error);
    return l;
  }();
  return layer;
}
