#include "Studio/Rail/RailButton.h"

#include <QPainter>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

RailButton::RailButton(const QString& t, const QString& s, QWidget* parent) : KitControl(parent), title(t), sym(s) {}

bool RailButton::tiny() const { return !title.isEmpty() && bounds().height() < 34; }
bool RailButton::shortOne() const { return !title.isEmpty() && bounds().height() < 56; }
bool RailButton::small() const { return !title.isEmpty() && !tiny() && bounds().height() < 44; }

QRectF RailButton::iconBox() const {
  double h = bounds().height(), mid = bounds().width() / 2;
  double top = title.isEmpty() || tiny() ? (h - 22) / 2 : small() ? 1 : shortOne() ? 5 : 11;
  return {mid - 12, top, 24, 22};
}

void RailButton::paint(QPainter& p) {
  QRectF b = bounds();
  double h = b.height();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape = roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 12);
  if (on) {
    p.fillPath(shape, Theme::s3().now());
    p.setPen(QPen(Theme::edge2().now(), 1));
    p.drawPath(shape);
  } else if (hover()) {
    p.fillPath(shape, Theme::s2().now());
  }
  bool fold = title.isEmpty();
  QColor iconInk = fold ? (hover() ? Theme::fg().now() : Theme::faint().now(0.77)) : (on || hover() ? Theme::fg().now() : Theme::mut().now());
  QColor titleInk = hover() ? Theme::fg().now() : Theme::mut().now();
  QRectF box = iconBox();
  double size = fold || small() ? 16 : 19;
  QelIcon::draw(p, sym.toStdString(), QRectF(box.center().x() - size / 2, box.center().y() - size / 2, size, size), iconInk);
  if (!fold && !tiny()) {
    QFont f = KitFont::system(small() ? 9.5 : 11, QFont::DemiBold);
    p.setFont(f);
    p.setPen(titleInk);
    double top = small() ? h - 14 : shortOne() ? h - 17 : 38;
    p.drawText(QRectF(0, top, b.width(), QFontMetricsF(f).height()), Qt::AlignHCenter | Qt::AlignTop, title);
  }
  if (badge && *badge >= 1) {
    QFont f = KitFont::monoDigits(10, QFont::Bold);
    QString n = QString::number(*badge);
    double w = std::max(QFontMetricsF(f).horizontalAdvance(n) + 8, 17.0);
    QRectF pill(box.right() + 10 - w, box.top() - 6, w, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(badgeHot ? Theme::live().now() : Theme::s4().now());
    p.drawRoundedRect(pill, 8.5, 8.5);
    p.setFont(f);
    p.setPen(badgeHot ? QColor(Qt::white) : Theme::isLight() ? QColor(0x1D, 0x1D, 0x1F) : QColor(Qt::white));
    p.drawText(pill, Qt::AlignCenter, QFontMetricsF(f).elidedText(n, Qt::ElideRight, pill.width()));
  } else if (dot) {
    QRectF d(box.right() - 4, box.top() - 2, 8, 8);
    p.setPen(Qt::NoPen);
    if (*dot == Dot::live) {
      QColor glow(0xFF, 0x3B, 0x4F, 60);
      p.setBrush(glow);
      p.drawEllipse(d.adjusted(-2, -2, 2, 2));
      p.setBrush(Theme::live().now(pulseA));
    } else {
      p.setBrush(Theme::ok().now());
    }
    p.drawEllipse(d);
  }
}
