#include "Kit/ShH4.h"

#include <QPainter>

#include "Kit/ShText.h"
#include "Kit/Theme.h"

ShH4::ShH4(const QString& t, QWidget* parent) : KitView(parent), text(t) {}

void ShH4::paint(QPainter& p) {
  QFont f = ShText::font(13, QFont::DemiBold, -0.13);
  ShText::line(p, text, f, Theme::fg().now(), 0, 10, std::min<double>(width(), ShText::width(text, f)));
}
