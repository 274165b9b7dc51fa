#pragma once
// The mixer's feed for one source's sound, as a picture source sees it. The audio side owns
// the real feeds; it installs the maker at start-up, so the engine can reach them without
// depending on the mixer. Without a maker, sources are silent.
//
// Threads: `write` belongs to the media sound thread; the rest to the main thread. The values
// behind them are atomics of the feed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Media/SoundSink.h"

class SoundFeed : public SoundSink {
 public:
  // Drop what is buffered (a jump in the file).
  virtual void requestFlush() = 0;
  // Extra buffering the reader holds, in 48 kHz frames (sound ahead of the picture).
  virtual int64_t syncDelay() const = 0;
  virtual void setSyncDelay(int64_t frames) = 0;
  // Media time of the last sound handed to the output, and the host time it will be heard.
  virtual double heardItem() const = 0;
  virtual double heardHost() const = 0;
  // A live producer's sound: `count` frames of one plane a channel (one or two used) at its
  // own `rate`, untimed (the reader follows the fill level). Dropped when the feed has no room.
  virtual void writeLive(const float* const* planes, int planeCount, int count, double rate) = 0;

  using Maker = std::function<std::shared_ptr<SoundFeed>(const std::string& id)>;
  static void install(Maker maker);
  // The feed registered under `id` (made on first use), or none when no maker is installed.
  static std::shared_ptr<SoundFeed> named(const std::string& id);
};
