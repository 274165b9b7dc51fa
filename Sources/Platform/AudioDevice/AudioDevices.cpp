#include <regex>

#include "Platform/AudioDevice/AudioDevice.h"

std::vector<AudioDevice> AudioDevices::outputs(AudioBackend& backend) {
  std::vector<AudioDevice> out;
  for (auto& d : backend.devices())
    if (d.output) out.push_back(d);
  return out;
}

std::string AudioDevices::hardware(const std::string& uid) {
  // Sound server node names of one card share everything up to the last dot-separated
  // profile part ("alsa_output.usb-Maker_Desk-00.analog-stereo"); compare the card.
  for (const char* prefix : {"alsa_output.", "alsa_input."}) {
    if (uid.rfind(prefix, 0) == 0) {
      std::string rest = uid.substr(std::string(prefix).size());
      auto dot = rest.rfind('.');
      return dot == std::string::npos ? rest : rest.substr(0, dot);
    }
  }
  return uid;
}

AudioDevices::Kind AudioDevices::classify(const AudioDevice& d, bool listed) {
  auto has = [](const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern, std::regex::icase));
  };
  std::string text = d.name + " " + d.activePort;
  bool headphones = has(text, "headphone|airpods|buds|headset|earphone|beats") || d.formFactor == "headphone" ||
                    d.formFactor == "headset";
  bool speakers = has(text, "speaker|built-in output|internal|display audio|studio display|monitor|hdmi|displayport|tv") ||
                  d.formFactor == "speaker" || d.formFactor == "internal" || d.formFactor == "computer" ||
                  d.formFactor == "hdmi" || d.formFactor == "tv";
  bool computers = has(d.name, "laptop|notebook|built-in|internal") || d.formFactor == "internal";
  Kind k;
  k.speakers = speakers && !headphones;
  k.own = (computers || (listed && d.builtIn && speakers)) && !headphones;
  return k;
}
