#include "Studio/Ink/InkTool.h"

#include <QPainter>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"

InkTool::InkTool(QString icon_, QString text_, bool on_, std::function<void()> act, QWidget* parent)
    : KitControl(parent), icon(std::move(icon_)), text(std::move(text_)), on(on_), font_(KitFont::system(12, QFont::Medium)), showLabel_(on_) {
  action = std::move(act);
}

double InkTool::rowWidth() const { return showLabel_ ? std::ceil(KitFont::textWidth(text, font_)) + 42 : 36; }

void InkTool::setShowLabel(bool show) {
  if (show == showLabel_) return;
  showLabel_ = show;
  update();
}

void InkTool::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  if (on || hover()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, on ? 46 : 26));
    p.drawRoundedRect(b, b.height() / 2, b.height() / 2);
  }
  QColor ink(0xF5, 0xF5, 0xF7);
  QelIcon::drawSymbol(p, icon.toStdString(), {18, b.center().y()}, 14, ink);
  if (!showLabel_) return;
  p.setFont(font_);
  p.setPen(ink);
  p.drawText(QRectF(32, 0, b.width() - 32, b.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}
