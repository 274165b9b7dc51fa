#include "Kit/AppSwitch.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/SwitchPaint.h"
#include "Kit/Theme.h"

namespace {
QFont titleFont() { return KitFont::spaced(KitFont::system(13), -0.13); }
}  // namespace

AppSwitch::AppSwitch(const QString& title, QWidget* parent) : QAbstractButton(parent), knob_(0) {
  setCheckable(true);
  setText(title);
  setFocusPolicy(Qt::TabFocus);
}

QSize AppSwitch::sizeHint() const {
  int w = 34;
  if (!text().isEmpty()) w += int(std::ceil(QFontMetricsF(KitFont::system(13)).horizontalAdvance(text()))) + 10;
  return {w, 22};
}

void AppSwitch::setOn(bool on) { setChecked(on); }

void AppSwitch::checkStateSet() {
  QAbstractButton::checkStateSet();
  knob_.go(isChecked() ? 1 : 0, this, 0.18);
}

void AppSwitch::nextCheckState() {
  QAbstractButton::nextCheckState();
  knob_.go(isChecked() ? 1 : 0, this, 0.18);
}

void AppSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Theme::Drawing appearance(this);
  SwitchPaint::track(p, QRectF(0, (height() - 18) / 2.0, 32, 18), isChecked(), knob_.t, isEnabled());
  if (text().isEmpty()) return;
  QFont f = titleFont();
  QFontMetricsF fm(f);
  double avail = width() - 42;
  QString shown = fm.horizontalAdvance(text()) > avail ? fm.elidedText(text(), Qt::ElideRight, avail) : text();
  p.setFont(f);
  p.setPen(Theme::fg().now(isEnabled() ? 1.0 : 0.45));
  p.drawText(QRectF(42, 0, avail, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

AppCheckBox::AppCheckBox(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFocusPolicy(Qt::TabFocus);
}

void AppCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Theme::Drawing appearance(this);
  SwitchPaint::check(p, QRectF(0, 0, 16, height()), isChecked(), isEnabled());
}

SwitchView::SwitchView(bool on, std::function<void(bool)> c, QWidget* parent)
    : KitView(parent), change(std::move(c)), on_(on), knob_(on ? 1 : 0) {
  setFocusPolicy(Qt::TabFocus);
  resize(32, 18);
}

void SwitchView::setOn(bool on) {
  on_ = on;
  knob_.go(on ? 1 : 0, this, 0.18);
  update();
}

void SwitchView::flip() {
  setOn(!on_);
  if (change) change(on_);
}

void SwitchView::paint(QPainter& p) { SwitchPaint::track(p, rect(), on_, knob_.t, isEnabled()); }

void SwitchView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) flip();
}

void SwitchView::keyPressEvent(QKeyEvent* event) {
  if (isEnabled() && event->key() == Qt::Key_Space) return flip();
  KitView::keyPressEvent(event);
}

void SwitchView::changeEvent(QEvent* event) {
  KitView::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

ToggleSwitch::ToggleSwitch(bool on, QWidget* parent) : KitView(parent), on_(on), knob_(on ? 1 : 0) {}

void ToggleSwitch::setOn(bool on) {
  on_ = on;
  knob_.go(on ? 1 : 0, this, 0.18);
}

void ToggleSwitch::paint(QPainter& p) { SwitchPaint::track(p, QRectF(0, (height() - 18) / 2.0, 32, 18), on_, knob_.t, true); }

void ToggleSwitch::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setOn(!on_);
  if (onChange) onChange(on_);
}
