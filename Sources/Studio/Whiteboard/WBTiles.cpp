#include "Studio/Whiteboard/WBTiles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Engine/Sources/BoardDrawing.h"
#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

void WBGridRow::layoutChildren() {
  double cell = (bounds().width() - (cols - 1) * gap) / cols;
  int k = 0;
  for (auto* kid : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    place(kid, {(k % cols) * (cell + gap), (k / cols) * (rowH + gap), cell, rowH});
    ++k;
  }
}

namespace {
HoverRow* tile(std::function<void()> pick, HoverRow::Draw draw) {
  auto* row = new HoverRow(std::move(pick), std::move(draw));
  row->hoverFill = Token{Qt::transparent, Qt::transparent};
  row->radius = 12;
  return row;
}

void label(QPainter& p, const QString& text, QFont font, const QColor& ink, const QRectF& box, Qt::Alignment align) {
  font = KitFont::spaced(font, -0.1);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(box, align, QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}
}  // namespace

namespace WBTiles {
HoverRow* background(const std::string& kind, const QString& name, bool selected, std::function<void()> pick) {
  return tile(std::move(pick), [kind, name, selected](QPainter& p, const QRectF& r, bool) {
    p.setRenderHint(QPainter::Antialiasing);
    bool light = Theme::isLight();
    p.fillPath(roundedPath(r, 12), Theme::s2().now());
    if (selected) p.strokePath(roundedPath(r.adjusted(1, 1, -1, -1), 11), QPen(Theme::acc().now(), 2));
    else if (light) p.strokePath(roundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), 11.5), QPen(QColor(0, 0, 0, 20), 1));
    QRectF preview(r.center().x() - 22, 8, 44, 26);
    p.save();
    p.setClipPath(roundedPath(preview, 6));
    p.translate(preview.topLeft());
    BoardDrawing::background(p, kind, preview.width(), preview.height());
    p.restore();
    p.strokePath(roundedPath(preview.adjusted(0.5, 0.5, -0.5, -0.5), 6), QPen(QColor(0, 0, 0, 31), 1));
    QRectF line(4, 48 - 9, r.width() - 8, 18);
    label(p, name, KitFont::system(12), selected ? Theme::fg().now() : Theme::mut().now(), line, Qt::AlignCenter);
  });
}

HoverRow* board(const QString& name, int pages, bool current, std::function<void()> pick) {
  return tile(std::move(pick), [name, pages, current](QPainter& p, const QRectF& r, bool) {
    p.setRenderHint(QPainter::Antialiasing);
    bool light = Theme::isLight();
    QPainterPath shape = roundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), 12);
    QColor blue = light ? QColor(0, 98, 196) : QColor(79, 141, 255);
    QColor fill = current ? QColor(blue.red(), blue.green(), blue.blue(), light ? 31 : 26)
                          : (light ? QColor(240, 240, 243) : QColor(255, 255, 255, 8));
    QColor edge = current ? QColor(blue.red(), blue.green(), blue.blue(), 153) : (light ? QColor(0, 0, 0, 20) : QColor(255, 255, 255, 18));
    p.fillPath(shape, fill);
    p.strokePath(shape, QPen(edge, 1));
    QRectF icon(8, (r.height() - 30) / 2, 30, 30);
    p.fillPath(roundedPath(icon, 8), Theme::s3().now());
    QelIcon::drawSymbol(p, "pencil", icon.center(), 13, Theme::fg().now());
    double w = std::max(r.width() - 90, 0.0), mid = r.center().y();
    label(p, name, KitFont::system(13, QFont::DemiBold), Theme::fg().now(), {48, mid - 8 - 9, w, 18}, Qt::AlignLeft | Qt::AlignVCenter);
    label(p, QString("%1 page%2").arg(pages).arg(pages >= 2 ? "s" : ""), KitFont::system(12), Theme::mut().now(), {48, mid + 9 - 8, w, 16},
          Qt::AlignLeft | Qt::AlignVCenter);
  });
}
}  // namespace WBTiles
