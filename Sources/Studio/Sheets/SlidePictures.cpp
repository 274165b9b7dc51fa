#include "Studio/Sheets/SlidePictures.h"

#include <QImageReader>

SlidePictures& SlidePictures::shared() {
  static SlidePictures* cache = new SlidePictures;
  return *cache;
}

QImage SlidePictures::get(const std::string& key, const std::string& path) {
  if (auto it = map_.find(key); it != map_.end()) {
    order_.splice(order_.begin(), order_, it->second.at);
    return it->second.image;
  }
  QImageReader reader(QString::fromStdString(path));
  reader.setAllocationLimit(64);  // megabytes: far above a 4K slide
  QImage image = reader.read();
  if (image.isNull()) return image;
  order_.push_front(key);
  map_[key] = Entry{image, order_.begin()};
  bytes_ += size_t(image.sizeInBytes());
  trim();
  return image;
}

void SlidePictures::trim() {
  // The newest stays even when it alone is over the budget.
  while (bytes_ > budget_ && order_.size() > 1) {
    auto it = map_.find(order_.back());
    bytes_ -= size_t(it->second.image.sizeInBytes());
    map_.erase(it);
    order_.pop_back();
  }
}

void SlidePictures::dropDeck(const std::string& deckId) {
  std::string prefix = deckId + "/";
  for (auto it = map_.begin(); it != map_.end();) {
    if (it->first.rfind(prefix, 0) == 0) {
      bytes_ -= size_t(it->second.image.sizeInBytes());
      order_.erase(it->second.at);
      it = map_.erase(it);
    } else {
      ++it;
    }
  }
}
