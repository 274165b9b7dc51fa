#include "Kit/SliderView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <cmath>

#include "Helpers/Num.h"
#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/SXTextField.h"
#include "Platform/Dispatch/Dispatch.h"

SliderView::SliderView(double v, double lo, double hi, std::function<void(double)> c, QWidget* parent)
    : KitView(parent), minV(lo), maxV(hi), value(v), change(std::move(c)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
}

double SliderView::valueAt(double px) const {
  double x = px - 8, len = width() - 16;
  double f = std::clamp(len < 1 ? x : x / len, 0.0, 1.0);
  double v = minV + (maxV - minV) * f;
  return whole ? std::round(v) : v;
}

double SliderView::knobX() const {
  double span = std::max(maxV - minV, 0.0001);
  double f = std::clamp((value - minV) / span, 0.0, 1.0);
  return 8 + f * (width() - 16);
}

void SliderView::setFromPointer(double x) {
  value = valueAt(x);
  update();
  if (live) live(value);
}

void SliderView::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled() || event->button() != Qt::LeftButton) return;
  dragging_ = true;
  setFromPointer(event->position().x());
}

void SliderView::mouseMoveEvent(QMouseEvent* event) {
  if (isEnabled() && dragging_) setFromPointer(event->position().x());
}

void SliderView::mouseReleaseEvent(QMouseEvent* event) {
  if (!isEnabled() || event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  update();
  if (change) change(value);
}

void SliderView::keyPressEvent(QKeyEvent* event) {
  if (!isEnabled()) return KitView::keyPressEvent(event);
  double stepBy = whole ? 1 : (maxV - minV) / 100;
  double next;
  switch (event->key()) {
    case Qt::Key_Home: next = minV; break;
    case Qt::Key_End: next = maxV; break;
    case Qt::Key_Left:
    case Qt::Key_Down: next = std::max(minV, value - stepBy); break;
    case Qt::Key_Right:
    case Qt::Key_Up: next = std::min(maxV, value + stepBy); break;
    default: return KitView::keyPressEvent(event);
  }
  focusVisible_ = true;
  update();
  if (next == value) return;
  value = next;
  if (live) live(value);
  if (change) change(value);
}

void SliderView::focusInEvent(QFocusEvent* event) {
  KitView::focusInEvent(event);
  // Clicking never shows the ring; tabbing does.
  focusVisible_ = event->reason() != Qt::MouseFocusReason;
  update();
}

void SliderView::focusOutEvent(QFocusEvent* event) {
  KitView::focusOutEvent(event);
  focusVisible_ = false;
  update();
}

void SliderView::enterEvent(QEnterEvent* event) {
  KitView::enterEvent(event);
  hover_ = true;
  update();
}

void SliderView::leaveEvent(QEvent* event) {
  KitView::leaveEvent(event);
  hover_ = false;
  update();
}

void SliderView::paint(QPainter& p) {
  const bool on = isEnabled();
  double alpha = on ? 1.0 : 0.45, y = height() / 2.0, cx = knobX();
  p.fillPath(roundedPath(QRectF(8, y - 2, width() - 16, 4), 2), Theme::s4().now(alpha));
  p.fillPath(roundedPath(QRectF(8, y - 2, cx - 8, 4), 2), Theme::acc().now(alpha));
  double d = !on ? 16 : dragging_ ? 20.8 : hover_ ? 18.88 : 16;
  auto circle = [&](double diameter, const QColor& c, double dy = 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(cx, y + dy), diameter / 2, diameter / 2);
  };
  if (dragging_ && on) circle(d + 14, Theme::acc().now(0.22));
  if (focusVisible_ && !dragging_ && on)
    circle(d + 8, Theme::acc().now(0.35));
  else
    for (int i = 2; i >= 1; --i) circle(d + i * 1.5, QColor(0, 0, 0, int(255 * 0.4 * alpha / 3)), 1);
  circle(d, Theme::acc().now(alpha));
  circle(d * 0.75, QColor(255, 255, 255, int(255 * alpha)));
}

SliderRow::SliderRow(const QString& name, double v, double lo, double hi, double st, std::function<QString(double)> fmt,
                     std::function<void(double)> change, QWidget* parent)
    : KitView(parent),
      onChange(std::move(change)),
      step(st),
      name_(label(name, KitFont::system(12), Theme::labelSoft(), Qt::AlignLeft | Qt::AlignVCenter)),
      slider_(new SliderView(v, lo, hi, {}, this)),
      val_(sxText(fmt(v), 11, 28, true)),
      fmt_(std::move(fmt)),
      isPct_(fmt_(hi).contains('%')) {
  name_->setParent(this);
  val_->setParent(this);
  val_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  val_->radius = 6;
  slider_->whole = false;
  slider_->live = [this](double x) { slid(x, false); };
  slider_->change = [this](double x) { slid(x, true); };
  connect(val_, &QLineEdit::editingFinished, this, [this] { type(val_->text()); });
  resize(320, 30);
}

