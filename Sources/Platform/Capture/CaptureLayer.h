#pragma once
// The capture backend in use: the V4L2 one, or in test runs the library VL_CAPTURE_LIB names.
// Chosen once per process; callable from any thread.
#include <string>

#include "Platform/Capture/CaptureApi.h"

struct CaptureLayer {
  vl_capture_list_fn list = nullptr;
  vl_capture_formats_fn formats = nullptr;
  vl_capture_open_fn open = nullptr;
  vl_capture_start_fn start = nullptr;
  vl_capture_read_fn read = nullptr;
  vl_capture_close_fn close = nullptr;
  std::string error;  // why a named replacement could not be used ("" when fine)

  bool usable() const { return list && formats && open && start && read && close; }
  static const CaptureLayer& shared();
};
