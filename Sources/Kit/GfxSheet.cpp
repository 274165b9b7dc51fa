#include "Kit/GfxSheet.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/HoverRow.h"
#include "Kit/KitFont.h"
#include "Kit/LiveParts.h"
#include "Kit/QelIcon.h"
#include "Kit/SXLabel.h"
#include "Kit/SheetDivider.h"
#include "Kit/ModalOverlay.h"
#include "Kit/ShIconButton.h"
#include "Kit/Stack.h"
#include "Kit/StatusChip.h"
#include "Kit/Tooltips.h"

namespace {
double roundAway(double v) { return std::round(v); }

// The width a foot item asks for: its natural width, else its frame's.
double itemWidth(QWidget* w) {
  int natural = w->sizeHint().width();
  return natural > 0 ? natural : w->width();
}

}  // namespace

const std::map<std::string, std::string>& GfxSheet::qelIcon() {
  static const std::map<std::string, std::string> map{
      {"book", "book"},   {"music.quarternote.3", "lyrics"}, {"rectangle.on.rectangle", "presentation"},
      {"film", "film"},   {"heart.fill", "heart"},           {"globe", "globe"},
      {"text.alignleft", "type"}, {"lower", "lower"},       {"screen-share", "screen-share"},
      {"phone", "phone"}};
  return map;
}

