#pragma once
// What is drawn on the live picture: strokes (points in shares of the frame, width in pixels of
// a 1080-pixel-high frame) and laser points. Never stored: they live for the run.
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct InkStroke {
  std::string t;  // tool id
  std::string c;  // CSS colour
  double w = 6;
  std::vector<double> p;      // x0, y0, x1, y1…
  std::optional<double> end;  // ms, once finished
};
using InkStrokePtr = std::shared_ptr<InkStroke>;

struct LaserPoint {
  double x = 0, y = 0, t = 0;  // t in ms
  std::string c;
  double w = 9;
};
