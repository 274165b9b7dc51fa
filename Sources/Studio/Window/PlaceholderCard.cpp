#include "Studio/Window/PlaceholderCard.h"

#include <QPainter>

#include "Kit/KitFont.h"

PlaceholderCard::PlaceholderCard(const QString& title, QWidget* parent) : FlatView(Theme::s1(), 16, parent), title_(title) {
  card(16);
  setObjectName(title);
}

void PlaceholderCard::paint(QPainter& p) {
  FlatView::paint(p);
  QFont font = KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.13);
  p.setFont(font);
  p.setPen(Theme::faint().now());
  p.drawText(bounds(), Qt::AlignCenter, title_);
}
