#include "Studio/Monitor/TallyOverlay.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/Theme.h"

TallyOverlay::TallyOverlay(bool program, QWidget* parent) : PassView(parent), program_(program) {
  anim_.setDuration(260);
  anim_.setStartValue(0.45);
  anim_.setEndValue(0.0);
  anim_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    flash_ = v.toDouble();
    update();
  });
}

QColor TallyOverlay::ringColor() const {
  bool light = Theme::isLight(this);
  if (program_) return light ? Theme::live().light : QColor(0xFF, 0x3B, 0x4F, int(0.45 * 255));
  return Theme::pvwLine().in(light);
}

double TallyOverlay::ringWidth() const { return Theme::isLight(this) ? 1.5 : 1.0; }

void TallyOverlay::flash() {
  anim_.stop();
  anim_.start();
}

void TallyOverlay::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  // The GL picture cannot clip itself: the page's colour rounds its corners.
  QPainterPath corners;
  corners.addRect(b);
  p.fillPath(corners.subtracted(roundedPath(b, 6)), Theme::bg().now());
  if (flash_ > 0) p.fillPath(roundedPath(b, 6), QColor(255, 255, 255, int(flash_ * 255)));
  double w = ringWidth();
  p.setPen(QPen(ringColor(), w));
  p.setBrush(Qt::NoBrush);
  p.drawPath(roundedPath(b.adjusted(w / 2, w / 2, -w / 2, -w / 2), 6 - w / 2));
}
