#include "Studio/AddSource/PopRow.h"

#include <QPainter>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

namespace {
QFont hintFont() { return KitFont::system(11); }

void drawTitle(QPainter& p, const QString& text, const QColor& ink, double kern, double x, double right, double h) {
  QFont f = KitFont::spaced(KitFont::system(13), kern);
  p.setFont(f);
  p.setPen(ink);
  QRectF box(x, 0, std::max(0.0, right - x), h);
  p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(f).elidedText(text, Qt::ElideRight, box.width()));
}
}  // namespace

PopRow::PopRow(const QString& title, const QString& i, const QString& h, std::optional<int> c, bool o, bool cat, QWidget* parent)
    : KitControl(parent), t(title), icon(i), hint(h), count(c), on(o), isCat(cat) {
  if (!isCat) setToolTip(hint.isEmpty() ? t : t + " · " + hint);
}

QString PopRow::shortHint(const QString& text) {
  QFontMetricsF m(hintFont());
  if (m.horizontalAdvance(text) <= 150) return text;
  QString cut = text;
  while (!cut.isEmpty() && m.horizontalAdvance(cut + "…") > 150) cut.chop(1);
  return cut + "…";
}

void PopRow::paint(QPainter& p) {
  QRectF b = bounds();
  double R = b.width(), H = b.height();
  bool light = Theme::isLight();
  p.setRenderHint(QPainter::Antialiasing);
  std::optional<QColor> fill;
  if (on) fill = QColor(0x2F, 0x6F, 0xE0);
  else if (hover()) fill = isCat ? (light ? QColor(0, 0, 0, 13) : QColor(255, 255, 255, 15)) : (light ? QColor(0, 0, 0, 15) : QColor(255, 255, 255, 20));
  if (fill) p.fillPath(roundedPath(b, 12), *fill);
  double right = R - 10;
  if (isCat) {
    QColor ink = on ? QColor(Qt::white) : hover() ? Theme::fg().now() : Theme::mut().now();
    QelIcon::draw(p, icon.toStdString(), QRectF(10, (H - 17) / 2, 17, 17), ink);
    if (count) {
      QFont f = KitFont::monoDigits(11, QFont::DemiBold);
      QString n = QString::number(*count);
      double w = std::ceil(QFontMetricsF(f).horizontalAdvance(n));
      p.setFont(f);
      p.setPen(on ? QColor(255, 255, 255, 204) : Theme::faint().now());
      p.drawText(QRectF(right - w, 0, w, H), Qt::AlignVCenter | Qt::AlignRight, n);
      right -= w + 3;
    }
    drawTitle(p, t, ink, -0.13, 36, right, H);
    return;
  }
  QelIcon::draw(p, icon.toStdString(), QRectF(10, (H - 16) / 2, 16, 16), Theme::fg().now());
  if (!hint.isEmpty()) {
    QString shown = shortHint(hint);
    double w = std::ceil(QFontMetricsF(hintFont()).horizontalAdvance(shown));
    p.setFont(hintFont());
    p.setPen(Theme::faint().now());
    p.drawText(QRectF(right - w, 0, w, H), Qt::AlignVCenter | Qt::AlignRight, shown);
    right -= w + 10;
  }
  drawTitle(p, t, Theme::fg().now(), -0.135, 40, right, H);
}

void PopNone::paint(QPainter& p) {
  QFont f = KitFont::spaced(KitFont::system(13), -0.13);
  p.setFont(f);
  p.setPen(Theme::mut().now());
  double h = QFontMetricsF(f).height();
  QRectF box(8, 32 - h / 2, std::max(0.0, bounds().width() - 8), h);
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(f).elidedText("Nothing matches.", Qt::ElideRight, box.width()));
}
