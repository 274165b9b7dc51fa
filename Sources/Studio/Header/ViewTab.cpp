#include "Studio/Header/ViewTab.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"
#include "Studio/Header/HdrIcon.h"

ViewTab::ViewTab(const QString& title, const std::string& icon, const QString& tip, QWidget* parent)
    : KitControl(parent), title(title), icon(icon) {
  setToolTip(tip);
}

QFont ViewTab::font() {
  QFont f = KitFont::system(12, QFont::DemiBold);
  return KitFont::spaced(f, KitFont::kern(f));
}

double ViewTab::fitWidth() const { return KitFont::textWidth(title, font()) + 42; }

void ViewTab::paint(QPainter& p) {
  QRectF b = bounds();
  double h = b.height();
  if (active) {
    if (Theme::isLight()) p.fillPath(roundedPath(b.translated(0, 1), h / 2), QColor(0, 0, 0, 20));
    p.fillPath(roundedPath(b, h / 2), Theme::segOn().now());
  }
  QColor tint = active ? Theme::acc().now() : hover() ? Theme::fg().now() : Theme::mut().now();
  HdrIcon::draw(p, icon, QRectF(11, h / 2 - 7, 14, 14), tint);
  p.setFont(font());
  p.setPen(active || hover() ? Theme::fg().now() : Theme::mut().now());
  p.drawText(QRectF(31, 0, b.width() - 31, h), Qt::AlignLeft | Qt::AlignVCenter, title);
}
