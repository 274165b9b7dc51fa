#include "Graphics/Canvas/GImages.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <set>

#include "Engine/Sources/ImageSource.h"
#include "Helpers/Num.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
struct Entry {
  QImage image;
  std::list<std::string>::iterator use;
};
struct Failure {
  double at;
  qint64 stamp;     // the file's modification time then (-1: missing)
  double checked;  // when the file was last looked at: at most once a second, not every frame
};

std::mutex imageLock;
std::map<std::string, Entry> images;
std::list<std::string> uses;  // most recent first
std::set<std::string> pending;
std::map<std::string, Failure> failures;
size_t held = 0;
size_t limit = 256u << 20;

SerialQueue& queue() {
  static SerialQueue* q = new SerialQueue("gfx.images");
  return *q;
}

std::string expand(const std::string& path) {
  if (path == "~" || path.rfind("~/", 0) == 0) return QDir::homePath().toStdString() + path.substr(1);
  return path;
}

qint64 stampOf(const std::string& path) {
  QFileInfo info(QString::fromStdString(expand(path)));
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

size_t sizeOf(const QImage& i) { return size_t(i.sizeInBytes()); }

// Under the lock.
void evict() {
  while (held > limit && !uses.empty()) {
    auto it = images.find(uses.back());
    held -= sizeOf(it->second.image);
    images.erase(it);
    uses.pop_back();
  }
}

void store(const std::string& key, const QImage& image) {
  if (auto it = images.find(key); it != images.end()) {
    held -= sizeOf(it->second.image);
    uses.erase(it->second.use);
    images.erase(it);
  }
  uses.push_front(key);
  images[key] = Entry{image, uses.begin()};
  held += sizeOf(image);
  evict();
}

// A side as the key and the reader take it: its whole part, within what a picture can be.
int64_t sideOf(double maxSide) { return Num::toInt(std::trunc(Num::clamp(maxSide, 0, 1e9, 0))).value_or(0); }
}  // namespace

namespace GImages {
std::optional<QImage> get(const std::string& path, double maxSide, std::function<void()> onReady) {
  if (path.empty()) return std::nullopt;
  std::string key = path + "|" + std::to_string(sideOf(maxSide));
  {
    std::lock_guard g(imageLock);
    if (auto it = images.find(key); it != images.end()) {
      uses.splice(uses.begin(), uses, it->second.use);
      return it->second.image;
    }
    if (pending.count(key)) return std::nullopt;
    if (auto f = failures.find(key); f != failures.end()) {
      double now = Clock::shared().now();
      bool due = now - f->second.at >= kRetrySeconds;
      if (!due && now - f->second.checked < 1) return std::nullopt;
      f->second.checked = now;
      if (!due && stampOf(path) == f->second.stamp) return std::nullopt;
      failures.erase(f);
    }
    pending.insert(key);
  }
  queue().async([key, path, maxSide, onReady = std::move(onReady)]() mutable {
    auto image = load(path, maxSide);
    qint64 stamp = image ? 0 : stampOf(path);
    Dispatch::main([key, image = std::move(image), stamp, onReady = std::move(onReady)] {
      {
        std::lock_guard g(imageLock);
        pending.erase(key);
        if (image) store(key, *image);
        else failures[key] = Failure{Clock::shared().now(), stamp, -1e18};
      }
      if (onReady) onReady();
    });
  });
  return std::nullopt;
}

std::optional<QImage> load(const std::string& path, double maxSide) {
  QImageReader reader(QString::fromStdString(expand(path)));
  reader.setAllocationLimit(ImageSource::kAllocationLimitMB);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  int64_t side = sideOf(maxSide);
  if (size.isValid() && side > 0) {
    // The stored size is before orientation; the longest side is the same either way.
    int longest = std::max(size.width(), size.height());
    if (longest > side) {
      double k = double(side) / longest;
      reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * k))), std::max(1, int(std::lround(size.height() * k)))));
    }
  }
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void setByteLimit(size_t bytes) {
  std::lock_guard g(imageLock);
  limit = bytes;
  evict();
}

size_t bytes() {
  std::lock_guard g(imageLock);
  return held;
}

size_t count() {
  std::lock_guard g(imageLock);
  return images.size();
}

bool drain(double seconds) { return queue().drain(seconds); }

void clear() {
  std::lock_guard g(imageLock);
  images.clear();
  uses.clear();
  failures.clear();
  held = 0;
}
}  // namespace GImages
