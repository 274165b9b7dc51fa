#include "Audio/AudioFeedPort.h"

#include "Audio/AudioClock.h"

void AudioFeedPort::write(const float* frames, int count, double item, double host) {
  // A chunk the full ring drops must leave no stamp: it would give the next chunk's position
  // this one's time.
  if (!feed_->fits(count)) {
    feed_->overflows.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  feed_->stamp(item, host);
  feed_->pushInterleaved(frames, count, 2, AudioFeed::kRate);
}

double AudioFeedPort::readAhead() const { return AudioClock::latency.load(std::memory_order_relaxed); }

void AudioFeedPort::install() {
  SoundFeed::install([](const std::string& id) -> std::shared_ptr<SoundFeed> {
    return std::make_shared<AudioFeedPort>(AudioFeed::named(id));
  });
}
