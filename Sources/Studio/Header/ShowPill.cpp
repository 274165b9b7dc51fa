#include "Studio/Header/ShowPill.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"
#include "Studio/Header/HdrIcon.h"

ShowPill::ShowPill(QWidget* parent) : KitControl(parent) {}

QFont ShowPill::font() { return KitFont::system(13, QFont::DemiBold); }

QString ShowPill::trimmed(const QString& title) {
  auto blank = [](QChar c) { return c != '\n' && c != '\r' && (c == '\t' || c.category() == QChar::Separator_Space); };
  qsizetype a = 0, b = title.size();
  while (a < b && blank(title[a])) ++a;
  while (b > a && blank(title[b - 1])) --b;
  return title.mid(a, b - a);
}

double ShowPill::extra(const QString& title) { return trimmed(title) != title ? 54 : 39; }

double ShowPill::titleWidth() const {
  double tw = KitFont::textWidth(trimmed(title), KitFont::spaced(font(), KitFont::kern(font())));
  return std::min(220 - extra(title), tw);
}

void ShowPill::placeDots() {
  QRectF dot(titleWidth() + 36, (bounds().height() - 7) / 2, 7, 7);
  for (auto* kid : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (std::abs(kid->width() / zoom() - 7) < 0.5) place(kid, dot);
}

void ShowPill::childEvent(QChildEvent* event) {
  KitControl::childEvent(event);
  if (event->added()) QMetaObject::invokeMethod(this, [this] { placeDots(); }, Qt::QueuedConnection);
}

void ShowPill::paint(QPainter& p) {
  QRectF b = bounds();
  p.fillPath(roundedPath(b, 8), Theme::s2().now());
  double tw = titleWidth();
  QFont f = KitFont::spaced(font(), KitFont::kern(font()));
  p.setFont(f);
  p.setPen(Theme::fg().now());
  QString shown = QFontMetricsF(f).elidedText(trimmed(title), Qt::ElideRight, tw + 0.5);
  p.drawText(QRectF(11, 0, tw + 1, b.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  p.setOpacity(p.opacity() * 0.7);
  HdrIcon::draw(p, "chevron", QRectF(tw + 17, b.height() / 2 - 5.5, 11, 11), Theme::fg().now());
}
