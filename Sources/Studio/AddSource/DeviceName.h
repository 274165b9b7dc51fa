#pragma once
// Display names of capture devices: the trailing USB ids go, and the card maker's devices that
// bear only the maker's generic name are named after their model where it can be known.
#include <optional>
#include <string>

#include "Platform/Capture/CaptureDevices.h"

namespace DeviceName {
// The maker's USB vendor id.
constexpr int makerVendor = 0x1edb;
// The USB vendor id of a device's model text ("VendorID_7899 ProductID_…"), or none.
std::optional<int> usbVendor(const std::string& model);
// The readable name of a device.
std::string nice(const CaptureDevice& device);
// A corrected name for a camera source of the maker's USB devices, or none when it stands.
std::optional<std::string> repaired(const std::string& name, const std::string& model);
// The one connected capture-card model, or none; asked at most once a minute.
std::optional<std::string> deckLinkModel();
// Forgets the cached model (tests).
void forget();
}  // namespace DeviceName
