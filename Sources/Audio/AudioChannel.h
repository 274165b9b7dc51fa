#pragma once
// A mixer channel as the main thread sees it: identity, kind, the user's gain, mute and effect
// settings (the "fx" record the show stores), displayed levels and its real-time core.
// Main thread only; the render thread sees the core.
#include <memory>
#include <optional>
#include <string>

#include "Audio/ChannelCore.h"
#include "Audio/ChannelFx.h"
#include "Audio/MusicBed.h"

class AudioChannel {
 public:
  enum class Kind { mic, media, guest, music };

  AudioChannel(std::string id, std::string name, Kind kind, double gain, bool mute, const json& fx,
               std::shared_ptr<AudioFeed> feed);

  // Publishes parameters computed from `fx` and the routing context into the core.
  void apply(const ChannelFx::Context& context);
  // The fader target follows gain, mute and sleep.
  void updateFader();
  bool fxOn() const { return ChannelFx::on(fx); }

  std::string id;
  std::string name;
  Kind kind;
  json saved = json::object();
  bool hidden = false;
  bool external = false;
  double gain;
  bool mute;
  bool asleep = false;
  json fx;
  bool cue = false;
  std::optional<bool> afvOn;
  float afvG = -1;
  bool pvwOn = false;
  bool pvwTap = false;
  std::string error;
  float level = -90, preLevel = -90, liveLevel = -90;
  std::shared_ptr<ChannelCore> core;
  std::shared_ptr<MusicBed> bed;  // music channels, once the music subsystem gives them one
};

const char* kindName(AudioChannel::Kind kind);
