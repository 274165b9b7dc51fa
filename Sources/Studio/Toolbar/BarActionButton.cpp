#include "Studio/Toolbar/BarActionButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"
#include "Studio/Header/HdrIcon.h"

BarActionButton::BarActionButton(const QString& title, Kind kind, std::optional<std::string> icon, QWidget* parent)
    : KitControl(parent), kind(kind), title(title), icon(std::move(icon)) {}

QFont BarActionButton::font() { return KitFont::spaced(KitFont::system(13, QFont::Medium), -0.13); }
QFont BarActionButton::countFont() { return KitFont::monoDigits(10, QFont::Bold); }

double BarActionButton::countWidth() const {
  if (!count) return 0;
  return std::max(16.0, std::ceil(QFontMetricsF(countFont()).horizontalAdvance(QString::number(*count))) + 8);
}

double BarActionButton::fitWidth() const {
  double c = count ? countWidth() + 8 : 0;
  return std::ceil(QFontMetricsF(font()).horizontalAdvance(title)) + titleX() + c + 14;
}

void BarActionButton::paint(QPainter& p) {
  QRectF b = bounds();
  double H = b.height();
  QColor fill;
  switch (kind) {
    case Kind::primary: fill = hover() ? Theme::btnHover().now() : Theme::btn().now(); break;
    case Kind::plain: fill = hover() ? Theme::s5().now() : Theme::s4().now(); break;
    case Kind::live: {
      QColor live = Theme::live().now();
      fill = hover() ? QColor::fromRgbF(live.redF() + (1 - live.redF()) * 0.08, live.greenF() + (1 - live.greenF()) * 0.08,
                                        live.blueF() + (1 - live.blueF()) * 0.08, live.alphaF())
                     : live;
      break;
    }
  }
  p.fillPath(roundedPath(b, 8), fill);
  if (kind == Kind::plain && Theme::isLight()) p.strokePath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 7.5), QPen(Theme::edge2().now(), 1));
  QColor fg = kind == Kind::plain ? Theme::fg().now() : QColor(Qt::white);
  if (kind == Kind::live) {
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    p.drawEllipse(QRectF(14, H / 2 - 4, 8, 8));
  } else if (icon) {
    HdrIcon::draw(p, *icon, QRectF(14, H / 2 - 6.5, 13, 13), fg);
  }
  QFont f = font();
  p.setFont(f);
  p.setPen(fg);
  double tw = std::ceil(QFontMetricsF(f).horizontalAdvance(title));
  p.drawText(QRectF(titleX(), 1, tw + 2, H), Qt::AlignLeft | Qt::AlignVCenter, title);
  if (count) {
    double w = countWidth();
    QRectF pill(titleX() + tw + 8, H / 2 - 8, w, 16);
    p.fillPath(roundedPath(pill, 8), QColor(255, 255, 255, 64));
    p.setFont(countFont());
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, QString::number(*count));
  }
}