void SliderRow::layoutChildren() {
  QFont mono = KitFont::monoDigits(11);
  int widest = 0;
  for (double x : {slider_->minV, slider_->maxV, 0.0, slider_->value}) widest = std::max(widest, KitFont::textWidth(fmt_(x), mono));
  widest = std::max(widest, KitFont::textWidth(val_->text(), mono));
  int W = width(), V = std::max(52, widest + 18);
  int N = std::clamp(KitFont::textWidth(name_->fullText(), name_->font()) + 4, 82, std::max(82, int(0.34 * W)));
  N = std::min(N, std::max(82, int(0.34 * W)));
  name_->setGeometry(0, 7, N, 16);
  slider_->setGeometry(N + 10, 6, std::max(10, W - N - 10 - V - 10), 18);
  val_->setGeometry(W - V, 1, V, 28);
}

void SliderRow::slid(double v, bool release) {
  if (step > 0) v = std::round(v / step) * step;
  val_->setText(fmt_(v));
  pace(v, release);
  if (release && onCommit) onCommit();
}

void SliderRow::pace(double v, bool now) {
  double t = Clock::shared().now();
  if (!now && t - sentAt_ < gap_) {
    pending_ = v;
    if (!waiting_) {
      waiting_ = true;
      QPointer<SliderRow> self(this);
      Dispatch::after(gap_, [self] {
        if (!self) return;
        self->waiting_ = false;
        if (auto p = self->pending_) {
          self->pending_.reset();
          self->send(*p);
        }
      });
    }
    return;
  }
  pending_.reset();
  send(v);
}

void SliderRow::send(double v) {
  if (sent_ && *sent_ == v) return;
  sent_ = v;
  double t0 = Clock::shared().now();
  sentAt_ = t0;
  if (onChange) onChange(v);
  // A slow owner is asked less often while the slider is dragged.
  gap_ = std::clamp(3 * (Clock::shared().now() - t0), 1.0 / 30, 0.25);
}

std::optional<double> SliderRow::typed(const QString& text, bool isPct) {
  QString s = text.trimmed();
  static const QRegularExpression word(QStringLiteral("^(off|none|flat)$"), QRegularExpression::CaseInsensitiveOption);
  if (word.match(s).hasMatch()) return 0.0;
  s.replace(QChar(0x2212), '-');
  static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
  auto m = lead.match(s);
  if (!m.hasMatch()) return std::nullopt;
  auto v = Num::parse(m.captured(0).toStdString());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return isPct ? *v / 100 : *v;
}

void SliderRow::type(const QString& text) {
  if (auto v = typed(text, isPct_)) {
    double x = std::clamp(*v, slider_->minV, slider_->maxV);
    slider_->value = x;
    slider_->update();
    if (onChange) onChange(x);
    sent_ = x;
    if (onCommit) onCommit();
  }
  val_->setText(fmt_(slider_->value));
}

void SliderRow::mouseDoubleClickEvent(QMouseEvent*) {
  if (!resetValue) return;
  slider_->value = *resetValue;
  slider_->update();
  val_->setText(fmt_(*resetValue));
  pending_.reset();
  sent_ = *resetValue;
  if (onChange) onChange(*resetValue);
  if (onCommit) onCommit();
}

NumBox::NumBox(const QString& caption, double value, const QString& unit, std::function<void(double)> change, QWidget* parent)
    : KitView(parent),
      onChange(std::move(change)),
      cap_(label(caption, KitFont::system(10, QFont::Bold), Theme::faint())),
      field_(sxText(QString::asprintf("%.1f", value), 12, 28, true)),
      unit_(label(unit, KitFont::monoDigits(9), Theme::faint())) {
  for (QWidget* w : std::initializer_list<QWidget*>{cap_, field_, unit_}) w->setParent(this);
  unit_->raise();
  unit_->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& t) {
    // Typed text that is not a finite number is ignored ("nan" and "inf" included).
    auto v = Num::parse(t.trimmed().toStdString());
    if (v && std::isfinite(*v) && onChange) onChange(*v);
  });
  resize(120, 44);
}

void NumBox::layoutChildren() {
  int W = width();
  cap_->setGeometry(0, 0, W, 13);
  field_->setGeometry(0, 16, W, 28);
  unit_->setGeometry(W - 14, 25, 12, 12);
}
