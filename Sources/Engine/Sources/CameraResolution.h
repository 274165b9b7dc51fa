#pragma once
// The picture size a camera source asks for, with its stored form (raw "res": absent, null or
// "auto"; a named size's id; or {"w": …, "h": …}), and the device format that serves it.
#include <optional>
#include <string>
#include <vector>

#include "Model/Source.h"
#include "Platform/Capture/CaptureApi.h"

struct CameraResolution {
  std::string id;
  std::string label;
  int w = 0, h = 0;
  bool operator==(const CameraResolution&) const = default;

  static const std::vector<std::vector<CameraResolution>>& groups();
  static std::optional<CameraResolution> init(const json& stored);
  // Both sizes rounded down to even; none outside 32…8192.
  static std::optional<CameraResolution> custom(int w, int h);
  static bool isAuto(const json& stored);
  // Compares two stored forms.
  static std::string key(const json& stored);
  // The ask with the most pixels (earlier on ties); automatic asks count as 1080p when the
  // device would be raised and are skipped otherwise. -1 when every entry is skipped.
  static int largest(const std::vector<json>& asks, bool autoRaises);
  json toJSON() const;

  struct Pick {
    vl_capture_format format;
    int w, h;  // the output size: the format is scaled to it when they differ
  };
  // The device format for this size: of the formats that cover it, those with the fewest
  // pixels, preferring the wanted shape. JPEG and formats slower than 29 fps are never used.
  std::optional<Pick> pick(const std::vector<vl_capture_format>& formats) const;
  // Automatic: a device whose own format has 720 lines or fewer is raised to 1920×1080 when it
  // offers that uncompressed at 29 fps or more; otherwise none (it keeps its own format).
  static std::optional<vl_capture_format> autoChoice(const vl_capture_format& own, const std::vector<vl_capture_format>& formats);
};
