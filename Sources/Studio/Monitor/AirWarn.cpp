#include "Studio/Monitor/AirWarn.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"

namespace {
QFont warnFont() { return KitFont::system(11, QFont::DemiBold); }
}  // namespace

AirWarn::AirWarn(QWidget* parent) : KitView(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

QString AirWarn::shown() const { return pvw ? body : body + "  ·  Not shown to viewers"; }

QSizeF AirWarn::fit(double widest) const {
  QFontMetricsF m(warnFont());
  double w = std::min(std::ceil(m.horizontalAdvance(shown())) + 34, widest);
  QRectF wrapped = m.boundingRect(QRectF(0, 0, std::max(w - 34, 10.0), 1e6), Qt::TextWordWrap, shown());
  return {w, std::ceil(wrapped.height()) + 10};
}

void AirWarn::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  QColor bg = pvw ? QColor(20, 20, 24, 215) : QColor(70, 12, 18, 225);
  p.fillPath(roundedPath(b, 8), bg);
  p.setBrush(Theme::amber().now());
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(14, b.height() / 2), 3.5, 3.5);
  p.setPen(Qt::white);
  p.setFont(warnFont());
  p.drawText(b.adjusted(24, 5, -10, -5), Qt::TextWordWrap | Qt::AlignVCenter, shown());
}
