#pragma once
// One source of the show (camera, video file, picture, page…). Only "id", "name" and "look"
// are written back; every other key, including those read into fields here, passes through
// `raw`, so code that changes such a field writes the same key of `raw` too.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using json = nlohmann::json;

struct Source {
  struct Frame {
    double x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Frame&) const = default;
  };

  std::string id;
  std::string type;
  std::string name = "Source";
  std::string path;
  std::string mode = "loop";
  std::string folder;
  double gain = 1;
  bool mute = false;
  double inPt = 0;
  double outPt = 0;
  json look = json::object();
  std::optional<Frame> frame;  // only with a positive width and height
  json raw = json::object();

  // Never fails. A video source that plays a sound file joins AudioFile::ids().
  static Source fromJSON(const json& d);
  json toJSON() const;
  // Stays the same while only settings that a running picture takes on the fly change, so
  // the engine rebuilds a source's live picture only when this differs.
  std::string pictureKey() const;
  bool operator==(const Source&) const = default;
};
