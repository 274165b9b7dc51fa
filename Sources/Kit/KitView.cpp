#include "Kit/KitView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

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

std::optional<double> KitView::fitHeight(double) { return std::nullopt; }

void KitView::paint(QPainter&) {}

void KitView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setOpacity(paintOpacity());
  if (pressScale_ != 1) {
    QPointF c = QRectF(rect()).center();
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
    p.setOpacity(paintOpacity());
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
