#include "Kit/ShText.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Kit/KitFont.h"

namespace ShText {
QFont font(double size, QFont::Weight weight, double kern) { return KitFont::spaced(KitFont::system(size, weight), kern); }

double width(const QString& text, const QFont& font) { return text.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(text); }

double height(const QFont& font) { return QFontMetricsF(font).height(); }

void line(QPainter& p, const QString& text, const QFont& font, const QColor& color, double x, double centreY, double room) {
  if (text.isEmpty() || room <= 0) return;
  QFontMetricsF fm(font);
  QString shown = fm.horizontalAdvance(text) > room + 0.5 ? fm.elidedText(text, Qt::ElideRight, room) : text;
  double h = fm.height();
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRectF(x, centreY - h / 2, room + 2, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
}  // namespace ShText
