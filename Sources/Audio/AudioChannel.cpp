#include "Audio/AudioChannel.h"

AudioChannel::AudioChannel(std::string channelId, std::string channelName, Kind k, double g, bool m, const json& given,
                           std::shared_ptr<AudioFeed> feed)
    : id(std::move(channelId)), name(std::move(channelName)), kind(k), gain(ChannelFx::gain(g)), mute(m) {
  fx = ChannelFx::merged(given);
  bool follows = !Dictionary::str(fx, "afv").empty();
  core = std::make_shared<ChannelCore>(id, std::move(feed), follows ? 0.0f : 1.0f);
  updateFader();
}

void AudioChannel::apply(const ChannelFx::Context& context) {
  ChannelFx::Context c = context;
  c.voiceAllowed = kind == Kind::mic || kind == Kind::guest;
  c.hidden = hidden;
  c.pvwTap = pvwTap;
  core->publish(ChannelFx::params(fx, c));
}

void AudioChannel::updateFader() {
  core->faderT.store(mute || asleep ? 0.0f : float(std::max(gain, 0.0)), std::memory_order_relaxed);
}

const char* kindName(AudioChannel::Kind kind) {
  switch (kind) {
    case AudioChannel::Kind::mic: return "mic";
    case AudioChannel::Kind::media: return "media";
    case AudioChannel::Kind::guest: return "guest";
    case AudioChannel::Kind::music: return "music";
  }
  return "mic";
}
