#include "Studio/Transition/TBarView.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Kit/FlatView.h"
#include "Kit/Theme.h"

TBarView::TBarView(QWidget* parent) : KitView(parent) {
  setCursor(Qt::SizeVerCursor);
  setToolTip("Drag to mix to the Preview scene");
}

void TBarView::track(double y) {
  if (landed) return;
  double H = bounds().height() - 2 * inset;
  double at = y - inset;
  pos = std::clamp(H >= 1 ? at / H : at, 0.0, 1.0);
  if (onMove) onMove(down ? 1 - pos : pos);
  auto [didLand, takenOver] = moveEnded ? moveEnded() : std::make_pair(false, false);
  if (didLand) {
    landed = true;
    down = !down;
  } else if (takenOver) {
    landed = true;
  }
  update();
}

void TBarView::follow(double p, bool inTransition, bool timed) {
  double nextPos = pos, nextProgress = p;
  if (inTransition && timed) {
    autoT = true;
    nextPos = down ? 1 - p : p;
  } else {
    if (autoT) {
      autoT = false;
      down = !down;
    }
    if (!inTransition) {
      nextProgress = 0;
      if (!held) nextPos = down ? 1 : 0;
    }
  }
  if (nextPos == pos && nextProgress == progress) return;
  pos = nextPos;
  progress = nextProgress;
  update();
}

void TBarView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || (canDrag && !canDrag())) return;
  held = true;
  landed = false;
  track(toPoints(event->position()).y());
}

void TBarView::mouseMoveEvent(QMouseEvent* event) {
  if (held) track(toPoints(event->position()).y());
}

void TBarView::mouseReleaseEvent(QMouseEvent*) { held = false; }

void TBarView::enterEvent(QEnterEvent*) {
  hover = true;
  update();
}

void TBarView::leaveEvent(QEvent*) {
  hover = false;
  update();
}

void TBarView::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  const double w = bounds().width(), h = bounds().height();
  for (int i = 0; i <= 10; ++i) {
    bool big = i % 5 == 0;
    double y = inset + i * (h - 2 * inset) / 10, t = big ? 2 : 1;
    p.fillRect(QRectF(4, y - t / 2, w - 8, t), big ? Theme::tickBig().now() : Theme::tick().now());
  }
  QRectF slot(w / 2 - 4, 10, 8, h - 20);
  QPainterPath slotPath = roundedPath(slot, 6);
  p.fillPath(slotPath, Theme::slot().now());
  if (progress > 0) {
    double fh = std::min(progress, 1.0) * slot.height();
    QRectF fill(slot.left(), down ? slot.bottom() - fh : slot.top(), slot.width(), fh);
    p.save();
    p.setClipPath(slotPath);
    QLinearGradient g(fill.topLeft(), fill.bottomLeft());
    g.setColorAt(0, QColor(0xFF, 0x5A, 0x6C));
    g.setColorAt(1, QColor(0xE0, 0x28, 0x3D));
    p.fillRect(fill, g);
    p.restore();
  }
  QRectF cap(w / 2 - 29, inset + pos * (h - 2 * inset) - 12, 58, 24);
  QPainterPath capPath = roundedPath(cap, 12);
  bool light = Theme::isLight();
  double shadow = light ? 0.2 : (hover || held ? 0.5 : 0.4);
  p.fillPath(roundedPath(cap.translated(0, 2), 12), QColor(0, 0, 0, int(shadow * 255)));
  p.fillPath(capPath, Theme::cap().now());
  if (light) p.strokePath(roundedPath(cap.adjusted(0.5, 0.5, -0.5, -0.5), 11.5), QPen(Theme::capRing().now(), 1));
  QColor line = Theme::capLine().now(0.35);
  for (double dy : {-4.5, 0.0, 4.5}) p.fillRect(QRectF(cap.center().x() - 15, cap.center().y() - 0.75 + dy, 30, 1.5), line);
}
