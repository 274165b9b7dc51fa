#pragma once
// One layer of a scene: a source's picture placed in a frame of the output. The record keeps
// the whole dictionary it was read from in `raw`; writing starts from it, so keys the record
// does not model ("cv", "device", "grade"…) survive every round trip.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using json = nlohmann::json;

// Shares of the drawn picture cut from each side.
struct Crop {
  double l = 0, t = 0, r = 0, b = 0;
  bool operator==(const Crop&) const = default;
};

struct Layer {
  struct Shadow {
    double a = 0, blur = 24, x = 0, y = 8;
    bool operator==(const Shadow&) const = default;
  };
  struct Ptz {
    double z = 1, x = 0, y = 0;
    bool operator==(const Ptz&) const = default;
  };

  std::string id;
  std::string src;
  double x = 0, y = 0, w = 1, h = 1;
  std::string fit = "cover";
  double opacity = 1;
  bool hidden = false;
  double radius = 0;
  double zoom = 1;
  double panx = 0, pany = 0;
  double rot = 0;
  bool flipH = false;
  Crop crop;
  double borderW = 0;
  std::string borderColor = "#ffffff";
  double tilt = 0;
  double blur = 0;
  double reflect = 0;
  double reflectLen = 0;
  double ripple = 0;
  std::optional<Shadow> shadow;   // present only while its alpha is above 0
  json key = json::object();      // non-empty only while the stored key is on
  std::optional<Ptz> ptz;         // present only while zoomed in
  json raw = json::object();

  // Never fails: every missing or mistyped value takes its default.
  static Layer fromJSON(const json& d);
  // Complete and normalised (passes through studioLayerJSON).
  json toJSON() const;
  bool operator==(const Layer&) const = default;
};

// The complete form of any layer dictionary: fills every key the system relies on, adds and
// replaces only, and gives a fresh id when the layer has none.
json studioLayerJSON(const json& d);
