#include "Studio/Sheets/SheetToggle.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/SwitchPaint.h"
#include "Kit/Theme.h"

namespace {
QFont hintFont() { return KitFont::spaced(KitFont::system(11), -0.11); }

// The hint's lines (16 points each) in a width.
double hintHeight(const QString& hint, double width) {
  if (hint.isEmpty()) return 0;
  QFontMetricsF m(hintFont());
  QRectF r = m.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, hint);
  return std::ceil(r.height() / m.lineSpacing()) * 16;
}
}  // namespace

SheetToggle::SheetToggle(const QString& t, const QString& h, bool o, std::function<void(bool)> c, QWidget* parent)
    : KitControl(parent), title(t), hint(h), on(o), change(std::move(c)), knob_(o ? 1 : 0) {}

std::optional<double> SheetToggle::fitHeight(double width) { return 39 + std::ceil(hintHeight(hint, std::min(width - 64, 400.0))); }

void SheetToggle::clicked() {
  on = !on;
  knob_.go(on ? 1 : 0, this);
  update();
  if (change) change(on);
}

void SheetToggle::paint(QPainter& p) {
  QRectF b = bounds();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(roundedPath(b, 10), (hover() ? Theme::s3() : Theme::s2()).now());
  SwitchPaint::track(p, QRectF(12, 12, 30, 18), on, knob_.t, isEnabled());
  p.setFont(KitFont::system(13, QFont::DemiBold));
  p.setPen(Theme::fg().now());
  p.drawText(QRectF(52, 10, b.width() - 64, 18), Qt::AlignLeft | Qt::AlignVCenter, title);
  p.setFont(hintFont());
  p.setPen(Theme::mut().now());
  p.drawText(QRectF(52, 30, std::min(b.width() - 64, 400.0), b.height() - 30), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, hint);
}

SheetEmpty::SheetEmpty(const QString& icon, const QString& title, const QString& text, QWidget* button, QWidget* parent)
    : KitView(parent), icon_(icon), title_(title), text_(text), button_(button) {
  button_->setParent(this);
}

void SheetEmpty::layoutChildren() {
  double W = bounds().width(), b = button_->sizeHint().width() / std::max(0.01, zoom());
  place(button_, {(W - b) / 2, 196, b, 32});
}

void SheetEmpty::paint(QPainter& p) {
  QRectF b = bounds();
  p.setRenderHint(QPainter::Antialiasing);
  QRectF well(b.width() / 2 - 28, 40, 56, 56);
  p.fillPath(roundedPath(well, 16), Theme::well().now());
  QelIcon::drawSymbol(p, icon_.toStdString(), well.center(), 26, Theme::mut().now());
  p.setFont(KitFont::system(15, QFont::DemiBold));
  p.setPen(Theme::fg().now());
  p.drawText(QRectF(20, 110, b.width() - 40, 22), Qt::AlignCenter, title_);
  p.setFont(KitFont::system(12));
  p.setPen(Theme::mut().now());
  p.drawText(QRectF(40, 138, b.width() - 80, 48), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text_);
}
