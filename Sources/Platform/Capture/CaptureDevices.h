#pragma once
// The video capture devices of this computer (V4L2 nodes that can capture pictures), for the
// camera list of the add-source menu and the --cameras tool.
#include <string>
#include <vector>

struct CaptureDevice {
  std::string name;      // the card's own name ("HD Webcam C920")
  std::string model;     // driver and bus ("uvcvideo usb-0000:00:14.0-1")
  std::string uniqueId;  // stable across reboots: the /dev/v4l/by-id name when there is one, else the bus
  std::string path;      // the device node (/dev/video0)
};

namespace CaptureDevices {
// Every capture node under `folder` (default /dev), in node order; metadata-only and output
// nodes are left out. Callable from any thread.
std::vector<CaptureDevice> list(const std::string& folder = "/dev");
}  // namespace CaptureDevices
