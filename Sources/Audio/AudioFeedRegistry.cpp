// The process-wide registry of feeds by id, so a producer and the mixer find each other
// without knowing of each other. Held only for a lookup or an insertion.
#include <map>
#include <mutex>

#include "Audio/AudioFeed.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
struct Registry {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<AudioFeed>> feeds;
};

Registry& registry() {
  static Registry* r = new Registry;  // lives until the process ends, like the feeds
  return *r;
}
}  // namespace

std::vector<std::function<void(const std::shared_ptr<AudioFeed>&)>>& AudioFeed::onAppeared() {
  static auto* list = new std::vector<std::function<void(const std::shared_ptr<AudioFeed>&)>>;
  return *list;
}

std::shared_ptr<AudioFeed> AudioFeed::named(const std::string& id) {
  std::shared_ptr<AudioFeed> feed;
  bool created = false;
  {
    std::lock_guard<std::mutex> hold(registry().lock);
    auto& slot = registry().feeds[id];
    if (!slot) {
      slot = std::make_shared<AudioFeed>(id, 1.5);
      created = true;
    }
    feed = slot;
  }
  if (created) {
    Dispatch::main([feed] {
      for (auto& fn : onAppeared())
        if (fn) fn(feed);
    });
  }
  return feed;
}

std::shared_ptr<AudioFeed> AudioFeed::existing(const std::string& id) {
  std::lock_guard<std::mutex> hold(registry().lock);
  auto it = registry().feeds.find(id);
  return it == registry().feeds.end() ? nullptr : it->second;
}

void AudioFeed::unregister(const std::string& id) {
  std::shared_ptr<AudioFeed> gone;  // released outside the lock
  std::lock_guard<std::mutex> hold(registry().lock);
  auto it = registry().feeds.find(id);
  if (it == registry().feeds.end()) return;
  gone = std::move(it->second);
  registry().feeds.erase(it);
}
