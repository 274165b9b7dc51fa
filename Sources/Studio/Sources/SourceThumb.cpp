#include "Studio/Sources/SourceThumb.h"

#include <QPainter>
#include <QPainterPath>

#include "Engine/Engine.h"
#include "Platform/Dispatch/Clock.h"

SourceThumb::Maker& SourceThumb::maker() {
  static Maker m;
  return m;
}

QWidget* SourceThumb::make(const std::string& sourceId, double radius, QWidget* parent) {
  if (auto& m = maker()) return m(sourceId, radius, parent);
  return new SourceThumb(sourceId, radius, parent);
}

SourceThumb::SourceThumb(std::string sourceId, double radius, QWidget* parent)
    : FlatView(Theme::well(), radius, parent), id_(std::move(sourceId)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  refresh();
}

void SourceThumb::refresh() {
  double now = Clock::shared().now();
  if (now - takenAt_ < 1.0) return;
  takenAt_ = now;
  Engine* e = Engine::shared();
  PicturePtr pic = e ? e->picture(id_) : nullptr;
  TexturePtr tex = pic ? pic->texture() : nullptr;
  if (!tex || !e->comp) return;
  QImage full = e->comp->image(*tex);
  if (full.isNull()) return;
  // Two thumbnail widths of pixels are enough on any screen.
  image_ = full.scaled(152, 86, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  update();
}

void SourceThumb::paint(QPainter& p) {
  FlatView::paint(p);
  if (image_.isNull()) return;
  QRectF b = bounds();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipPath(roundedPath(b, radius()));
  QSizeF s = QSizeF(image_.size()).scaled(b.size(), Qt::KeepAspectRatioByExpanding);
  p.drawImage(QRectF(b.center().x() - s.width() / 2, b.center().y() - s.height() / 2, s.width(), s.height()), image_);
}
