#pragma once
// The source dictionaries the add-source actions make, as pure functions of their inputs, so
// the naming and checking rules are tested without dialogs or devices.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Model/Studio.h"
#include "Platform/Capture/CaptureDevices.h"

using json = nlohmann::json;

namespace AddSourceSpecs {
// A website source for what the operator typed, or the error text to show.
struct Website {
  std::optional<json> spec;
  std::string error;
};
Website website(const std::string& typed);
// A video or picture file; `folder` empty for none.
json file(const std::string& path, const std::string& kind, const std::string& folder);
// Whether a file is a sound file (by its lower-cased extension).
bool audioFile(const std::string& path);
json testPattern(const Studio& studio, int hue);
json shot(const Studio& studio, const Source& camera);
// The cameras offered (the program's own loopback camera is left out), each with how many
// camera sources already use it.
struct Camera {
  CaptureDevice device;
  std::string niceName;
  int used = 0;
  json spec;  // what choosing it adds
};
std::vector<Camera> cameras(const std::vector<CaptureDevice>& devices, const Studio& studio);
// The overlay kinds with their labels, in catalogue order.
struct Overlay {
  std::string kind, label, icon, hint;
  bool dots = false;  // the label shows "…" (a dialog follows)
};
const std::vector<Overlay>& overlays();
json countdown();
}  // namespace AddSourceSpecs
