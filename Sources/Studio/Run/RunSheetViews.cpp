#include "Studio/Run/RunSheetViews.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/SelectView.h"
#include "Kit/Theme.h"

RunCard::RunCard(QWidget* parent) : FlatView(std::nullopt, 12, parent) {}

void RunCard::layoutChildren() {
  QRectF b = bounds();
  double h = b.height(), w = b.width();
  if (parts.size() == 4) {
    place(parts[0], QRectF(14, (h - 22) / 2, 22, 22));
    place(parts[1], QRectF(48, (h - 38) / 2, 38, 38));
  }
  double x = w - 12;
  for (auto it = right.rbegin(); it != right.rend(); ++it) {
    auto* pill = qobject_cast<PillSelect*>(*it);
    double vw = pill ? pill->boxWidth() : 32, vh = pill ? 34 : 28;
    place(*it, QRectF(x - vw, (h - vh) / 2, vw, vh));
    x = x - vw - 6;
  }
  if (parts.size() == 4) {
    place(parts[2], QRectF(98, h / 2 - 18, std::max(0.0, x - 104), 18));
    place(parts[3], QRectF(98, h / 2 + 1, std::max(0.0, x - 104), 16));
  }
}

void RunArrow::paint(QPainter& p) {
  p.setFont(KitFont::system(15));
  p.setPen(Theme::faint().now());
  p.drawText(bounds(), Qt::AlignCenter, "↓");
}

AddStep::AddStep(const QString& t, const QString& s, const QString& i, std::function<void()> a, QWidget* parent)
    : FlatView(std::nullopt, 12, parent), act(std::move(a)), title(t), sub(s), icon(i) {
  setAttribute(Qt::WA_Hover);
}

void AddStep::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape = roundedPath(bounds().adjusted(0.5, 0.5, -0.5, -0.5), 12);
  if (hover) p.fillPath(shape, QColor(91, 155, 255, 15));
  QPen pen(hover ? Theme::acc().now() : Theme::tint(0.16).now(), 1);
  pen.setDashPattern({4, 3});
  p.setPen(pen);
  p.drawPath(shape);
  QelIcon::draw(p, icon.toStdString(), QRectF(14, 14, 20, 20), QColor(143, 184, 255), 1.75);
  p.setFont(KitFont::system(13, QFont::DemiBold));
  p.setPen(Theme::fg().now());
  p.drawText(QRectF(14, 52 - 10, bounds().width() - 20, 20), Qt::AlignLeft | Qt::AlignVCenter, title);
  p.setFont(KitFont::system(12));
  p.setPen(Theme::mut().now());
  p.drawText(QRectF(14, 71 - 10, bounds().width() - 20, 20), Qt::AlignLeft | Qt::AlignVCenter, sub);
}

void AddStep::enterEvent(QEnterEvent*) {
  hover = true;
  update();
}

void AddStep::leaveEvent(QEvent*) {
  hover = false;
  update();
}

void AddStep::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AddStep::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (rect().contains(event->position().toPoint()) && act) act();
}

void AddRow::layoutChildren() {
  double W = bounds().width(), tw = (W - 20) / 3;
  int i = 0;
  for (auto* kid : findChildren<AddStep*>(Qt::FindDirectChildrenOnly)) place(kid, QRectF(i++ * (tw + 10), 0, tw, 84));
}

void RunBadge::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Theme::tint(0.08).now());
  p.drawEllipse(bounds());
  p.setFont(KitFont::system(11, QFont::Bold));
  p.setPen(Theme::fg().now());
  p.drawText(bounds(), Qt::AlignCenter, t);
}

void RunIconTile::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  QColor from(255, 90, 108), to(224, 40, 61);
  if (kind == "countdown") from = QColor(76, 141, 255), to = QColor(47, 95, 214);
  if (kind == "video") from = QColor(245, 184, 61), to = QColor(224, 138, 31);
  // −45 degrees: from the top-left corner to the bottom-right one.
  QLinearGradient g(b.topLeft(), b.bottomRight());
  g.setColorAt(0, from);
  g.setColorAt(1, to);
  p.fillPath(roundedPath(b, 12), g);
  QelIcon::draw(p, icon.toStdString(), QRectF(b.center().x() - 9, b.center().y() - 9, 18, 18), Qt::white, 1.75);
}
