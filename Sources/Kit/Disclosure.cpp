#include "Kit/Disclosure.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/KitFont.h"
#include "Kit/Theme.h"

namespace {
QFont rowFont(double size, QFont::Weight weight) {
  QFont f = KitFont::spaced(KitFont::system(size, weight), -0.1);
  f.setStyleStrategy(QFont::NoSubpixelAntialias);
  return f;
}

void drawTitle(QPainter& p, const QString& text, const QFont& f, const QColor& c, double x, const QRectF& b) {
  QFontMetricsF fm(f);
  p.setFont(f);
  p.setPen(c);
  double w = std::max(0.0, b.width() - x);
  p.drawText(QRectF(x, b.top(), w, b.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             fm.elidedText(text, Qt::ElideRight, w));
}
}  // namespace

Disclosure::Disclosure(const QString& t, bool o, Style s, std::function<void(bool)> tg, QWidget* parent)
    : KitControl(parent), title(t), open(o), style(s), toggle(std::move(tg)) {
  setCursor(Qt::PointingHandCursor);
  action = [this] {
    if (toggle) toggle(!open);
  };
}

void Disclosure::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF b = bounds();
  const double midY = b.center().y();
  if (style == Style::help) {
    QPainterPath marker;
    if (open) {
      marker.moveTo(1, midY - 2.5), marker.lineTo(8, midY - 2.5), marker.lineTo(4.5, midY + 3);
    } else {
      marker.moveTo(2, midY - 3.5), marker.lineTo(7.5, midY), marker.lineTo(2, midY + 3.5);
    }
    marker.closeSubpath();
    p.fillPath(marker, Theme::faint().now());
    drawTitle(p, title, rowFont(12, QFont::Normal), Theme::faint().now(), 12, b);
    return;
  }
  QFont f = rowFont(13, QFont::Medium);
  QFontMetricsF fm(f);
  const QString mark = QStringLiteral("\u203A");
  double cw = fm.horizontalAdvance(mark);
  QRectF markRect(0, midY - fm.height() / 2, cw, fm.height());
  p.save();
  if (open) {
    p.translate(markRect.center());
    p.rotate(90);
    p.translate(-markRect.center());
  }
  p.setFont(f);
  p.setPen(Theme::mut().now());
  p.drawText(markRect, Qt::AlignCenter, mark);
  p.restore();
  drawTitle(p, title, f, Theme::mut().now(), cw + 6, b);
}
