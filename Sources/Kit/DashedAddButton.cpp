#include "Kit/DashedAddButton.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"

DashedAddButton::DashedAddButton(const QString& t, std::function<void()> act, QWidget* parent)
    : KitControl(parent), title(t) {
  action = std::move(act);
}

void DashedAddButton::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  const double a = isEnabled() ? 1.0 : 0.5;
  const bool lit = isEnabled() && hover();
  QPainterPath path = roundedPath(bounds().adjusted(0.5, 0.5, -0.5, -0.5), 12);
  QPen pen(Qt::SolidLine);
  pen.setWidthF(1);
  pen.setDashPattern({4, 3});
  if (lit) {
    p.fillPath(path, QColor(0x5B, 0x9B, 0xFF, 13));
    pen.setColor(Theme::acc().now());
  } else {
    QColor line = Theme::line2().now();
    line.setAlphaF(float(line.alphaF() * a));
    pen.setColor(line);
  }
  p.strokePath(path, pen);
  QFont f = KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.1);
  f.setStyleStrategy(QFont::NoSubpixelAntialias);
  QColor ink = lit ? Theme::acc().now() : Theme::mut().now();
  ink.setAlphaF(float(ink.alphaF() * a));
  p.setFont(f);
  p.setPen(ink);
  QFontMetricsF fm(f);
  p.drawText(bounds(), Qt::AlignCenter | Qt::TextSingleLine, fm.elidedText(title, Qt::ElideRight, bounds().width() - 8));
}
