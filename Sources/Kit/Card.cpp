#include "Kit/Card.h"

#include <QFontMetricsF>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/EdInk.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"

Card::Card(const std::vector<QWidget*>& rows, QWidget* parent)
    : FlatView(Theme::sheetSection(), 12, parent), body_(new Stack(8, QMarginsF(14, 12, 14, 12), this)) {
  setBorder(EdInk::cardLine());
  body_->setItems(rows);
}

void Card::layoutChildren() { body_->setGeometry(rect()); }

std::map<QString, bool>& FoldCard::remembered() {
  static std::map<QString, bool> m;
  return m;
}

FoldCard::FoldCard(const QString& title, bool open, bool on, QWidget* extra, const std::vector<QWidget*>& rows, QWidget* parent)
    : FlatView(std::nullopt, 12, parent),
      isOn(on),
      title_(title),
      head_(new SXLabel(title.toUpper(), this)),
      extra_(extra),
      body_(new Stack(6, QMarginsF(12, 0, 12, 10), this)),
      open_(remembered().count(title) ? remembered()[title] : open),
      turn_(open_ ? 1 : 0) {
  head_->setAttrText(attr(title.toUpper(), KitFont::system(11, QFont::Bold), EdInk::head().dark, 0.84));
  head_->setInk(EdInk::head());
  head_->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (extra_) extra_->setParent(this);
  body_->setItems(rows);
  body_->setVisible(open_);
  setMouseTracking(true);
}

std::optional<double> FoldCard::fitHeight(double width) { return open_ ? 36 + body_->fitHeight(width).value_or(0) : 36.0; }

void FoldCard::layoutChildren() {
  int w = width();
  head_->setGeometry(12, 11, std::max(0, w - 80), 14);
  if (extra_) extra_->move(w - 12 - 20 - extra_->width(), (36 - extra_->height()) / 2);
  body_->setGeometry(0, 36, w, open_ ? int(std::lround(body_->fitHeight(w).value_or(0))) : 0);
}

void FoldCard::setOpen(bool open) {
  open_ = open;
  remembered()[title_] = open;
  body_->setVisible(open);
  turn_.go(open ? 1 : 0, this, 0.15);
  layoutChildren();
  // The stacks above grow or shrink with the card.
  for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (auto* k = qobject_cast<KitView*>(w)) k->relayout();
    QCoreApplication::postEvent(w, new QEvent(QEvent::LayoutRequest));
  }
  update();
}

void FoldCard::setHover(bool hover) {
  if (hover == hover_) return;
  hover_ = hover;
  head_->setInk(hover ? EdInk::headHover() : EdInk::head());
  update();
}

void FoldCard::mouseMoveEvent(QMouseEvent* event) { setHover(event->position().y() < 36); }
void FoldCard::leaveEvent(QEvent*) { setHover(false); }

void FoldCard::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->position().y() < 36 && rect().contains(event->position().toPoint())) setOpen(!open_);
}

void FoldCard::paint(QPainter& p) {
  QPainterPath shape = roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
  p.fillPath(shape, Theme::sheetSection().now());
  p.strokePath(shape, QPen(isOn ? QColor::fromRgbF(0.298f, 0.553f, 1.0f, 0.35f) : EdInk::cardLine().now(), 1));
  if (hover_) p.fillPath(roundedPath(QRectF(0.5, 0.5, width() - 1, 35), 12), Theme::tint(0.03).now());
  QPainterPath chevron;
  chevron.moveTo(-3.5, -1.75);
  chevron.lineTo(0, 1.75);
  chevron.lineTo(3.5, -1.75);
  p.save();
  p.translate(width() - 18, 18);
  p.rotate(turn_.t * 180);
  p.strokePath(chevron, QPen((hover_ ? EdInk::headHover() : EdInk::head()).now(0.8), 1.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.restore();
}

ChipView::ChipView(const QString& t, Token b, Token f, const QFont& fo, double px, double r, double k, QWidget* parent)
    : KitView(parent), text(t), bg(std::move(b)), fg(std::move(f)), font(fo), padX(px), radius(r), kern(k) {}

QSize ChipView::sizeHint() const {
  return {int(2 * padX) + KitFont::textWidth(text, KitFont::spaced(font, kern)), int(QFontMetricsF(font).height()) + 8};
}

void ChipView::paint(QPainter& p) {
  QRectF b = bounds();  // design points: the painter is already scaled by the zoom
  if (glow && !Theme::isLight()) {
    QColor c = glow->color.now(glow->opacity);
    int steps = std::max(1, int(glow->blur / 2));
    for (int i = steps; i >= 1; --i) {
      QColor ci = c;
      ci.setAlphaF(c.alphaF() / float(steps + 1));
      p.fillPath(roundedPath(b.adjusted(-i, -i, i, i), radius + i), ci);
    }
  }
  p.fillPath(roundedPath(b, radius), bg.now());
  if (border) p.strokePath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius - 0.5)), QPen(border->now(), 1));
  QFont f = KitFont::spaced(font, kern);
  p.setFont(f);
  p.setPen(fg.now());
  p.drawText(b.translated(kern / 2, 0), Qt::AlignCenter, text);
}

EmptyBox::EmptyBox(const QString& t, QWidget* parent) : KitView(parent), text(t) {}

void EmptyBox::paint(QPainter& p) {
  QRectF b = bounds();
  QPen pen(Theme::line2().now(), 1, Qt::CustomDashLine);
  pen.setDashPattern({4, 3});
  p.strokePath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 8), pen);
  QFont f = KitFont::spaced(KitFont::system(13), -0.1);
  QFontMetricsF fm(f);
  QString shown = fm.elidedText(text, Qt::ElideRight, std::max(0, int(b.width()) - 36));
  p.setFont(f);
  p.setPen(Theme::mut().now());
  p.drawText(b, Qt::AlignCenter, shown);
}
