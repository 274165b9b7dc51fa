#include "Engine/PictureFileCache.h"

#include "Engine/Compositor.h"

#include <QImageReader>

#include "Helpers/Files.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Dispatch.h"

PictureFileCache::PictureFileCache(size_t capacity, double retrySeconds)
    : capacity_(capacity), retrySeconds_(retrySeconds), self_(std::make_shared<std::atomic<PictureFileCache*>>(this)) {}

PictureFileCache::~PictureFileCache() { self_->store(nullptr); }

std::optional<QImage> PictureFileCache::image(const std::string& path) {
  auto it = images_.find(path);
  if (it != images_.end()) {
    order_.remove(path);
    order_.push_front(path);
    return it->second;
  }
  if (loading_.count(path)) return std::nullopt;
  auto failed = failedAt_.find(path);
  if (failed != failedAt_.end() && Clock::shared().now() - failed->second < retrySeconds_) return std::nullopt;
  loading_.insert(path);
  std::weak_ptr<std::atomic<PictureFileCache*>> weak = self_;
  loads_.async([path, weak] {
    if (auto owner = weak.lock(); !owner || !owner->load()) return;
    std::string full = path;
    if (full.rfind("~/", 0) == 0) full = Files::join(Files::home(), full.substr(2));
    QImageReader reader(QString::fromStdString(full));
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (!image.isNull()) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Dispatch::main([path, weak, image = std::move(image)]() mutable {
      auto owner = weak.lock();
      if (auto* cache = owner ? owner->load() : nullptr) cache->loaded(path, std::move(image));
    });
  });
  return std::nullopt;
}

void PictureFileCache::loaded(const std::string& path, QImage image) {
  loading_.erase(path);
  if (image.isNull()) {
    failedAt_[path] = Clock::shared().now();
    return;
  }
  failedAt_.erase(path);
  while (images_.size() >= capacity_ && !order_.empty()) {
    images_.erase(order_.back());
    order_.pop_back();
  }
  images_[path] = std::move(image);
  order_.push_front(path);
  Compositor::changed();
}
