#pragma once
// What a switched-off camera shows instead of its picture: a dark card with the person's
// picture or initial. The engine keeps one per source in the compositor's camera-off map.
#include <optional>
#include <string>

struct CamOffCard {
  std::string name;                  // whose camera; its first letter shows without a picture
  std::string color;                 // colour of the initial's disc ("#rgb" / "#rrggbb")
  std::optional<std::string> image;  // file path of the person's picture
  std::string style;                 // "fill", "photo", "photoPlain" or "initial" (others paint as "initial")

  bool operator==(const CamOffCard&) const = default;
  // Cache key of the card texture at a size; `style` and `image` as they are painted.
  static std::string key(const CamOffCard& card, int w, int h);
};
