#include "Studio/Toolbar/ToolTile.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"
#include "Studio/Header/HdrIcon.h"

namespace {
const Token& recordOnFill() {
  static const Token t{QColor(255, 59, 78, int(0.14 * 255)), QColor(209, 23, 58, int(0.12 * 255))};
  return t;
}
const Token& offOutline() {
  static const Token t{QColor(0, 0, 0, 0), QColor(0, 0, 0, int(0.08 * 255))};
  return t;
}
QFont badgeFont() { return KitFont::system(10, QFont::Bold); }
}  // namespace

ToolTile::ToolTile(const QString& name, const QString& title, const std::string& icon, bool record, bool on, QWidget* parent)
    : KitControl(parent), name(name), sym(icon), record(record), on(on), title(title) {
  setObjectName(name);
}

QFont ToolTile::labelFont() { return KitFont::spaced(KitFont::system(11, QFont::DemiBold), 0.105); }

double ToolTile::fitWidth() const { return std::max(52.0, QFontMetricsF(labelFont()).horizontalAdvance(title) + 4); }

QRectF ToolTile::square() const {
  QRectF sq((bounds().width() - 38) / 2, 4, 38, 38);
  return down_ ? sq.adjusted(0.76, 0.76, -0.76, -0.76) : sq;
}

QRectF ToolTile::badgeRect() const {
  if (!badge) return {};
  QRectF sq = square();
  double b = std::max(17.0, QFontMetricsF(badgeFont()).horizontalAdvance(QString::number(*badge)) + 10);
  return QRectF(sq.right() + 6 - b, sq.top() - 5, b, 17);
}

void ToolTile::paint(QPainter& p) {
  QRectF sq = square();
  QPainterPath shape = roundedPath(sq, 16);
  p.fillPath(shape, on ? (record ? recordOnFill().now() : Theme::accTint().now()) : hover() ? Theme::s3().now() : Theme::s2().now());
  if (!on) p.strokePath(roundedPath(sq.adjusted(0.5, 0.5, -0.5, -0.5), 16), QPen(offOutline().now(), 1));
  QPointF c = sq.center();
  if (record) {
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::live().now());
    if (on) p.drawRoundedRect(QRectF(c.x() - 6.5, c.y() - 6.5, 13, 13), 3, 3);
    else p.drawEllipse(QRectF(c.x() - 7, c.y() - 7, 14, 14));
  } else {
    QColor ink = on ? Theme::tileOnFg().now() : hover() ? Theme::fg().now() : Theme::mut().now();
    if (HdrIcon::has(sym)) HdrIcon::draw(p, sym, QRectF(c.x() - 9, c.y() - 9, 18, 18), ink);
    else QelIcon::drawSymbol(p, sym, c, 15, ink);
  }
  if (badge) {
    QRectF b = badgeRect();
    p.fillPath(roundedPath(b.adjusted(-2, -2, 2, 2), 12), Theme::s1().now());
    p.fillPath(roundedPath(b, 12), Theme::acc().now());
    p.setFont(badgeFont());
    p.setPen(Qt::white);
    p.drawText(b, Qt::AlignCenter, QString::number(*badge));
  }
  QFont f = labelFont();
  p.setFont(f);
  p.setPen(hover() || on ? Theme::fg().now() : Theme::mut().now());
  double tw = QFontMetricsF(f).horizontalAdvance(title);
  p.drawText(QRectF((bounds().width() - tw) / 2, 48, tw + 1, 14), Qt::AlignLeft | Qt::AlignTop, title);
}

void ToolTile::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (onMenu) onMenu(*this, event);
    else event->ignore();
    return;
  }
  if (event->button() != Qt::LeftButton) return event->ignore();
  if ((event->modifiers() & Qt::ControlModifier) && onMenu) {
    menuDown_ = true;
    onMenu(*this, event);
    return;
  }
  down_ = true;
  update();
}

void ToolTile::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->ignore();
  if (menuDown_) {
    menuDown_ = false;
    return;
  }
  down_ = false;
  update();
  if (rect().contains(event->position().toPoint()) && onClick) onClick();
}
