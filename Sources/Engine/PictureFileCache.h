#pragma once
// Pictures read from files for cards, decoded off the main thread. `image` answers at once:
// the picture when it is loaded, else nothing (and the load starts). Bounded to the most
// recently used pictures; a file that cannot be read is tried again only after a back-off,
// never on every frame. Loads run on the cache's own queue; a cache let go skips the loads not
// begun and waits for the one under way.
#include <QImage>
#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/Dispatch/Dispatch.h"

class PictureFileCache {
 public:
  explicit PictureFileCache(size_t capacity = 8, double retrySeconds = 5.0);
  ~PictureFileCache();
  std::optional<QImage> image(const std::string& path);
  bool loading(const std::string& path) const { return loading_.count(path) > 0; }
  size_t size() const { return images_.size(); }

 private:
  void loaded(const std::string& path, QImage image);
  size_t capacity_;
  double retrySeconds_;
  std::list<std::string> order_;
  std::map<std::string, QImage> images_;
  std::set<std::string> loading_;
  std::map<std::string, double> failedAt_;
  std::shared_ptr<std::atomic<PictureFileCache*>> self_;  // read by the loads; null once the cache goes
  SerialQueue loads_{"picture files"};                      // last member: ends first
};
