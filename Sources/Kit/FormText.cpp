#include "Kit/FormText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "Kit/KitFont.h"

FormText::FormText(const QString& t, const QFont& f, Token i, double kern, double multiple, Qt::Alignment a, QWidget* parent)
    : KitView(parent), text(t), font(KitFont::spaced(f, kern)), ink(std::move(i)), lineMultiple(multiple), alignment(a) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QStringList FormText::lines(double width) const {
  QStringList out;
  for (const QString& para : text.split('\n')) {
    QTextLayout layout(para, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool any = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(std::max(1.0, width));
      out << para.mid(line.textStart(), line.textLength()).trimmed();
      any = true;
    }
    layout.endLayout();
    if (!any) out << QString();
  }
  return out;
}

double FormText::lineHeight() const { return std::ceil(QFontMetricsF(font).height() * lineMultiple); }

std::optional<double> FormText::fitHeight(double width) { return text.isEmpty() ? 0.0 : lineHeight() * lines(width).size(); }

void FormText::paint(QPainter& p) {
  p.setFont(font);
  p.setPen(ink.now());
  double lh = lineHeight(), y = 0;
  for (const QString& line : lines(width())) {
    p.drawText(QRectF(0, y, width(), lh), int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, line);
    y += lh;
  }
}
