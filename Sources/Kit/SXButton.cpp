#include "Kit/SXButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"

namespace {
QColor towardWhite(QColor c, double share) {
  return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * share), float(c.greenF() + (1 - c.greenF()) * share),
                          float(c.blueF() + (1 - c.blueF()) * share), c.alphaF());
}
}  // namespace

void drawIconTitle(QPainter& p, const QRectF& r, const QString& icon, double iconSize, const QString& title, const QFont& font,
                   const QColor& color) {
  std::string symbol = icon.isEmpty() ? std::string() : QelIcon::symbol(icon.toStdString());
  double iw = symbol.empty() ? 0 : iconSize;
  double tw = title.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(title);
  double gap = (iw > 0 && tw > 0) ? 6 : 0;
  double avail = std::max(0.0, r.width() - iw - gap);
  QString shown = tw > avail ? QFontMetricsF(font).elidedText(title, Qt::ElideRight, avail) : title;
  tw = std::min(tw, avail);
  double x = r.left() + (r.width() - (tw + iw + gap)) / 2;
  if (iw > 0) QelIcon::drawSymbol(p, symbol, {x + iw / 2, r.center().y()}, iconSize, color);
  if (!shown.isEmpty()) {
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(x + iw + gap, r.top(), tw + 2, r.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  }
}

SXButton::SXButton(const QString& title, const QString& iconName, Style s, const QFont& f, double r, std::function<void()> act, QWidget* parent)
    : KitControl(parent), style(s), icon(iconName), font(f), radius(r), title_(title) {
  action = std::move(act);
  setObjectName("SXButton");
}

void SXButton::setTitle(const QString& title) {
  title_ = title;
  update();
}

std::pair<std::optional<QColor>, QColor> SXButton::colours() const {
  const bool hov = hover() && isEnabled();
  const QColor white(Qt::white);
  switch (style) {
    case Style::stripOn: return {custom.bg ? std::optional(custom.bg->now()) : std::nullopt, custom.fg.now()};
    case Style::custom: {
      auto bg = hov ? custom.hoverBg : custom.bg;
      return {bg ? std::optional(bg->now()) : std::nullopt, (hov ? custom.hoverFg : custom.fg).now()};
    }
    case Style::plain:
    case Style::key: return {(hov ? Theme::s5() : Theme::s4()).now(), Theme::fg().now()};
    case Style::autoKey:
      if (lit || down()) return {Theme::live().now(), white};
      return {(hov ? Theme::s5() : Theme::s4()).now(), Theme::fg().now()};
    case Style::primary:
    case Style::add: return {(hov ? Theme::btnHover() : Theme::btn()).now(), white};
    case Style::live: return {hov ? towardWhite(Theme::live().now(), 0.08) : Theme::live().now(), white};
    case Style::ghost:
    case Style::ghostSmall:
      return {hov ? std::optional(Theme::s3().now()) : std::nullopt, (hov ? Theme::fg() : Theme::mut()).now()};
    case Style::field: return {Theme::field().now(), Theme::fg().now()};
    case Style::iconSmall:
      return {hov ? std::optional(Theme::s2().now()) : std::nullopt, (hov ? Theme::fg() : Theme::mut()).now()};
    case Style::strip: return {Theme::s4().now(), Theme::mut().now()};
  }
  return {std::nullopt, Theme::fg().now()};
}

QSize SXButton::sizeHint() const {
  double is = icon.isEmpty() ? 0 : iconSize.value_or(font.pixelSize());
  int tw = KitFont::textWidth(title_, font);
  return {int(tw + is + ((tw && is) ? 6 : 0)) + 28, 32};
}

void SXButton::paint(QPainter& p) {
  QRectF b = bounds();  // design points: the painter is already scaled by the zoom
  const double r = std::min(radius, b.height() / 2);
  const bool keyStyle = style == Style::key || style == Style::autoKey;
  auto [bg, fg] = colours();
  if (style == Style::add) {
    QColor glow = Theme::acc().now(0.45);
    p.fillPath(roundedPath(b.translated(0, 1).adjusted(-1, -1, 1, 1), r + 1), QColor(glow.red(), glow.green(), glow.blue(), glow.alpha() / 3));
  }
  if (keyStyle && down()) p.translate(0, 1);
  if (bg) {
    if (style == Style::autoKey && (lit || down())) {
      QColor glow = Theme::live().now(0.4);
      for (int i = 6; i >= 1; --i) {
        QColor c = glow;
        c.setAlphaF(glow.alphaF() * 0.12f);
        p.fillPath(roundedPath(b.adjusted(-i, -i, i, i), r + i), c);
      }
    }
    p.fillPath(roundedPath(b, r), *bg);
  }
  auto outline = [&](const QColor& c) {
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, r - 0.5)));
  };
  if ((style == Style::plain || keyStyle) && Theme::isLight()) outline(Theme::edge2().now());
  if (style == Style::custom && custom.border && (!hover() || hoverBorder || !isEnabled())) outline(custom.border->now());
  double alpha = isEnabled() ? 1.0 : 0.45;
  fg.setAlphaF(float(fg.alphaF() * alpha));
  QFont f = KitFont::spaced(font, keyStyle ? 0.24 : KitFont::kern(font));
  drawIconTitle(p, b, icon, iconSize.value_or(font.pixelSize()), title_, f, fg);
}
