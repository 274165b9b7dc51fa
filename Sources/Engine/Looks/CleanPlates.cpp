#include "Engine/Looks/CleanPlates.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "Engine/Compositor.h"
#include "Engine/Looks/PlateDecoder.h"
#include "Platform/Gpu/GpuContext.h"

CleanPlates::CleanPlates() = default;

CleanPlates& CleanPlates::shared() {
  static CleanPlates* instance = new CleanPlates();  // kept until exit, like the compositor
  return *instance;
}

TexturePtr CleanPlates::plate(const json& key) {
  std::string id = Dictionary::str(key, "plate");
  if (id.empty()) return nullptr;
  if (key.contains("usePlate") && key["usePlate"].is_boolean() && !key["usePlate"].get<bool>()) return nullptr;
  auto have = plates_.find(id);
  TexturePtr current = have == plates_.end() ? nullptr : have->second;
  std::string data = Dictionary::str(key, "plateData");
  if (data.rfind("data:", 0) != 0 || data.size() > PlateDecoder::maxTextBytes) return current;
  size_t h = std::hash<std::string>{}(data);
  auto tried = tried_.find(id);
  if (tried != tried_.end() && tried->second == h) return current;
  tried_[id] = h;
  std::weak_ptr<bool> alive = alive_;
  queue_.async([this, alive, id, data = std::move(data), h] {
    auto picture = PlateDecoder::decode(data);
    Dispatch::main([this, alive, id, h, picture = std::move(picture)] {
      if (alive.expired()) return;
      auto tried = tried_.find(id);
      if (tried == tried_.end() || tried->second != h || !picture) return;  // a newer text won, or bad data
      auto tex = GpuTexture::make(picture->width(), picture->height());
      if (!tex) return;
      tex->upload(picture->constBits(), int(picture->bytesPerLine()));
      plates_[id] = tex;
      Compositor::changed();
    });
  });
  return current;
}

bool CleanPlates::settle(double seconds) {
  bool drained = queue_.drain(seconds);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return drained;
}
