#include "Kit/ShEmpty.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/ShText.h"

ShEmpty::ShEmpty(const QString& i, const QString& t, const QString& s, QWidget* parent)
    : KitView(parent), icon(i), title(t), sub(s), subL_(new QLabel(s, this)) {
  subL_->setTextFormat(Qt::PlainText);
  subL_->setWordWrap(true);
  subL_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  subL_->setFont(KitFont::system(12));
  subL_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

double ShEmpty::top() const { return (icon.isEmpty() ? 22 : 58) + (title.isEmpty() ? 0 : 24); }

double ShEmpty::subHeight(double width) const {
  if (sub.isEmpty()) return 14;
  return std::ceil(subL_->heightForWidth(int(std::max(1.0, width))));
}

std::optional<double> ShEmpty::fitHeight(double width) { return top() + subHeight(width - 48) + 22; }

void ShEmpty::layoutChildren() {
  double w = width() - 48.0;
  subL_->setGeometry(24, int(top()), int(std::max(0.0, w)), int(subHeight(w)));
}

void ShEmpty::paint(QPainter& p) {
  QPen pen(Theme::line2().now(), 1, Qt::CustomDashLine);
  pen.setDashPattern({4, 3});
  p.strokePath(roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12), pen);
  QPalette pal = subL_->palette();
  pal.setColor(QPalette::WindowText, Theme::mut().now());
  if (subL_->palette().color(QPalette::WindowText) != pal.color(QPalette::WindowText)) subL_->setPalette(pal);
  if (!icon.isEmpty()) QelIcon::drawSymbol(p, icon.toStdString(), QPointF(width() / 2.0, 36), 24, Theme::faint().now());
  if (!title.isEmpty()) {
    QFont f = ShText::font(13, QFont::DemiBold, -0.1);
    double w = ShText::width(title, f);
    ShText::line(p, title, f, Theme::fg().now(), (width() - w) / 2, top() - 12, w);
  }
}
