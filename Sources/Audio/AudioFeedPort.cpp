#include "Audio/AudioFeedPort.h"

void AudioFeedPort::write(const float* frames, int count, double item, double host) {
  feed_->stamp(item, host);
  feed_->pushInterleaved(frames, count, 2, AudioFeed::kRate);
}

void AudioFeedPort::install() {
  SoundFeed::install([](const std::string& id) -> std::shared_ptr<SoundFeed> {
    return std::make_shared<AudioFeedPort>(AudioFeed::named(id));
  });
}
