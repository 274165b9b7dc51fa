#pragma once
// The Up Next presentation: what is live shown big with the preview in a window beside it.
// The engine owns it as a service of the compositor; it keeps the presentation's settings,
// the stage background it follows, and where the program picture sits in the output frame
// (`liveMap`), which the engine sets back to the whole frame each time it draws program.
#include <array>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class UpNext {
 public:
  struct Settings {
    bool on = false;
    std::string label = "Up Next";
    std::string corner = "br";  // "br", "tr", "bl" or "tl"
    double size = 0.3;          // the preview window's width as a share of the stage
  };
  struct LiveMap {
    double x = 0, y = 0, s = 1;  // origin and scale of program in shares of the frame
  };

  static UpNext& shared();

  Settings settings;
  LiveMap liveMap;
  // Called on the main thread whenever the settings or the live state change.
  std::vector<std::function<void()>> onChange;

  // Takes a stage-background dictionary (gradient "from"/"to", or "type" "color" with "color").
  void follow(const nlohmann::json& stageBg);
  nlohmann::json stageBg() const;
  void changed();

  // The program and preview windows, each [x, y, w, h] as shares of a 1920 x 1080 stage.
  static std::array<std::array<double, 4>, 2> unitRects(const Settings& settings);

 private:
  mutable std::mutex m_;
  nlohmann::json stageBg_;
};
