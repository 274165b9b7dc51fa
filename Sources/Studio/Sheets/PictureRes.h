#pragma once
// The camera card of the picture sheet as plain data: the items of the resolution menu (which
// sizes the device can give), the chosen item, and the note under it. Pure, so every rule is
// checked without a device.
#include <QString>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Capture/CaptureApi.h"

using json = nlohmann::json;

namespace PictureRes {
struct Menu {
  std::vector<std::pair<QString, QString>> options;  // (id, title); id "-" is a separator
  std::set<QString> disabled;
  QString selected;  // "" selects the "Saved here" item
};
// `formats` is none while the camera is not connected.
Menu menu(const json& stored, const std::optional<std::vector<vl_capture_format>>& formats);
// Whether the custom size row shows for the stored value (or because the operator opened it).
bool customShown(const json& stored, bool customOpen);
// The custom size the row starts with: the stored one, else 1920 × 1080.
std::pair<int, int> customStart(const json& stored);

enum class Tone { muted, warn };
struct Note {
  QString text;
  Tone tone = Tone::muted;
};
// What the camera's live input says about who uses it.
struct Shared {
  bool busy = false;                // another app holds the device
  std::optional<std::string> other;  // the name of another camera source that decides its size
  std::string otherLabel;           // that source's choice ("1080p (1920×1080)")
  size_t asks = 0;                  // sources asking, when this one decides
};
// The note under the menu. `own` is the camera's own format when known.
std::optional<Note> note(const json& stored, const std::optional<std::vector<vl_capture_format>>& formats,
                         const std::optional<vl_capture_format>& own, const Shared& shared = {});
// Keeps only the digits of a typed side; none when nothing is left or it is absurdly long.
std::optional<int> digits(const QString& typed);
}  // namespace PictureRes
