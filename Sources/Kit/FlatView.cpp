#include "Kit/FlatView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/ShadowView.h"

QPainterPath roundedPath(const QRectF& r, double radius) {
  QPainterPath path;
  double c = std::max(0.0, std::min({radius, r.width() / 2, r.height() / 2}));
  path.addRoundedRect(r, c, c);
  return path;
}

FlatView::FlatView(std::optional<Token> fill, double radius, QWidget* parent)
    : KitView(parent), fill_(std::move(fill)), radius_(radius) {}

FlatView::~FlatView() { delete shadowView_.data(); }

void FlatView::setFill(std::optional<Token> fill) {
  fill_ = std::move(fill);
  update();
}

void FlatView::setRadius(double radius) {
  radius_ = radius;
  update();
  syncShadow();
}

void FlatView::setBorder(std::optional<Token> token, double width) {
  border_ = std::move(token);
  borderWidth_ = width;
  update();
}

void FlatView::setShadow(Theme::ShadowToken token) {
  shadow_ = std::move(token);
  syncShadow();
}

std::optional<Theme::Shadow> FlatView::shadowNow() const {
  if (!shadow_) return std::nullopt;
  Theme::Drawing appearance(this);
  return shadow_();
}

double FlatView::shadowCorner() const { return std::max(0.0, std::min({radius_, width() / 2.0, height() / 2.0})); }

FlatView* FlatView::card(std::optional<double> radius) {
  fill_ = Theme::s1();
  if (radius) radius_ = *radius;
  border_ = Theme::panelLine();
  borderWidth_ = 1;
  setShadow(Theme::cardShadow);
  update();
  return this;
}

void FlatView::paint(QPainter& p) {
  QRectF r = bounds();
  // Square views (backgrounds, panes) take the painter's rectangle fill, several times cheaper
  // than rasterising a path of the same size.
  const bool square = !(radius_ > 0);
  if (fill_) {
    if (square)
      p.fillRect(r, fill_->now());
    else
      p.fillPath(roundedPath(r, radius_), fill_->now());
  }
  if (border_ && borderWidth_ > 0) {
    QColor c = border_->now();
    if (c.alpha() == 0) return;
    // The border is the ring between the bounds and the bounds inset by its width, filled: the
    // same pixels as a stroke along the middle of the ring without the cost of stroking.
    const double w = borderWidth_;
    QPainterPath ring = square ? QPainterPath() : roundedPath(r, radius_);
    if (square) ring.addRect(r);
    QRectF inner = r.adjusted(w, w, -w, -w);
    if (inner.isValid()) {
      if (square)
        ring.addRect(inner);
      else
        ring.addPath(roundedPath(inner, std::max(0.0, radius_ - w)));
    }
    ring.setFillRule(Qt::OddEvenFill);
    p.fillPath(ring, c);
  }
}

void FlatView::syncShadow() {
  auto shadow = shadowNow();
  if (!shadow || !parentWidget() || !isVisible()) {
    if (shadowView_) shadowView_->hide();
    return;
  }
  if (!shadowView_) {
    shadowView_ = new ShadowView(parentWidget());
    shadowView_->opacity = [self = QPointer<FlatView>(this)] { return self ? self->paintOpacity() : 1.0; };
  }
  if (shadowView_->parentWidget() != parentWidget()) shadowView_->setParent(parentWidget());
  shadowView_->follow(geometry(), shadowCorner(), *shadow);
  shadowView_->stackUnder(this);
  shadowView_->show();
}

void FlatView::opacityChanged() {
  if (shadowView_) shadowView_->update();
}

void FlatView::moveEvent(QMoveEvent* event) {
  KitView::moveEvent(event);
  if (shadow_) syncShadow();
}
void FlatView::resizeEvent(QResizeEvent* event) {
  KitView::resizeEvent(event);
  if (shadow_) syncShadow();
}
void FlatView::showEvent(QShowEvent* event) {
  KitView::showEvent(event);
  if (shadow_) syncShadow();
}
void FlatView::hideEvent(QHideEvent* event) {
  KitView::hideEvent(event);
  if (shadowView_) shadowView_->hide();
}
void FlatView::changeEvent(QEvent* event) {
  KitView::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && shadow_) syncShadow();
}
bool FlatView::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange && shadowView_) shadowView_->setParent(parentWidget());
  return KitView::event(event);
}
