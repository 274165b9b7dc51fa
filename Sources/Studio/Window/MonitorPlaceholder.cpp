#include "Studio/Window/MonitorPlaceholder.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"

MonitorPlaceholder::MonitorPlaceholder(bool program, QWidget* parent) : KitView(parent), program_(program) {
  setObjectName(program ? "pgm" : "pvw");
}

QRectF MonitorPlaceholder::pictureFrame() const {
  double w = bounds().width();
  return QRectF(0, 28, w, std::round(w * 9 / 16));
}

MonitorPlaceholder::Edge MonitorPlaceholder::tallyEdge() const {
  bool light = Theme::isLight(this);
  QColor color = program_ ? (light ? Theme::live().light : QColor(0xFF, 0x3B, 0x4F, int(0.45 * 255))) : Theme::pvwLine().in(light);
  return Edge{pictureFrame(), color.toRgb(), light ? 1.5 : 1.0};
}

void MonitorPlaceholder::paint(QPainter& p) {
  QFont font = KitFont::spaced(KitFont::system(11, QFont::Bold), 0.4);
  p.setFont(font);
  p.setPen(program_ ? Theme::pgmName().now() : Theme::pvwName().now());
  p.drawText(QRectF(2, 2, bounds().width(), 18), Qt::AlignLeft | Qt::AlignVCenter, program_ ? "PROGRAM" : "PREVIEW");
  QRectF pic = pictureFrame();
  QPainterPath clip = roundedPath(pic, 6);
  p.fillPath(clip, Qt::black);
  Edge edge = tallyEdge();
  p.setPen(QPen(edge.color, edge.width));
  p.setBrush(Qt::NoBrush);
  double in = edge.width / 2;
  p.drawPath(roundedPath(pic.adjusted(in, in, -in, -in), 6 - in));
}
