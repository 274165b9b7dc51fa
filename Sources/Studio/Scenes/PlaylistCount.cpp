#include "Studio/Scenes/PlaylistCount.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Studio/Scenes/SceneInk.h"

namespace {
QFont countFont() { return KitFont::monoDigits(10, QFont::Bold); }
}  // namespace

PlaylistCount::PlaylistCount(int count, QWidget* parent) : KitView(parent), n(count) {}

double PlaylistCount::fitWidth() const { return std::ceil(QFontMetricsF(countFont()).horizontalAdvance(QString::number(n))) + 21 + 6; }

void PlaylistCount::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  p.fillPath(roundedPath(b, 6), SceneInk::playlist().now(0.85));
  QelIcon::draw(p, "list", QRectF(6, (b.height() - 11) / 2, 11, 11), Qt::white, 1.6);
  p.setFont(countFont());
  p.setPen(Qt::white);
  p.drawText(QRectF(21, 0, b.width() - 21, b.height()), Qt::AlignLeft | Qt::AlignVCenter, QString::number(n));
}
