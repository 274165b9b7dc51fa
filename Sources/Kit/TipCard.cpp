#include "Kit/TipCard.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"

namespace {
const Token& cardBg() {
  static const Token t{QColor(11, 13, 18), QColor(Qt::white)};
  return t;
}
const Token& cardLine() {
  static const Token t{QColor(255, 255, 255, 26), QColor(0, 0, 0, 26)};
  return t;
}
const Token& titleInk() {
  static const Token t{QColor(232, 234, 240), QColor(22, 26, 34)};
  return t;
}
const Token& dockFill() {
  static const Token t{QColor(11, 13, 19), QColor(26, 30, 41)};
  return t;
}
}  // namespace

QLabel* TipCard::makeLabel(const QString& text, const QFont& font, const QColor& color, int maxWidth, int& w, int& h) {
  auto* l = new QLabel(this);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setFont(font);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
  if (dock_) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  l->setText(text);
  QFontMetricsF fm(font);
  double single = 0;
  for (const auto& line : text.split('\n')) single = std::max(single, fm.horizontalAdvance(line));
  w = std::min(int(std::ceil(single)) + 4, maxWidth);
  h = text.isEmpty() ? int(std::ceil(fm.height())) : l->heightForWidth(w);
  if (h <= 0) h = 16;
  return l;
}

TipCard::TipCard(const QString& title, const QString& sub, bool dock, QWidget* parent) : QWidget(parent), dock_(dock) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  Theme::Drawing appearance(this);
  const int pad = dock ? 11 : 10, maxW = dock ? 230 : 218;
  int tw = 0, th = 0, sw = 0, sh = 0;
  if (!dock || !title.isEmpty())
    titleL_ = makeLabel(title, dock ? KitFont::system(13, QFont::Bold) : KitFont::system(12, QFont::DemiBold),
                        dock ? QColor(Qt::white) : titleInk().now(), maxW, tw, th);
  if (!sub.isEmpty()) subL_ = makeLabel(sub, KitFont::system(dock ? 11 : 12), Theme::mutText().now(), maxW, sw, sh);
  int w = std::max(tw, sw), g = (titleL_ && subL_) ? 2 : 0;
  resize(w + 2 * pad + 2, th + g + sh + 28);
  // Top-down: the title sits 14 below the top (6 of it is the arrow band), the second line under it.
  int y = 14;
  if (titleL_) {
    titleL_->setGeometry(pad - 1, y, w + 4, th);
    y += th + 2;
  }
  if (subL_) subL_->setGeometry(pad - 1, y, w + 4, sh);
}

QPainterPath TipCard::shape() const {
  QRectF b = QRectF(rect()).adjusted(0.5, 6.5, -0.5, -6.5);
  QPainterPath path = roundedPath(b, dock_ ? 12 : 8);
  double lim = dock_ ? 10 : 12, half = dock_ ? 5 : 5.66;
  double ax = std::max(lim, std::min(arrowX, width() - lim));
  double e = up ? b.bottom() : b.top();
  double tip = up ? e + half : e - half;
  QPainterPath arrow;
  arrow.moveTo(ax - half, e);
  arrow.lineTo(ax, tip);
  arrow.lineTo(ax + half, e);
  arrow.closeSubpath();
  return path.united(arrow);
}

void TipCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Theme::Drawing appearance(this);
  QPainterPath body = shape();
  if (dock_) {
    p.fillPath(body, dockFill().now());
    p.strokePath(roundedPath(QRectF(rect()).adjusted(0.5, 6.5, -0.5, -6.5), 12), QPen(QColor(255, 255, 255, 31), 1));
    return;
  }
  p.fillPath(body, cardBg().now());
  p.strokePath(body, QPen(cardLine().now(), 1));
}
