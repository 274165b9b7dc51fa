#include "Studio/Sheets/SlidesBusy.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"
#include "Studio/Header/Spinner.h"

QPointer<SlidesBusy>& SlidesBusy::current() {
  static QPointer<SlidesBusy> card;
  return card;
}

SlidesBusy::SlidesBusy(QWidget* parent) : KitView(parent), spin_(new Spinner(this)) { setObjectName("SlidesBusy"); }

void SlidesBusy::set(const QString& step, int done, int total) {
  if (total >= 1) {
    line = QString("Drawing slide %1 of %2…").arg(done).arg(total);
    frac = std::clamp(double(done) / total, 0.0, 1.0);
  } else {
    line = step;
    frac = 0.04;
  }
  update();
}

void SlidesBusy::layoutChildren() { place(spin_, {(bounds().width() - 24) / 2, 25, 24, 24}); }

void SlidesBusy::paint(QPainter& p) {
  QRectF b = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
  p.setRenderHint(QPainter::Antialiasing);
  QPen dashed(Theme::edge2().now(), 1);
  dashed.setDashPattern({4, 3});
  p.setPen(dashed);
  p.setBrush(Theme::s2().now());
  p.drawPath(roundedPath(b, 12));
  double W = bounds().width();
  p.setPen(Theme::fg().now());
  p.setFont(KitFont::system(13, QFont::DemiBold));
  p.drawText(QRectF(12, 60, W - 24, 18), Qt::AlignCenter, line);
  QRectF bar((W - 0.7 * W) / 2, 88, 0.7 * W, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(Theme::well().now());
  p.drawRoundedRect(bar, 3, 3);
  p.setBrush(Theme::acc().now());
  p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * frac, bar.height()), 3, 3);
  p.setPen(Theme::mut().now());
  p.setFont(KitFont::system(12));
  p.drawText(QRectF(12, 104, W - 24, 18), Qt::AlignCenter, "Big decks take a moment. You can keep working.");
}
