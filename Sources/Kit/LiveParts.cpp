#include "Kit/LiveParts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/ShText.h"

ShLiveTag::ShLiveTag(const QString& t, bool o, QWidget* parent) : KitView(parent), text(t), on(o) {}

void ShLiveTag::setState(const QString& t, bool o) {
  if (t == text && o == on) return;
  text = t;
  on = o;
  update();
}

QFont ShLiveTag::font() { return ShText::font(12, QFont::Bold, 0.96); }

double ShLiveTag::widthFor(const QString& t) { return std::ceil(ShText::width(t, font())) + 27; }

void ShLiveTag::paint(QPainter& p, const QString& t, bool o, const QRectF& r) {
  p.fillPath(roundedPath(r, 6), o ? Theme::live().now() : QColor(0, 0, 0, 153));
  p.setPen(Qt::NoPen);
  p.setBrush(o ? QColor(Qt::white) : QColor(0x8A, 0x93, 0xA6));
  p.drawEllipse(QRectF(r.left() + 8, r.center().y() - 3, 6, 6));
  QFont f = font();
  ShText::line(p, t, f, o ? QColor(Qt::white) : QColor(0xCF, 0xD6, 0xE4), r.left() + 20, r.center().y(), ShText::width(t, f));
}

void ShLiveTag::paint(QPainter& p) { paint(p, text, on, rect()); }

ShLiveCap::ShLiveCap(const QString& t, QWidget* parent) : KitView(parent), text(t) { setAttribute(Qt::WA_TransparentForMouseEvents); }

QFont ShLiveCap::font() { return ShText::font(11, QFont::Normal, -0.11); }

QSize ShLiveCap::fit() const {
  QFont f = font();
  return {int(std::ceil(ShText::width(text, f))) + 2, int(std::ceil(ShText::height(f)))};
}

void ShLiveCap::paint(QPainter& p) {
  QFont f = font();
  double w = ShText::width(text, f), mid = ShText::height(f) / 2;
  // A soft shadow one point below the text keeps it readable on bright pictures.
  for (auto [dx, dy, a] : {std::tuple{0.0, 1.0, 90}, {0.0, 2.0, 40}, {-1.0, 1.0, 30}, {1.0, 1.0, 30}})
    ShText::line(p, text, f, QColor(0, 0, 0, a), 1 + dx, mid + dy, w);
  ShText::line(p, text, f, QColor(255, 255, 255, 179), 1, mid, w);
}

LiveFade::LiveFade(QWidget* parent) : KitView(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

Token LiveFade::backdrop() { return Token{Theme::bg().dark, Theme::s2().light}; }

void LiveFade::paint(QPainter& p) {
  QColor c = backdrop().now();
  p.fillRect(QRectF(0, 0, width(), 18), c);
  QLinearGradient g(0, 18, 0, 36);
  QColor top = c, bottom = c;
  top.setAlphaF(c.alphaF() * 0.75f);
  bottom.setAlphaF(0);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(QRectF(0, 18, width(), 18), g);
}
