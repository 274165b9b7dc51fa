#include "Platform/Media/SoundFeed.h"

#include <mutex>

namespace {
std::mutex m;
SoundFeed::Maker& maker() {
  static SoundFeed::Maker fn;
  return fn;
}
}  // namespace

void SoundFeed::install(Maker fn) {
  std::lock_guard<std::mutex> g(m);
  maker() = std::move(fn);
}

std::shared_ptr<SoundFeed> SoundFeed::named(const std::string& id) {
  Maker fn;
  {
    std::lock_guard<std::mutex> g(m);
    fn = maker();
  }
  return fn ? fn(id) : nullptr;
}
