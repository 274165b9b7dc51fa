#pragma once
// Drawn devices around a layer's picture: a rounded phone ("iphone"), a call device with deeper
// bezels at its short ends ("call") and a generic phone (every other kind word). Lengths derive
// from s, the shorter side of the screen.
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <string>

namespace DeviceFrame {
struct Body {
  double x = 0, y = 0, w = 0, h = 0, r = 0;
};

// Corner radius of the device body for a screen whose shorter side is `shortSide`.
double bodyRadius(const std::string& kind, double shortSide);
// Corner radius of the screen cut-out (the picture drawn into it uses it too).
double screenRadius(const std::string& kind, double shortSide);
// The outer body rectangle and its radius around a screen rectangle.
Body body(const std::string& kind, double x, double y, double w, double h);
// The canvas the painter draws into for a w x h screen, and where the screen lies in it.
QRectF canvas(const std::string& kind, double w, double h);
QRectF screenIn(const std::string& kind, double w, double h);
// Paints the device around a w x h screen into `p` (origin top left, canvas as above). The screen
// and everything beyond the body and its shadow stay transparent.
void paint(QPainter& p, const std::string& kind, double w, double h);
// The whole canvas painted into a new premultiplied picture (size rounded up to whole pixels).
QImage picture(const std::string& kind, double w, double h);
}  // namespace DeviceFrame
