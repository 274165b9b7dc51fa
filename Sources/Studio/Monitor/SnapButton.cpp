#include "Studio/Monitor/SnapButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

namespace {
// The two symbols the monitors use, drawn as our line icons.
std::string lineIcon(const std::string& symbol) {
  if (symbol == "camera") return "camera";
  if (symbol == "speaker.wave.2") return "volume";
  return {};
}
}  // namespace

SnapButton::SnapButton(std::string iconName, QWidget* parent) : KitControl(parent), icon(std::move(iconName)) {}

QColor SnapButton::contentColor() const {
  if (hover()) return Qt::white;
  if (on) return Theme::acc().now();
  return strike ? Theme::faint().now() : Theme::mut().now();
}

void SnapButton::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  QPainterPath outline = roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 6);
  p.fillPath(outline, hover() ? Theme::acc().now() : Theme::s2().now());
  if (!hover()) p.strokePath(outline, QPen(Theme::edge2().now(), 1));
  QColor c = contentColor();
  if (auto name = lineIcon(icon); !name.empty())
    QelIcon::draw(p, name, QRectF((b.width() - 14) / 2, (b.height() - 14) / 2, 14, 14), c, 1.75);
  else
    QelIcon::drawSymbol(p, icon, b.center(), 12, c);
  if (strike) {
    p.save();
    p.translate(b.center());
    p.rotate(-40);
    QPainterPath bar;
    double half = (b.width() - 12) / 2;
    bar.addRoundedRect(QRectF(-half, -1, 2 * half, 2), 1, 1);
    p.fillPath(bar, c);
    p.restore();
  }
}

void SnapButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && onRight) return onRight();
  KitControl::mousePressEvent(event);
}
