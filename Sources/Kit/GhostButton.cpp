#include "Kit/GhostButton.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"

namespace {
QFont titleFont() {
  QFont f = KitFont::spaced(KitFont::system(13, QFont::Medium), -0.1);
  f.setStyleStrategy(QFont::NoSubpixelAntialias);
  return f;
}
}  // namespace

GhostButton::GhostButton(const QString& t, std::function<void()> act, QWidget* parent) : KitControl(parent), title(t) {
  action = std::move(act);
}

QSize GhostButton::sizeHint() const { return {int(std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(title))) + 32, 32}; }

void GhostButton::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF b = bounds();
  if (hover()) p.fillPath(roundedPath(b, 8), Theme::s2().now());
  QFont f = titleFont();
  p.setFont(f);
  p.setPen((hover() ? Theme::fg() : Theme::mut()).now());
  p.drawText(b, Qt::AlignCenter | Qt::TextSingleLine, QFontMetricsF(f).elidedText(title, Qt::ElideRight, b.width()));
}
