#pragma once
// The video capture devices of this computer as the capture backend lists them, for the
// camera catalogue, the add-source menu and the --cameras tool.
#include <string>
#include <vector>

#include "Platform/Capture/CaptureApi.h"

struct CaptureDevice {
  std::string name;      // the card's own name ("HD Webcam C920")
  std::string model;     // "VendorID_1133 ProductID_2142" for USB devices
  std::string uniqueId;  // stable across re-plugging
  bool builtIn = false;  // on a non-removable port
};

namespace CaptureDevices {
// Every capture device in the backend's order. Callable from any thread.
std::vector<CaptureDevice> list();
// The formats a device offers (compressed ones included, flagged); empty when it is gone.
std::vector<vl_capture_format> formats(const std::string& uniqueId);
}  // namespace CaptureDevices
