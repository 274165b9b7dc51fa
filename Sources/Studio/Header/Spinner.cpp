#include "Studio/Header/Spinner.h"

#include <QPainter>
#include <cmath>

#include "Kit/Theme.h"
#include "Platform/Dispatch/Dispatch.h"

Spinner::Spinner(QWidget* parent) : KitView(parent), timer_(std::make_unique<Timer>()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

Spinner::~Spinner() = default;

void Spinner::showEvent(QShowEvent* event) {
  KitView::showEvent(event);
  timer_->repeat(1.0 / 30, [this] { update(); });
}

void Spinner::hideEvent(QHideEvent* event) {
  KitView::hideEvent(event);
  timer_->stop();
}

void Spinner::paint(QPainter& p) {
  QRectF b = bounds();
  double lw = lineWidth(b.width());
  QRectF ring = b.adjusted(lw / 2, lw / 2, -lw / 2, -lw / 2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Theme::isLight() ? QColor(0, 0, 0, 38) : QColor(255, 255, 255, 46), lw));
  p.drawEllipse(ring);
  // One turn every 0.8 s, clockwise on screen.
  double turn = std::fmod(Clock::shared().now(), 0.8) / 0.8;
  QPen arc(Theme::acc().now(), lw);
  arc.setCapStyle(roundCaps(b.width()) ? Qt::RoundCap : Qt::FlatCap);
  p.setPen(arc);
  int start = int(std::lround((45 - turn * 360) * 16));
  p.drawArc(ring, -start - 90 * 16, 90 * 16);
}
