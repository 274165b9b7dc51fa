#include "Kit/CheckLine.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"
#include "Kit/WrapText.h"

namespace {
constexpr double kTextX = 24;
const QRectF kBox(2, 2, 14, 14);
}  // namespace

CheckLine::CheckLine(bool o, const QString& t, std::function<void(bool)> c, QWidget* parent)
    : KitView(parent), on(o), change(std::move(c)) {
  text = new WrapText(t, KitFont::system(13), Theme::fg(), this);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);  // the whole line is the click target
}

std::optional<double> CheckLine::fitHeight(double width) {
  auto h = text->fitHeight(std::max(0.0, width - kTextX));
  return std::max(18.0, h.value_or(18));
}

void CheckLine::layoutChildren() {
  QRectF b = bounds();
  place(text, QRectF(kTextX, 0, std::max(0.0, b.width() - kTextX), b.height()));
}

void CheckLine::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  if (on) {
    p.fillPath(roundedPath(kBox, 3), Theme::acc().now());
    QPainterPath tick;
    tick.moveTo(kBox.left() + 3.5, kBox.center().y());
    tick.lineTo(kBox.left() + 6, kBox.bottom() - 4);
    tick.lineTo(kBox.right() - 3.5, kBox.top() + 4);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
  } else {
    p.setPen(QPen(Theme::mut().now(), 1));
    p.drawPath(roundedPath(kBox.adjusted(0.5, 0.5, -0.5, -0.5), 3));
  }
}

void CheckLine::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  on = !on;
  update();
  if (change) change(on);
}
