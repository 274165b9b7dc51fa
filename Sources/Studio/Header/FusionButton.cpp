#include "Studio/Header/FusionButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"
#include "Kit/Toast.h"
#include "Model/AppSettings.h"
#include "Studio/Header/HdrIcon.h"

FusionButton::FusionButton(QWidget* parent) : KitControl(parent) { syncTip(); }

bool FusionButton::on() {
  json v = AppSettings::shared().ui("linkViews");
  return !v.is_boolean() || v.get<bool>();
}

QFont FusionButton::font() {
  QFont f = KitFont::system(12, QFont::DemiBold);
  return KitFont::spaced(f, KitFont::kern(f));
}

double FusionButton::fitWidth() { return QFontMetricsF(font()).horizontalAdvance(label()) + 49; }

void FusionButton::syncTip() {
  setToolTip(on() ? "Fusion: Studio and Streamer work as one: switching never changes what is on air. Click for Focus."
                  : "Focus: only the view you have open works; the other one waits. Click for Fusion.");
}

void FusionButton::clicked() {
  json v = AppSettings::shared().ui("linkViews");
  AppSettings::shared().set({"ui", "linkViews"}, v.is_boolean() ? !v.get<bool>() : false);
  Toast::show(on() ? "Fusion: Studio and Streamer work as one" : "Focus: only the view you have open works; the other waits");
  if (onFlip) onFlip();
  syncTip();
  update();
  if (auto* kit = qobject_cast<KitView*>(parentWidget())) kit->relayout();
}

void FusionButton::paint(QPainter& p) {
  QRectF b = bounds();
  double h = b.height(), r = h / 2;
  bool isOn = on();
  QRectF ring = b.adjusted(1.5, 1.5, -1.5, -1.5);
  if (Theme::isLight()) {
    if (isOn) {
      p.fillPath(roundedPath(b.translated(0, 1), r), QColor(0, 0, 0, 26));
      p.fillPath(roundedPath(b, r), Qt::white);
      p.strokePath(roundedPath(ring, r - 1.5), QPen(QColor(0, 0, 0, 13), 3));
    } else {
      p.fillPath(roundedPath(b, r), QColor(0, 0, 0, 13));
    }
  } else if (isOn) {
    p.fillPath(roundedPath(b, r), QColor(54, 58, 65));
    p.strokePath(roundedPath(ring, r - 1.5), QPen(QColor(33, 36, 41), 3));
  } else {
    p.fillPath(roundedPath(b, r), QColor(33, 36, 41));
  }
  QColor tint = isOn ? QColor(76, 141, 255) : hover() ? Theme::fg().now() : Theme::mut().now();
  HdrIcon::draw(p, isOn ? "link" : "focus", QRectF(14, h / 2 - 7, 14, 14), tint);
  p.setFont(font());
  p.setPen(isOn || hover() ? Theme::fg().now() : Theme::mut().now());
  p.drawText(QRectF(35, 0, b.width() - 35, h), Qt::AlignLeft | Qt::AlignVCenter, label());
}
