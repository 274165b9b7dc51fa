#include "Studio/Sheets/VideoStage.h"

#include <QPainter>
#include <QPainterPath>

VideoStage::VideoStage(QWidget* parent) : FlatView(Token{QColor(0, 0, 0), QColor(0, 0, 0)}, 12, parent) {}

void VideoStage::setPicture(QImage picture) {
  picture_ = std::move(picture);
  update();
}

void VideoStage::paint(QPainter& p) {
  FlatView::paint(p);
  if (picture_.isNull()) return;
  QRectF area = bounds();
  QSizeF fit = QSizeF(picture_.size()).scaled(area.size(), Qt::KeepAspectRatio);
  QRectF dst(area.center().x() - fit.width() / 2, area.center().y() - fit.height() / 2, fit.width(), fit.height());
  p.save();
  p.setClipPath(roundedPath(area, radius()));
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(dst, picture_);
  p.restore();
}
