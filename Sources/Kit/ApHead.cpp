#include "Kit/ApHead.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/FormText.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/SXLabel.h"

ApHead::ApHead(const QString& i, bool o, const QString& t, const QString& h, QWidget* parent)
    : KitView(parent),
      icon(i),
      on(o),
      title(label(t, KitFont::system(17, QFont::DemiBold), Theme::fg())),
      help(new FormText(h, KitFont::system(12), Theme::mut(), -0.12, 1.0)) {
  title->setParent(this);
  help->setParent(this);
}

double ApHead::helpHeight(double width) const { return help->text.isEmpty() ? 14 : std::ceil(*help->fitHeight(width - 52)); }

std::optional<double> ApHead::fitHeight(double width) { return std::max(helpHeight(width) + 22, 40.0); }

void ApHead::layoutChildren() {
  double hh = helpHeight(width()), top = std::max((height() - 22 - hh) / 2, 0.0);
  title->setGeometry(52, int(std::lround(top)), std::max(0, width() - 52), 20);
  help->setGeometry(52, int(std::lround(top + 22)), std::max(0, width() - 52), int(hh));
}

void ApHead::paint(QPainter& p) {
  QRectF tile(0, (height() - 40) / 2.0, 40, 40);
  p.fillPath(roundedPath(tile, 12), Theme::isLight() ? QColor(0, 0, 0, 13) : QColor(255, 255, 255, 15));
  QelIcon::drawSymbol(p, icon.toStdString(), tile.center(), 19, Theme::mut().now());
}
