#pragma once
// The plain C interface of a capture backend. The V4L2 backend implements it inside the
// program; a replacement library named by VL_CAPTURE_LIB (test runs) exports the same
// functions under these names. Errors are errno values: EBUSY (another application holds the
// device), EACCES (no permission), ENODEV (unplugged), EAGAIN (no frame within the time-out).
#include <cstddef>
#include <cstdint>

extern "C" {
struct vl_capture_device {
  char name[128];
  char model[128];      // "VendorID_<dec> ProductID_<dec>" for USB devices
  char unique_id[256];  // stable across re-plugging
  int removable;        // 0: a fixed (built-in) port
};

struct vl_capture_format {
  uint32_t fourcc;
  int width, height;
  double max_fps;  // the highest rate this size offers
  int compressed;  // JPEG and other coded pixels
};

struct vl_capture_frame {
  int64_t mono_ns;  // the buffer's capture time on the monotonic clock
  int width, height, stride;
  uint32_t fourcc;
};

struct vl_capture_stream;

typedef int (*vl_capture_list_fn)(vl_capture_device* out, int max);
typedef int (*vl_capture_formats_fn)(const char* unique_id, vl_capture_format* out, int max);
typedef vl_capture_stream* (*vl_capture_open_fn)(const char* unique_id, int* err);
typedef int (*vl_capture_start_fn)(vl_capture_stream* s, uint32_t fourcc, int width, int height, double fps);
typedef int (*vl_capture_read_fn)(vl_capture_stream* s, uint8_t* buf, size_t cap, vl_capture_frame* info,
                                  int timeout_ms);
typedef void (*vl_capture_close_fn)(vl_capture_stream* s);
}
