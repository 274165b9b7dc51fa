#include "Studio/Sources/FolderRow.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"
#include "Platform/Dispatch/Clock.h"

FolderRow::FolderRow(const QString& n, int c, bool o, QWidget* parent)
    : KitView(parent), name(n), count(c), open(o), angle(o ? 90 : 0) {
  setToolTip("Click to open or close · double-click to rename · right-click for more");
}

void FolderRow::setDropInto(bool on) {
  if (dropInto_ == on) return;
  dropInto_ = on;
  update();
}

void FolderRow::turn(double from) {
  double target = angle;
  angle = from;
  double start = Clock::shared().now();
  spin_.repeat(1.0 / 60, [this, from, target, start] {
    double t = std::min(1.0, (Clock::shared().now() - start) / 0.15);
    double e = t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    angle = from + (target - from) * e;
    update();
    if (t >= 1) spin_.stop();
  });
}

void FolderRow::released(bool second) {
  ++clickGen_;
  if (second) {
    click_.stop();
    if (onRename) onRename();
    return;
  }
  // A single click waits out the double-click interval so a double click never toggles.
  int gen = clickGen_;
  double wait = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
  click_.once(wait, [this, gen] {
    if (gen == clickGen_ && onToggle) onToggle();
  });
}

void FolderRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (skipRelease_) {
    skipRelease_ = false;
    return;
  }
  released(false);
}

void FolderRow::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt reports the second press here; its release belongs to the double click.
  if (event->button() != Qt::LeftButton) return;
  skipRelease_ = true;
  released(true);
}

void FolderRow::contextMenuEvent(QContextMenuEvent* event) {
  if (onMenu) onMenu(event);
}

void FolderRow::enterEvent(QEnterEvent*) {
  hover = true;
  update();
}

void FolderRow::leaveEvent(QEvent*) {
  hover = false;
  update();
}

void FolderRow::paint(QPainter& p) {
  QRectF b = bounds();
  double H = b.height(), m = H / 2;
  bool light = Theme::isLight();
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = hover ? (light ? QColor(230, 230, 235) : QColor(255, 255, 255, 23)) : (light ? QColor(240, 240, 243) : QColor(255, 255, 255, 13));
  p.fillPath(roundedPath(b, 8), fill);
  if (dropInto_) {
    p.setPen(QPen(Theme::acc().now(), 2));
    p.drawPath(roundedPath(b.adjusted(1, 1, -1, -1), 6));
  }
  p.save();
  p.translate(14, m);
  p.rotate(angle);
  QelIcon::draw(p, "chevron", QRectF(-6, -6, 12, 12), Theme::fg().now());
  p.restore();
  QelIcon::draw(p, "folder", QRectF(27, m - 7, 14, 14), Theme::fg().now());
  QFont badgeFont = KitFont::monoDigits(11, QFont::DemiBold);
  QString n = QString::number(count);
  double bw = std::ceil(QFontMetricsF(badgeFont).horizontalAdvance(n)) + 12;
  QRectF badge(b.width() - 8 - bw, m - 7.5, bw, 15);
  p.setPen(Qt::NoPen);
  p.fillPath(roundedPath(badge, 6), Theme::well().now());
  p.setFont(badgeFont);
  p.setPen(Theme::mut().now());
  p.drawText(badge.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, n);
  QFont nameFont = KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.13);
  p.setFont(nameFont);
  p.setPen(Theme::fg().now());
  QRectF nameBox(48, (H - 17) / 2, std::max(0.0, badge.left() - 7 - 48), 17);
  p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, nameBox.width()));
}
