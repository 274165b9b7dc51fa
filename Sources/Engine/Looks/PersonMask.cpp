#include "Engine/Looks/PersonMask.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "Engine/Compositor.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/PackBuffer.h"
#include "Platform/Log/Log.h"
#include "Platform/Vision/Segmenter.h"

namespace {
constexpr double kEvery = 1.0 / 15;  // at most one segmentation a source per this many seconds
constexpr double kForget = 5.0;      // a source not asked for this long loses its mask
constexpr int kAcross = 480;         // the guide's width
}  // namespace

PersonMask& PersonMask::shared() {
  static PersonMask* instance = new PersonMask();  // kept until the process ends
  return *instance;
}

void PersonMask::capture(const std::string& id, const std::string& name, Compositor& comp, const GpuTexture& frame,
                         const json& key) {
  std::shared_ptr<Segmenter> seg = Segmenter::shared();
  if (!seg) {
    if (unkeyedNoted_.insert(id).second) Log::line("person key: no segmentation engine; " + name + " is shown unkeyed");
    return;
  }
  double now = Clock::shared().now();
  auto last = last_.find(id);
  bool due = last == last_.end() || now - last->second > kEvery;
  if (busy_.count(id) || !due || frame.width() < 1 || frame.height() < 1) return;
  int h = MaskPass::reducedHeight(frame.width(), frame.height(), kAcross);
  auto& pack = packs_[id];
  if (!pack || pack->size() != size_t(kAcross) * size_t(h) * 4) pack = PackBuffer::make(size_t(kAcross) * size_t(h) * 4);
  auto small = comp.pool().get(kAcross, h);
  auto cb = comp.commandBuffer();
  if (!pack || !small || !cb || !comp.blit(*cb, *small, frame) || !pack->read(*small)) return;
  busy_.insert(id);
  last_[id] = now;
  MaskOptions opts = MaskOptions::from(key);
  QSize source(frame.width(), frame.height());
  // `small` stays held until the GPU has copied it.
  cb->addCompletedHandler([this, id, pack, small, h, opts, seg, source] {
    const uint8_t* bytes = pack->map();
    QImage picture;
    if (bytes)  // texture channel order: r, g, b, a
      picture = QImage(bytes, kAcross, h, kAcross * 4, QImage::Format_RGBA8888_Premultiplied)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pack->unmap();
    if (picture.isNull()) {
      busy_.erase(id);
      return;
    }
    segment(id, std::move(picture), opts, seg, source);
  });
  cb->commit();
}

void PersonMask::segment(const std::string& id, QImage picture, MaskOptions opts, std::shared_ptr<Segmenter> seg, QSize source) {
  queue_.async([this, id, picture = std::move(picture), opts, seg = std::move(seg), source] {
    auto& work = work_[id];
    if (!work) work = std::make_shared<MaskWork>();
    auto result = MaskPass::run(*work, picture, opts, *seg, source);
    Dispatch::main([this, id, result = std::move(result), opts]() mutable { finish(id, std::move(result), opts); });
  });
}

TexturePtr PersonMask::mask(const std::string& id, const json& key) {
  lastWanted_[id] = Clock::shared().now();
  opts_[id] = MaskOptions::from(key);
  auto it = masks_.find(id);
  return it == masks_.end() ? nullptr : it->second;
}

TexturePtr PersonMask::room(const std::string& id) const {
  auto o = opts_.find(id);
  if (o == opts_.end() || !(o->second.blur > 0)) return nullptr;
  auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : it->second;
}

void PersonMask::finish(const std::string& id, std::optional<MaskResult> result, MaskOptions opts) {
  busy_.erase(id);
  if (result) Compositor::changed();
  if (result) {
    auto tex = GpuTexture::make(result->width, result->height, GpuTexture::Format::R8);
    if (tex) {
      tex->upload(result->mask.data(), result->width);
      masks_[id] = tex;
    }
    TexturePtr room;
    if (tex && !result->room.isNull()) {
      room = GpuTexture::make(result->room.width(), result->room.height());
      if (room) room->upload(result->room.constBits(), int(result->room.bytesPerLine()));
    }
    if (room) rooms_[id] = room;
    else if (opts.blur == 0) rooms_.erase(id);  // a failed room at a blur above 0 keeps the old one
  }
  sweep(Clock::shared().now());
}

void PersonMask::sweep(double now) {
  for (auto it = lastWanted_.begin(); it != lastWanted_.end();) {
    if (now - it->second <= kForget) {
      ++it;
      continue;
    }
    std::string id = it->first;
    masks_.erase(id), rooms_.erase(id), last_.erase(id), opts_.erase(id), packs_.erase(id);
    it = lastWanted_.erase(it);
    queue_.async([this, id] { work_.erase(id); });
  }
}

std::optional<KeyAuto::Pick> PersonMask::keyAuto(Compositor& comp, GpuTexture& picture) {
  if (picture.width() < 1 || picture.height() < 1) return std::nullopt;
  auto cb = comp.commandBuffer();
  if (cb) cb->commit();
  QImage image = comp.image(picture);
  return KeyAuto::pick(image);
}

bool PersonMask::settle(double seconds) {
  bool drained = queue_.drain(seconds);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return drained;
}
