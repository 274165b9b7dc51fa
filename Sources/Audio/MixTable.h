#pragma once
// Everything the render thread may touch besides its own state, handed over whole: the
// channel cores with their stem taps, the talkback cores with their routes, the guest
// returns, the meeting feed and senders and the program tap. A table is immutable once
// published; the main thread replaces it and frees the old one only after the render thread
// has taken a newer generation, so the render thread never drops the last reference.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioFeed.h"
#include "Audio/AudioSink.h"
#include "Audio/ChannelCore.h"
#include "Audio/FeedReader.h"

// One talkback voice (a remote crew member): read by the render thread from its own feed.
class TalkCore {
 public:
  explicit TalkCore(std::shared_ptr<AudioFeed> f) : feed(std::move(f)), l(new float[4096]()), r(new float[4096]()) {}
  const std::shared_ptr<AudioFeed> feed;
  FeedReader reader;
  std::atomic<float> gT{0};  // main thread
  float gC = 0;              // render thread
  std::unique_ptr<float[]> l, r;
  bool got = false;
};

struct MixTable {
  struct Channel {
    std::shared_ptr<ChannelCore> core;
    std::shared_ptr<AudioSink> stem;
  };
  struct Talk {
    std::shared_ptr<TalkCore> core;
    std::string to;  // "host", "all" or a guest id; fixed for the table's life
  };
  struct GuestReturn {
    std::string id;
    std::shared_ptr<AudioSink> ring;
  };
  std::vector<Channel> channels;
  std::vector<Talk> talks;
  std::vector<GuestReturn> guests;
  std::shared_ptr<AudioFeed> meet;
  std::vector<std::shared_ptr<AudioSink>> meetSends;
  std::shared_ptr<ProgramSink> program;
};
