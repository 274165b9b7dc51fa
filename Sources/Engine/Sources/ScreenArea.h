#pragma once
// The sizes of a screen capture: the part of a display a memo's "frame" asks for (shares of
// the display, at least 0.05 a side, kept inside the display) and the output size (longer side
// at most 3840, each side even and at least 2).
#include <nlohmann/json.hpp>
#include <QRect>
#include <QSize>

namespace ScreenArea {
// The area in display pixels; the whole display without a "frame" dictionary.
QRect part(const nlohmann::json& frame, int displayWidth, int displayHeight);
QSize output(double width, double height);
}  // namespace ScreenArea
