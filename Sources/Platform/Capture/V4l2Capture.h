#pragma once
// The V4L2 capture backend: devices from udev's video4linux nodes, formats and frames through
// libv4l2, which adds decoded entries for compressed formats. Same interface as CaptureApi.h.
#include "Platform/Capture/CaptureApi.h"

namespace V4l2Capture {
int list(vl_capture_device* out, int max);
int formats(const char* uniqueId, vl_capture_format* out, int max);
vl_capture_stream* open(const char* uniqueId, int* err);
int start(vl_capture_stream* s, uint32_t fourcc, int width, int height, double fps);
int read(vl_capture_stream* s, uint8_t* buf, size_t cap, vl_capture_frame* info, int timeout_ms);
void close(vl_capture_stream* s);
}  // namespace V4l2Capture
