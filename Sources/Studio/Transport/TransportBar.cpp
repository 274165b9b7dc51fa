#include "Studio/Transport/TransportBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Kit/FlatView.h"
#include "Kit/Theme.h"

TransportBar::TransportBar(QWidget* parent) : KitView(parent) {}

void TransportBar::set(double h, double from, double to) {
  if (h == head && from == a && to == b) return;
  head = h, a = from, b = to;
  update();
}

void TransportBar::report(double x, bool done) {
  if (width0_ <= 0 || !onScrub) return;
  onScrub(std::clamp(x / width0_, 0.0, 1.0), done);
}

void TransportBar::mousePressEvent(QMouseEvent* event) {
  width0_ = bounds().width();
  report(toPoints(event->position()).x(), false);
}

void TransportBar::mouseMoveEvent(QMouseEvent* event) { report(toPoints(event->position()).x(), false); }

void TransportBar::mouseReleaseEvent(QMouseEvent* event) { report(toPoints(event->position()).x(), true); }

void TransportBar::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  double w = bounds().width(), h = bounds().height();
  p.fillPath(roundedPath({0, h / 2 - 2, w, 4}, 2), Theme::s3().now());
  double from = std::clamp(a, 0.0, 1.0) * w, to = std::clamp(b, 0.0, 1.0) * w;
  p.fillPath(roundedPath({from, h / 2 - 2, std::max(to - from, 0.0), 4}, 2), QColor(0xE8, 0xA8, 0x38));
  auto flag = [&](double x, std::initializer_list<QPointF> units, QColor color) {
    QPolygonF poly;
    for (QPointF u : units) poly << QPointF(x - 5 + u.x() * 10, 1 + u.y() * 12);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(poly);
  };
  flag(from, {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 0.6}, {0.5, 1}, {0.4, 1}, {0.4, 0}}, QColor(0x3F, 0xD0, 0x7A));
  flag(to, {{0, 0}, {0.5, 0}, {0.6, 0}, {0.6, 1}, {0.5, 1}, {0.5, 0.6}, {0, 1}}, QColor(0xE5, 0x48, 0x4D));
  double x = std::clamp(head, 0.0, 1.0) * w;
  p.fillPath(roundedPath({x - 1, 2, 2, h - 4}, 1), Theme::isLight() ? Theme::fg().now() : QColor(Qt::white));
}
