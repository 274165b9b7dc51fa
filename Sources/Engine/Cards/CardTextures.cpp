#include "Engine/Cards/CardTextures.h"

#include <QPainter>
#include <cmath>

#include "Engine/Cards/CamOffPainter.h"
#include "Engine/Cards/WaitCardPainter.h"
#include "Engine/Compositor.h"
#include "Engine/Looks/DeviceFrame.h"

namespace CardTextures {
namespace {
void put(QImage& bitmap, const QImage& picture) {
  QPainter p(&bitmap);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, picture);
}
}  // namespace

TexturePtr camOff(Compositor& comp, const CamOffCard& card, CardSize size) {
  if (!size.drawable()) return nullptr;
  std::optional<QImage> picture;
  if (card.image && card.style != "initial") picture = comp.image(*card.image);
  if (card.image && card.style != "initial" && !picture) {
    CamOffCard initial{card.name, card.color, std::nullopt, "initial"};
    return comp.cached(CamOffCard::key(initial, size.w, size.h), size.w, size.h,
                       [&](QImage& b) { put(b, CamOffPainter::paint(initial, size.w, size.h, nullptr)); });
  }
  return comp.cached(CamOffCard::key(card, size.w, size.h), size.w, size.h, [&](QImage& b) {
    put(b, CamOffPainter::paint(card, size.w, size.h, picture ? &*picture : nullptr));
  });
}

TexturePtr wait(Compositor& comp, const std::string& message, CardSize size) {
  if (!size.drawable()) return nullptr;
  std::string text = WaitCardPainter::firstSentence(message);
  return comp.cached(WaitCardPainter::key(text, size.w, size.h), size.w, size.h,
                     [&](QImage& b) { put(b, WaitCardPainter::paint(text, size.w, size.h)); });
}

TexturePtr device(Compositor& comp, const std::string& kind, double fw, double fh) {
  if (!(fw >= 1) || !(fh >= 1) || fw > 16384 || fh > 16384) return nullptr;
  QRectF canvas = DeviceFrame::canvas(kind, fw, fh);
  int w = int(std::ceil(canvas.width())), h = int(std::ceil(canvas.height()));
  std::string key = "dev|" + kind + "|" + std::to_string(int(fw)) + "x" + std::to_string(int(fh));
  return comp.cached(key, w, h, [&](QImage& b) {
    QPainter p(&b);
    DeviceFrame::paint(p, kind, fw, fh);
  });
}
}  // namespace CardTextures
