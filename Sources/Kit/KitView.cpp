#include "Kit/KitView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

#include "Kit/Theme.h"

KitView::KitView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }

void KitView::setOpacity(double opacity) {
  opacity_ = std::clamp(opacity, 0.0, 1.0);
  update();
  for (auto* kid : findChildren<QWidget*>()) kid->update();  // kit views and the shadows beside them
  opacityChanged();
}

double KitView::paintOpacity() const {
  double a = opacity_;
  for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* k = qobject_cast<const KitView*>(w)) a *= k->opacity_;
  return a;
}

void KitView::setPressScale(double scale) {
  if (scale == pressScale_) return;
  pressScale_ = scale;
  update();
}

void KitView::setPageZoom(double zoom) {
  if (!std::isfinite(zoom) || zoom <= 0 || zoom == pageZoom_) return;
  pageZoom_ = zoom;
  update();
  for (auto* kid : findChildren<KitView*>()) kid->update();
}

double KitView::zoom() const {
  double z = pageZoom_;
  if (zoomRoot_) return z;
  for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* k = qobject_cast<const KitView*>(w)) {
      z *= k->pageZoom_;
      if (k->zoomRoot_) break;
    }
  return z;
}

QRectF KitView::bounds() const {
  double z = zoom();
  return QRectF(0, 0, width() / z, height() / z);
}

void KitView::place(QWidget* child, const QRectF& frame) const {
  // Edges are rounded, not sizes, so neighbours that touch in points touch in pixels.
  double z = zoom();
  int x0 = int(std::lround(frame.left() * z)), y0 = int(std::lround(frame.top() * z));
  int x1 = int(std::lround(frame.right() * z)), y1 = int(std::lround(frame.bottom() * z));
  child->setGeometry(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

QPointF KitView::toPoints(const QPointF& pixels) const { return pixels / zoom(); }

std::optional<double> KitView::fitHeight(double) { return std::nullopt; }

void KitView::paint(QPainter&) {}

void KitView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setOpacity(paintOpacity() * stateOpacity());
  if (double z = zoom(); z != 1) p.scale(z, z);
  if (pressScale_ != 1) {
    QPointF c = bounds().center();
    p.translate(c);
    p.scale(pressScale_, pressScale_);
    p.translate(-c);
  }
  Theme::Drawing appearance(this);
  paint(p);
  if (!fadeFrom_.isNull()) {
    double f = 1 - std::min(1.0, (Clock::shared().now() - fadeStart_) / fadeDur_);
    p.resetTransform();
    p.setOpacity(f * paintOpacity());
    p.drawPixmap(0, 0, fadeFrom_);
  }
}

void KitView::fadeFromNow(double seconds) {
  if (!fadeFrom_.isNull() || !isVisible() || !(seconds > 0) || width() <= 0 || height() <= 0) return;
  fadeFrom_ = QPixmap(size() * devicePixelRatioF());
  fadeFrom_.setDevicePixelRatio(devicePixelRatioF());
  fadeFrom_.fill(Qt::transparent);
  {
    QPainter p(&fadeFrom_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(paintOpacity() * stateOpacity());
    if (double z = zoom(); z != 1) p.scale(z, z);
    Theme::Drawing appearance(this);
    paint(p);
  }
  fadeStart_ = Clock::shared().now();
  fadeDur_ = seconds;
  if (!fadeTimer_) fadeTimer_ = std::make_unique<Timer>();
  fadeTimer_->repeat(1.0 / 60, [this] {
    if (Clock::shared().now() - fadeStart_ >= fadeDur_) {
      fadeFrom_ = QPixmap();
      fadeTimer_->stop();
    }
    update();
  });
}

void KitView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChildren();
}

bool ownsClicks(const QWidget* w) {
  if (auto* k = qobject_cast<const KitView*>(w)) return k->ownsClicks();
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w);
}

QRect wholeFrame(double x, double y, double w, double h) {
  return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(std::max(0.0, w))), int(std::lround(std::max(0.0, h))));
}
