#pragma once
// Finding a stored camera record's device again after restarts, re-plugging and renaming,
// and the camera that stands in while a source's own one is missing. Linux has no muxed phone
// devices and no system default camera: phone records never match, and the main camera falls
// to the built-in one. The lists are passed in so the rules run on any device set.
#include <optional>
#include <string>
#include <vector>

#include "Model/Source.h"
#include "Platform/Capture/CaptureDevices.h"

namespace CameraMatch {
// Our own virtual camera and microphone, which are never offered back as inputs.
bool ownVirtual(const std::string& name);
// The devices less our own virtual ones.
std::vector<CaptureDevice> cameras(const std::vector<CaptureDevice>& devices);
// The record's device: by unique id, name, USB vendor and product id, name prefix, then (for
// the main camera) the built-in or first camera. `devices` is filtered with `cameras` here.
std::optional<CaptureDevice> match(const Source& record, const std::vector<CaptureDevice>& devices);
// The camera used while a record's own is missing: the built-in one, else the first.
std::optional<CaptureDevice> stand(const std::vector<CaptureDevice>& devices);
std::optional<CaptureDevice> byId(const std::string& uniqueId, const std::vector<CaptureDevice>& devices);
// "1920×1080 @ 30.00 fps"; without a positive frame duration, only the size.
std::string desc(int width, int height, double frameSeconds);
bool isPhone(const Source& record);
}  // namespace CameraMatch
