#pragma once
// Opens the camera picture sheet of a source id; filled by the sheet when it is installed, so
// the rows, the card's "--picture" switch and the menus need not know it.
#include <functional>
#include <string>

namespace PictureSheetHook {
inline std::function<void(const std::string& sourceId)>& show() {
  static std::function<void(const std::string&)> fn;
  return fn;
}
}  // namespace PictureSheetHook
