#include "Platform/Gpu/PictureReadback.h"

#include <algorithm>

#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/PackBuffer.h"

PictureReadback::PictureReadback(int count) : slots_(std::make_shared<std::vector<Slot>>(size_t(std::max(1, count)))) {}

PictureReadback::~PictureReadback() = default;

int PictureReadback::inFlight() const {
  return int(std::count_if(slots_->begin(), slots_->end(), [](const Slot& s) { return s.busy; }));
}

bool PictureReadback::full() const { return inFlight() == int(slots_->size()); }

bool PictureReadback::read(const TexturePtr& texture, CommandBuffer& cb, std::function<void(QImage)> done) {
  auto slot = std::find_if(slots_->begin(), slots_->end(), [](const Slot& s) { return !s.busy; });
  if (slot == slots_->end() || !texture) return false;
  size_t index = size_t(slot - slots_->begin());
  QSize size(texture->width(), texture->height());
  size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
  if (!slot->pack || slot->pack->size() != bytes) slot->pack = PackBuffer::make(bytes);
  if (!slot->pack || !slot->pack->read(*texture)) return false;
  slot->busy = true;
  // The texture stays with its read until the GPU is done with it (pooled ones are not reused).
  cb.addCompletedHandler([weak = std::weak_ptr(slots_), index, size, texture, done = std::move(done)] {
    auto held = weak.lock();
    if (!held) return;
    Slot& s = (*held)[index];
    s.busy = false;
    const uint8_t* pixels = s.pack ? s.pack->map() : nullptr;
    QImage picture;
    // The pack buffer reads a BGRA texture in RGBA order.
    if (pixels) picture = QImage(pixels, size.width(), size.height(), size.width() * 4, QImage::Format_RGBA8888_Premultiplied)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (s.pack) s.pack->unmap();
    if (!picture.isNull()) done(std::move(picture));
  });
  return true;
}
