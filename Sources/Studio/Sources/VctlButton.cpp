#include "Studio/Sources/VctlButton.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

namespace {
// The line icon a control's symbol name draws as; empty when none.
std::string lineIcon(const QString& name) {
  if (name.isEmpty()) return {};
  std::string line = QelIcon::symbol(name.toStdString());
  return QelIcon::parts(line).empty() ? std::string() : line;
}
}  // namespace

VctlButton::VctlButton(const QString& i, const QString& t, const QString& tip, QWidget* parent) : KitControl(parent), icon(i), title(t) {
  setToolTip(tip);
}

double VctlButton::width() const {
  if (!lineIcon(icon).empty()) return 23;
  return std::max(22.0, std::ceil(QFontMetricsF(KitFont::system(10, QFont::DemiBold)).horizontalAdvance(title)) + 12);
}

void VctlButton::setIcon(const QString& name) {
  if (name == icon) return;
  icon = name;
  update();
}

void VctlButton::paint(QPainter& p) {
  QRectF b = bounds();
  bool light = Theme::isLight();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape = roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 6);
  QColor red = light ? QColor(0xD1, 0x17, 0x3A) : QColor(0xFF, 0x3B, 0x4F);
  QColor fill = on ? QColor(red.red(), red.green(), red.blue(), light ? 31 : 36) : (light ? QColor(0xDA, 0xDA, 0xDF) : QColor(0x2A, 0x2D, 0x33));
  p.fillPath(shape, fill);
  QColor line = on ? QColor(red.red(), red.green(), red.blue(), 115) : Theme::edge2().now();
  p.strokePath(shape, QPen(line, 1));
  QColor ink = !isEnabled() ? Theme::faint().now() : on ? Theme::pgmName().now() : hover() ? Theme::fg().now() : Theme::mut().now();
  std::string line2 = lineIcon(icon);
  if (!line2.empty()) return QelIcon::draw(p, line2, QRectF(b.center().x() - 5.5, b.center().y() - 5.5, 11, 11), ink, 1.6);
  p.setFont(KitFont::system(10, QFont::DemiBold));
  p.setPen(ink);
  p.drawText(b, Qt::AlignCenter, title);
}
