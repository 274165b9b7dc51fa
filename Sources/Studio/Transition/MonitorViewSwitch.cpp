#include "Studio/Transition/MonitorViewSwitch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"
#include "Model/AppSettings.h"

MonitorViewSwitch::MonitorViewSwitch(QWidget* parent) : KitView(parent) { setMouseTracking(true); }

const std::array<const char*, 3>& MonitorViewSwitch::modes() {
  static const std::array<const char*, 3> m{"both", "pvw", "pgm"};
  return m;
}

std::optional<int> MonitorViewSwitch::segmentAt(QPointF at) const {
  QRectF b = bounds();
  if (!b.contains(at) || b.width() <= 0) return std::nullopt;
  return std::min(2, int(at.x() / (b.width() / 3)));
}

void MonitorViewSwitch::pick(int segment) {
  if (segment < 0 || segment > 2) return;
  AppSettings::shared().set({"ui", "monView"}, modes()[size_t(segment)]);
  update();
  if (onPick) onPick();
}

void MonitorViewSwitch::mouseMoveEvent(QMouseEvent* event) {
  auto at = segmentAt(toPoints(event->position()));
  if (at == hov) return;
  hov = at;
  static const char* tips[] = {"Preview and Program", "Preview only", "Program only"};
  setToolTip(at ? tips[*at] : "");
  update();
}

void MonitorViewSwitch::leaveEvent(QEvent*) {
  hov.reset();
  update();
}

void MonitorViewSwitch::mouseReleaseEvent(QMouseEvent* event) {
  if (auto at = segmentAt(toPoints(event->position()))) pick(*at);
}

void MonitorViewSwitch::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  double w = b.width(), h = b.height();
  QPainterPath shape = roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 6);
  p.fillPath(shape, Theme::s2().now());
  if (hov && *hov > 0) {
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(*hov * w / 3, 0, w / 3, h), Theme::s3().now());
    p.restore();
  }
  for (double x : {w / 3 - 0.5, 2 * w / 3 - 0.5}) p.fillRect(QRectF(x, 1, 1, h - 2), Theme::edge2().now());
  p.strokePath(shape, QPen(Theme::edge2().now(), 1));
  p.setFont(KitFont::monoDigits(11, QFont::Bold));
  auto label = [&](int seg, std::initializer_list<std::pair<QString, QColor>> parts) {
    QFontMetricsF m(p.font());
    double total = 0;
    for (auto& [t, c] : parts) total += m.horizontalAdvance(t);
    double x = seg * w / 3 + (w / 3 - total) / 2;
    for (auto& [t, c] : parts) {
      p.setPen(c);
      p.drawText(QRectF(x, 0, m.horizontalAdvance(t) + 1, h), Qt::AlignVCenter | Qt::AlignLeft, t);
      x += m.horizontalAdvance(t);
    }
  };
  label(0, {{"1", Theme::pvw().now()}, {"|", Theme::mut().now()}, {"2", Theme::live().now()}});
  label(1, {{"1", Theme::pvw().now()}});
  label(2, {{"2", Theme::live().now()}});
  p.strokePath(roundedPath(QRectF(0.375, 0.375, w / 3 - 0.75, h - 0.75), 6), QPen(Theme::amber().now(), 0.75));
}
