#include "Kit/SelectView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "Kit/EdInk.h"
#include "Kit/FlatView.h"
#include "Kit/HoverRow.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"

SelectBase::SelectBase(Options o, QString v, std::function<void(const QString&)> c, QWidget* parent)
    : KitView(parent), options(std::move(o)), value(std::move(v)), change(std::move(c)) {
  setFocusPolicy(Qt::TabFocus);
}

QString SelectBase::shownTitle() const {
  for (const auto& [id, title] : options)
    if (id == value) return title;
  return value;
}

void SelectBase::pick(const QString& id) {
  value = id;
  update();
  if (change) change(id);
}

void SelectBase::open() {
  if (!isEnabled()) return;
  delete menu_.data();
  menu_ = new QMenu(this);
  menu_->setAttribute(Qt::WA_DeleteOnClose);
  menu_->setMinimumWidth(width());
  QAction* current = nullptr;
  for (const auto& [id, title] : options) {
    if (id == "-") {
      menu_->addSeparator();
      continue;
    }
    auto* item = new ClosureMenuItem(title, [this, id = id] { pick(id); }, menu_);
    item->setEnabled(!disabled.count(id));
    item->setCheckable(true);
    item->setChecked(id == value);
    if (id == value && !current) current = item;
    menu_->addAction(item);
  }
  // The current item opens under the pointer's corner of the box; menus never run their own loop.
  menu_->popup(mapToGlobal(QPoint(int(box().left()), height() - 4)), current);
}

void SelectBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && box().contains(event->position())) open();
}

void SelectBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Down || event->key() == Qt::Key_Return) return open();
  KitView::keyPressEvent(event);
}

void SelectBase::paintBox(QPainter& p, double titleX, double titleRoom, double chevronX) {
  double alpha = isEnabled() ? 1.0 : 0.5;
  QRectF b = box();
  QPainterPath shape = roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 8);
  p.fillPath(shape, Form::fieldFill().now(alpha));
  p.strokePath(shape, QPen(Form::fieldBorder().now(), 1));
  QFont f = KitFont::spaced(Form::fieldFont(), -0.1);
  QFontMetricsF fm(f);
  QString title = shownTitle();
  QString shown = fm.horizontalAdvance(title) > titleRoom ? fm.elidedText(title, Qt::ElideRight, titleRoom) : title;
  p.setFont(f);
  p.setPen(Theme::fg().now(alpha));
  p.drawText(QRectF(titleX, 0, std::max(0.0, titleRoom) + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  QelIcon::drawSymbol(p, "chevron.down", {chevronX, height() / 2.0}, 12, Theme::mut().now(alpha), 2.2);
}

SelectView::SelectView(Options o, QString v, std::function<void(const QString&)> c, QWidget* parent)
    : SelectBase(std::move(o), std::move(v), std::move(c), parent) {}

void SelectView::paint(QPainter& p) { paintBox(p, 14, width() - 40, width() - 14); }

SXPopup::SXPopup(Options items, QString selected, std::function<void(const QString&)> onPick, QWidget* parent)
    : SelectBase(std::move(items), std::move(selected), std::move(onPick), parent) {}

void SXPopup::setItems(Options items, const QString& selected) {
  options = std::move(items);
  value = selected;
  update();
}

void SXPopup::paint(QPainter& p) { paintBox(p, 12, width() - 40, width() - 14); }

PillSelect::PillSelect(Options o, QString v, std::function<void(const QString&)> pk, QWidget* parent)
    : SelectBase(std::move(o), std::move(v), std::move(pk), parent) {}

int PillSelect::boxWidth() const {
  if (options.empty()) return 98;
  double widest = 0;
  QFontMetricsF fm(KitFont::system(13));
  for (const auto& [id, title] : options) widest = std::max(widest, fm.horizontalAdvance(title));
  return int(std::ceil(widest)) + 58;
}

QRectF PillSelect::box() const { return QRectF(0, 0, std::min(width(), boxWidth()), height()); }

void PillSelect::resizeEvent(QResizeEvent* event) {
  SelectBase::resizeEvent(event);
  // Clicks beside the box go to the views beneath.
  setMask(box().toAlignedRect());
}

void PillSelect::paint(QPainter& p) {
  QRectF b = box();
  paintBox(p, 18, b.width() - 1 - 46, b.width() - 20);
}
