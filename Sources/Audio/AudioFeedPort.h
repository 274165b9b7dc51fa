#pragma once
// Lets picture sources (video files) write into the mixer's registered feeds without the
// engine depending on the mixer: `install` hands the media layer a maker of these ports.
#include <memory>

#include "Audio/AudioFeed.h"
#include "Platform/Media/SoundFeed.h"

class AudioFeedPort : public SoundFeed {
 public:
  explicit AudioFeedPort(std::shared_ptr<AudioFeed> feed) : feed_(std::move(feed)) {}
  void write(const float* frames, int count, double item, double host) override;
  double readAhead() const override;
  void requestFlush() override { feed_->flushRequest.store(true); }
  int64_t syncDelay() const override { return feed_->syncDelay.load(); }
  void setSyncDelay(int64_t frames) override { feed_->syncDelay.store(frames); }
  double heardItem() const override { return feed_->heardItem.load(); }
  double heardHost() const override { return feed_->heardHost.load(); }
  void writeLive(const float* const* planes, int planeCount, int count, double rate) override {
    feed_->pushPlanar(planes, planeCount, count, rate);
  }
  const std::shared_ptr<AudioFeed>& feed() const { return feed_; }

  // Start-up: picture sources reach the registered feeds (AudioFeed::named) through ports.
  static void install();

 private:
  std::shared_ptr<AudioFeed> feed_;
};
