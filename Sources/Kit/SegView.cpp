#include "Kit/SegView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"

SegView::SegView(Options o, QString v, std::function<void(const QString&)> c, QWidget* parent)
    : KitView(parent), options(std::move(o)), value(std::move(v)), change(std::move(c)) {}

double SegView::segWidth() const { return (bounds().width() - 6) / double(std::max<size_t>(options.size(), 1)); }

QRectF SegView::segment(int k) const { return {3 + k * segWidth(), 3, segWidth(), bounds().height() - 6}; }

int SegView::segmentAt(double x) const {
  double seg = segWidth();
  if (seg <= 0) return -1;
  double k = std::trunc((x - 3) / seg);
  return k < 0 || k >= double(options.size()) ? -1 : int(k);
}

void SegView::paint(QPainter& p) {
  QRectF b = bounds();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(roundedPath(b, b.height() / 2), Theme::s2().now());
  QFont f = KitFont::spaced(KitFont::system(12, QFont::DemiBold), -0.1);
  f.setStyleStrategy(QFont::NoSubpixelAntialias);
  p.setFont(f);
  QFontMetricsF fm(f);
  for (size_t k = 0; k < options.size(); ++k) {
    QRectF r = segment(int(k));
    bool on = options[k].first == value;
    if (on) {
      QPainterPath seg = roundedPath(r, r.height() / 2);
      if (Theme::isLight(this)) p.fillPath(seg.translated(0, 1), QColor(0, 0, 0, 26));  // the soft shadow below
      p.fillPath(seg, (Theme::isLight(this) ? Theme::segOn() : Theme::s4()).now());
    }
    p.setPen((on ? Theme::fg() : Theme::mut()).now());
    double w = std::min(r.width() - 8, fm.horizontalAdvance(options[k].second));
    QString title = fm.elidedText(options[k].second, Qt::ElideRight, std::max(0.0, w));
    QRectF t(r.center().x() - w / 2, r.center().y() - fm.height() / 2, w, fm.height());
    p.drawText(t, Qt::AlignCenter | Qt::TextSingleLine, title);
  }
}

void SegView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  int k = segmentAt(toPoints(event->position()).x());
  if (k < 0) return;
  const QString& id = options[size_t(k)].first;
  if (id == value || disabled.count(id)) return;
  value = id;
  update();
  if (change) change(id);
}
