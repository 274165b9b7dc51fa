#include "Kit/QelIconButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"

QelIconButton::QelIconButton(const QString& t, const QString& i, double size, const QFont& f, double r, std::function<void()> act,
                             QWidget* parent)
    : KitControl(parent), title(t), icon(i), iconSize(size), font(f.pixelSize() > 0 ? f : KitFont::system(13, QFont::Medium)), radius(r) {
  action = std::move(act);
}

QFont QelIconButton::titleFont() const { return KitFont::spaced(font, KitFont::kern(font)); }

int QelIconButton::fitWidth() const {
  const bool hasIcon = !icon.isEmpty();
  double w = padL + (hasIcon ? iconSize : 0) + (hasIcon && !title.isEmpty() ? gap : 0) + KitFont::textWidth(title, titleFont()) + padR;
  return int(std::ceil(w));
}

QRectF QelIconButton::iconRect() const {
  double tw = KitFont::textWidth(title, titleFont());
  double w = tw + (icon.isEmpty() ? 0 : (title.isEmpty() ? iconSize : iconSize + gap));
  // Design points, as the painter is scaled by the zoom.
  QRectF b = bounds();
  double x = title.isEmpty() ? (b.width() - w) / 2 : std::max(padL, (b.width() - w - padL - padR) / 2 + padL);
  return {x, (b.height() - iconSize) / 2, iconSize, iconSize};
}

void QelIconButton::paint(QPainter& p) {
  QRectF b = bounds();  // design points: the painter is already scaled by the zoom
  QPainterPath shape = roundedPath(b, radius);
  std::optional<QColor> back = hovering() && hoverBg ? hoverBg() : std::nullopt;
  if (!back && bg) back = bg();
  if (back) p.fillPath(shape, *back);
  if (hovering() && hoverBorder)
    if (auto line = hoverBorder())
      p.strokePath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5), QPen(*line, 1));
  QColor text = hovering() ? hoverFg() : fg();
  QRectF ir = iconRect();
  double x = ir.left();
  if (!icon.isEmpty()) {
    QColor ic = iconFg ? iconFg() : text;
    QelIcon::draw(p, QelIcon::symbol(icon.toStdString()), ir, ic, 1.75);
    x += iconSize + gap;
  }
  if (title.isEmpty()) return;
  QFont f = titleFont();
  f.setStyleStrategy(QFont::NoSubpixelAntialias);
  QFontMetricsF fm(f);
  double avail = std::max(0.0, b.width() - x - 2);
  QString shown = fm.horizontalAdvance(title) > avail ? fm.elidedText(title, Qt::ElideRight, avail) : title;
  p.setFont(f);
  p.setPen(text);
  p.drawText(QRectF(x, 0, avail + 2, b.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

QelLabel::QelLabel(const QString& text, QWidget* parent) : SXLabel(text, parent) {
  QFont f = font();
  f.setStyleStrategy(QFont::NoSubpixelAntialias);
  setFont(f);
}

const QImage& BrandIcon::image() {
  static const QImage mark = [] {
    QImage img(128, 128, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 128, 128);
    g.setColorAt(0, QColor(0x29, 0x97, 0xFF));
    g.setColorAt(1, QColor(0x00, 0x4E, 0xB0));
    p.fillPath(roundedPath(QRectF(4, 4, 120, 120), 28), g);
    // A lens ring and a rising light: a camera that is live.
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(30, 30, 60, 60));
    p.setBrush(QColor(0xFF, 0x37, 0x5F));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(86, 22, 20, 20));
    return img;
  }();
  return mark;
}