GfxSheet::GfxSheet(const QString& i, Tone t, const QString& title, const QString& sub, QWidget* parent)
    : KitView(parent), tone(t), icon(i) {
  setObjectName("GfxSheet");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  vStack = new Stack(14, QMarginsF(20, 18, 20, 18));
  sStack = new Stack(16, QMarginsF(22, 16, 22, 18));
  vBack = new FlatView(LiveFade::backdrop(), 0, this);
  titleL = label(title, KitFont::system(17, QFont::DemiBold), Theme::fg());
  titleL->setAttrText(attr(title, KitFont::system(17, QFont::DemiBold), QColor(), -0.17));
  titleL->setInk(Theme::fg());
  titleL->setParent(this);
  subL = new QLabel(sub, this);
  subL->setTextFormat(Qt::PlainText);
  subL->setWordWrap(true);
  subL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  subL->setFont(KitFont::system(13));
  for (QWidget* l : {static_cast<QWidget*>(titleL), static_cast<QWidget*>(subL)}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPointer<GfxSheet> self(this);
  closeB = new ShIconButton("close", 16, [self] { if (self) self->closeSheet(); }, this);
  popB = new ShIconButton("external", 15, [self] { if (self) self->popOut(); }, this);
  Tooltips::setTip(closeB, "Close (Esc)");
  Tooltips::setTip(popB, "Pop out into its own window (move it anywhere, another screen too)");
  vScroll = new StackScroll(vStack, this);
  sScroll = new StackScroll(sStack, this);
  foot = new FlatView(std::nullopt, 0, this);
}

GfxSheet::~GfxSheet() { entrance_.finish(); }

QRectF GfxSheet::tileRect() const { return cardMode() ? QRectF(20, 13, 38, 38) : QRectF(22, 18, 44, 44); }

std::pair<QColor, QColor> GfxSheet::toneColors(Tone t) {
  switch (t) {
    case Tone::violet: return {QColor(0xA7, 0x7B, 0xFF), QColor(0x6D, 0x4B, 0xF0)};
    case Tone::amber: return {QColor(0xF5, 0xB8, 0x3D), QColor(0xE0, 0x8A, 0x1F)};
    case Tone::green: return {QColor(0x3D, 0xD6, 0x8C), QColor(0x1F, 0x9D, 0x5C)};
    case Tone::blue: break;
  }
  QColor c = Theme::btn().now();
  return {c, c};
}

QBrush GfxSheet::tileBrush() const {
  if (tone == Tone::blue) return Theme::btn().now();
  // −45°: from the top-left corner to the bottom-right one (y grows downwards).
  QRectF r = tileRect();
  auto [a, b] = toneColors(tone);
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

void GfxSheet::paint(QPainter& p) {
  // The sub line is a plain wrapping label: its colour follows the appearance being drawn.
  QPalette pal = subL->palette();
  pal.setColor(QPalette::WindowText, Theme::mut().now());
  if (pal != subL->palette()) subL->setPalette(pal);
  QRectF r = tileRect();
  p.fillPath(roundedPath(r, 12), tileBrush());
  std::string name = icon.toStdString();
  auto mapped = qelIcon().find(name);
  QColor ink = Theme::icon().now();
  if (mapped != qelIcon().end())
    QelIcon::draw(p, mapped->second, QRectF(r.center().x() - 11, r.center().y() - 11, 22, 22), ink, 1.75);
  else
    QelIcon::drawSymbol(p, name, r.center(), 19, ink);
}

void GfxSheet::layoutHeader(double W) {
  const bool card = cardMode();
  const double c = card ? 32 : 40, titleX = card ? 72 : 80, m = card ? 22.5 : 30.5, s = card ? 35 : 46;
  closeB->setGeometry(wholeFrame(W - 52, c - 15, 30, 30));
  double x = W - 52 - 14;
  bool pop = !popWindow && overlay;
  popB->setVisible(pop);
  if (pop) {
    popB->setGeometry(wholeFrame(x - 20, c - 15, 30, 30));
    x = x - 20 - 10;
  }
  if (statusChip) {
    double cw = std::min(0.42 * W, statusChip->naturalWidth());
    statusChip->setGeometry(wholeFrame(x - cw, c - 14, cw, 28));
    x = x - cw - 14;
  }
  for (auto it = headExtras.rbegin(); it != headExtras.rend(); ++it) {
    if ((*it)->parentWidget() != this) (*it)->setParent(this), (*it)->show();
    (*it)->setGeometry(wholeFrame(x - 30, c - 15, 30, 30));
    x = x - 30 - 4;
  }
  double tw = std::max(100.0, x - (headExtras.empty() ? 0 : 10) - titleX);
  double th = std::ceil(QFontMetricsF(titleL->font()).height());
  double line = std::ceil(QFontMetricsF(subL->font()).lineSpacing());
  double sh = subL->text().isEmpty() ? 16 : std::min<double>(subL->heightForWidth(int(tw)), 2 * line);
  double g = sh >= 17 ? (sh - 17) / 2 : 0;
  titleL->setGeometry(wholeFrame(titleX, roundAway(m - th / 2 - g), tw, th));
  subL->setGeometry(wholeFrame(titleX, roundAway(s - g), tw, std::ceil(sh)));
}

void GfxSheet::layoutFoot(double W, double F) {
  foot->setGeometry(wholeFrame(0, height() - F, W, F));
  auto isSpacer = [](QWidget* w) { return qobject_cast<Spacer*>(w) != nullptr; };
  double x = W - 22;
  bool hasSpacer = std::any_of(footItems.begin(), footItems.end(), isSpacer);
  if (hasSpacer) {
    for (auto it = footItems.rbegin(); it != footItems.rend() && !isSpacer(*it); ++it) {
      double w = itemWidth(*it);
      (*it)->setGeometry(wholeFrame(x - w, 14, w, 32));
      x = x - w - 8;
    }
  }
  x = 22;
  for (QWidget* item : footItems) {
    if (isSpacer(item)) break;
    double w = itemWidth(item);
    item->setGeometry(wholeFrame(x, 14, w, 32));
    x += w + 8;
  }
}

void GfxSheet::layoutChildren() {
  const double W = width(), H = height(), G = cardGap, T = bodyTop();
  layoutHeader(W);
  const double F = hideFoot ? 0 : 60, B = H - T - F;
  double L = 0;
  if (rightWidth)
    L = W - *rightWidth;
  else if (leftShare)
    L = std::round(*leftShare * W);
  else if (!vStack->items().empty())
    L = std::round(1.12 * W / 2.12);
  vBack->setVisible(L != 0);
  vBack->setGeometry(wholeFrame(0, T, L, B));
  vScroll->setGeometry(wholeFrame(0, T, L, B));
  sScroll->setGeometry(wholeFrame(L, T, W - L, B));
  if (fillLeft) fillLeft->setGeometry(vBack->geometry());
  if (fillRight) fillRight->setGeometry(sScroll->geometry());
  if (cardMode()) {
    double rw = rightWidth.value_or(0);
    vBack->show();
    vBack->setGeometry(wholeFrame(0, T, W, B));
    if (fillLeft) fillLeft->setGeometry(wholeFrame(G, T + G, W - rw - 2 * G, B - 2 * G));
    if (fillRight) fillRight->setGeometry(wholeFrame(W - rw, T + G, std::max(rw - G, 0.0), B - 2 * G));
    if (onRightResize) {
      SheetDivider* d = divider();
      d->setVisible(rw > 0);
      d->setGeometry(wholeFrame(W - rw - G - 1, T + G, G + 2, B - 2 * G));
      d->raise();
    }
    for (QWidget* f : {fillLeft.data(), fillRight.data()}) {
      auto* flat = qobject_cast<FlatView*>(f);
      if (!flat) continue;
      flat->setRadius(16);
      flat->setBorder(Theme::line2(), 1);
    }
  }
  layoutFoot(W, F);
  vScroll->fit();
  sScroll->fit();
}

SheetDivider* GfxSheet::divider() {
  if (divider_) return divider_;
  divider_ = new SheetDivider(this);
  QPointer<GfxSheet> self(this);
  divider_->onDrag = [self](double dx) {
    if (!self || !self->rightWidth || !(*self->rightWidth > 0)) return;
    auto [lo, hi] = self->rightRange;
    self->rightWidth = std::max(lo, std::min({*self->rightWidth - dx, self->width() - 560.0, hi}));
    self->layoutChildren();
  };
  divider_->onEnd = [self] {
    if (self && self->rightWidth && *self->rightWidth > 0 && self->onRightResize) self->onRightResize(*self->rightWidth);
  };
  divider_->show();
  return divider_;
}

void GfxSheet::setFill(QWidget* left, QWidget* right, std::optional<double> share) {
  fillLeft = left;
  fillRight = right;
  leftShare = share;
  vScroll->hide();
  sScroll->hide();
  for (QWidget* w : {left, right})
    if (w) w->setParent(this), w->show();
  if (divider_) divider_->raise();
  layoutChildren();
}

void GfxSheet::set(const std::vector<QWidget*>& visual, const std::vector<QWidget*>& side, const std::vector<QWidget*>& items) {
  visual_.assign(visual.begin(), visual.end());
  side_.assign(side.begin(), side.end());
  vStack->setItems(visual);
  sStack->setItems(side);
  // Old items leave the row but stay owned by the sheet, so a tool may show them again.
  for (QWidget* old : footItems)
    if (std::find(items.begin(), items.end(), old) == items.end()) old->hide();
  footItems = items;
  for (QWidget* item : footItems) item->setParent(foot), item->show();
  layoutChildren();
  if (entered) return;
  entered = true;
  QPointer<GfxSheet> self(this);
  Dispatch::main([self] {
    if (self) self->enter();
  });
}

void GfxSheet::enter() {
  layoutChildren();
  std::vector<SheetEntrance::Item> items;
  for (const auto* column : {&visual_, &side_}) {
    int i = 0;
    for (QWidget* v : *column) items.push_back({v, SheetEntrance::delayAt(i++), 0.5, 10});
  }
  for (QWidget* v : footItems)
    if (!qobject_cast<Spacer*>(v)) items.push_back({v, 0.18, 0.4, 0});
  visual_.clear();
  side_.clear();
  entrance_.start(std::move(items));
}

void GfxSheet::setStatus(const std::optional<std::pair<QString, QString>>& status) {
  if (statusChip) {
    statusChip->hide();
    statusChip->deleteLater();
    statusChip = nullptr;
  }
  if (!status) return;
  statusChip = new StatusChip(status->first, status->second, this);
  statusChip->show();
  layoutChildren();
}

void GfxSheet::keyPressEvent(QKeyEvent* event) {
  if (onKey && onKey(event)) return;
  if (event->key() == Qt::Key_Escape) {
    closeSheet();
    return;
  }
  KitView::keyPressEvent(event);
}

bool GfxSheet::canDrag() const { return overlay && !popWindow; }

void GfxSheet::mousePressEvent(QMouseEvent* event) {
  if (!canDrag() || event->position().y() >= bodyTop() || event->button() != Qt::LeftButton) return KitView::mousePressEvent(event);
  dragFrom = overlay->mapFromGlobal(event->globalPosition());
}

void GfxSheet::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!canDrag() || event->position().y() >= bodyTop()) return KitView::mouseDoubleClickEvent(event);
  overlay->setOffset(QPointF());
  ModalOverlay::setSavedOffset(QPointF());
  dragFrom.reset();
}

void GfxSheet::mouseMoveEvent(QMouseEvent* event) {
  // An open hand over the header while the sheet can be dragged.
  bool overHead = canDrag() && event->position().y() < bodyTop();
  if (overHead != (cursor().shape() == Qt::OpenHandCursor)) overHead ? setCursor(Qt::OpenHandCursor) : unsetCursor();
  if (!dragFrom || !overlay) return KitView::mouseMoveEvent(event);
  QPointF p = overlay->mapFromGlobal(event->globalPosition());
  overlay->setOffset(overlay->offset() + (p - *dragFrom));
  dragFrom = p;
}

void GfxSheet::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragFrom) return KitView::mouseReleaseEvent(event);
  dragFrom.reset();
  if (overlay) ModalOverlay::setSavedOffset(overlay->offset());
}
