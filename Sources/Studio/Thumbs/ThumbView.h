#pragma once
// A live thumbnail: a small raster view that shows what a scene or a source looks like now. It
// only holds its content, its corner and the last picture; the shared ThumbHub renders it with
// the engine's compositor, reads the pixels back without stalling and hands the picture over when
// the GPU is done. Being a plain raster view, it clips with its parents and shows in window grabs.
#include <QImage>

#include "Kit/KitView.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/PictureReadback.h"
#include "Studio/Thumbs/ThumbContent.h"
#include "Studio/Thumbs/ThumbState.h"

class ThumbPlaceholder;

class ThumbView : public KitView {
  Q_OBJECT
 public:
  // Made only once the engine exists; registers with the hub.
  ThumbView(ThumbContent content, double radius, QWidget* parent = nullptr);
  ~ThumbView() override;

  const ThumbContent content;
  double radius() const { return radius_; }
  ThumbPlaceholder* ph = nullptr;
  ThumbState state;
  // Pictures handed over so far.
  uint64_t pictures = 0;

  // The picture size for a view that covers `pixelsWide` device pixels: 16:9, at most 384 × 216,
  // at least 16 × 9.
  static QSize drawableSize(double pixelsWide);
  // The size this view draws at now (its points × zoom × the screen's scale; scale 2 without a window).
  QSize drawable() const { return drawable_; }
  const QImage& picture() const { return picture_; }

  // The hub's reads of this view's renders; `handOver` takes each finished one.
  PictureReadback readback{ThumbState::maxInFlight};
  void handOver(QImage picture);

 protected:
  void paint(QPainter& p) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void sizeDrawable();
  double radius_;
  QSize drawable_;
  QImage picture_;
};
