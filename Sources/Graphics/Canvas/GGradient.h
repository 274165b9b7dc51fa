#pragma once
// A canvas gradient: linear between two points or radial between two circles, with colour
// stops in the order added. Built and used by one painting closure at a time.
#include <QGradient>
#include <optional>
#include <utility>
#include <vector>

#include "Graphics/Canvas/GColor.h"

class GGradient {
 public:
  struct Linear {
    double x0, y0, x1, y1;
  };
  struct Radial {
    double x0, y0, r0, x1, y1, r1;
  };

  explicit GGradient(Linear l) : linear_(l) {}
  explicit GGradient(Radial r) : radial_(r) {}

  // The offset is clamped to 0...1 (not a number: 1); the colour text is parsed now.
  void addColorStop(double offset, const std::string& colour);
  const std::vector<std::pair<double, GColor>>& stops() const { return stops_; }
  bool radial() const { return radial_.has_value(); }

  // The Qt gradient, padded past both ends; nothing without stops. Cached until a stop is added.
  const QGradient* gradient();

 private:
  std::optional<Linear> linear_;
  std::optional<Radial> radial_;
  std::vector<std::pair<double, GColor>> stops_;
  std::optional<QLinearGradient> qLinear_;
  std::optional<QRadialGradient> qRadial_;
};
