// The tables the settings store starts from: defaults filled into every file, and what a first
// run takes over from the earlier edition's settings.
#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"

const json& AppSettings::defaults() {
  static const json d = {
      {"mode", "rtmp"},
      {"bitrate", 6000},
      {"preview", true},
      {"theme", "dark"},
      {"onboarded", false},
      {"recording", {{"enabled", false}, {"auto", true}, {"dir", ""}, {"format", "mkv"}, {"segmentMin", 0}, {"audioOnly", false}}},
      {"fallback",
       {{"enabled", false},
        {"delaySec", 5},
        {"image", ""},
        {"text", "We will be right back"},
        {"preShow", false},
        {"preShowText", "Starting soon"},
        {"video", ""}}},
      {"automation", {{"goLiveOnSource", false}, {"endAfterSourceLostMin", 0}}},
      {"hotkeys", {{"toggleLive", ""}, {"toggleMute", ""}, {"toggleRecord", ""}}},
      {"remote", {{"enabled", false}, {"port", 8797}, {"token", ""}}},
      {"keys", json::object()},
      {"ui", json::object()},
  };
  return d;
}

const std::set<std::string>& AppSettings::notInherited() {
  static const std::set<std::string> s{"studio", "remote", "keys", "schedule", "automation", "hotkeys"};
  return s;
}

const std::set<std::string>& AppSettings::inheritedUIKeys() {
  static const std::set<std::string> s{
      "boards",      "camLook",  "captions",     "cards",   "director",     "dockPins",   "dockLabels", "holdNote",
      "ink",         "lastCountdown", "layoutBar", "layoutBarHide", "layoutFav", "layoutPinned", "layoutRotate", "limiter",
      "linkViews",   "lufsTarget", "lyrics",     "names",   "offPic",       "prompter",   "roundCorners", "run",
      "scripture",   "shareLayout", "shareSound", "slides", "soundPadVol",  "spkHintOff", "stageBg",    "swapSides",
      "videoLayout", "videoMode", "videos",      "web",     "call"};
  return s;
}

// Tools that were running in the earlier edition start switched off here, so the two programs
// never drive the same thing at once.
json AppSettings::inheritedUI(const json& ui) {
  json out = json::object();
  if (!ui.is_object()) return out;
  for (const auto& [key, v] : ui.items()) {
    if (!inheritedUIKeys().count(key)) continue;
    json value = v;
    if (value.is_object()) {
      if (key == "lyrics" || key == "scripture" || key == "cards" || key == "director" || key == "layoutRotate") value["on"] = false;
      else if (key == "captions") value["show"] = false;
      else if (key == "call")
        for (const char* k : {"on", "feature", "guestsOff"}) value.erase(k);
    }
    out[key] = value;
  }
  return out;
}

bool AppSettings::sharesKey(const json& a, const json& b) {
  auto texts = [](const json& d) {
    std::set<std::string> out;
    json keys = Dictionary::obj(d, "keys");
    for (const auto& [k, v] : keys.items())
      if (v.is_string()) out.insert(v.get<std::string>());
    return out;
  };
  auto ta = texts(a), tb = texts(b);
  for (const auto& t : ta)
    if (tb.count(t)) return true;
  return false;
}
