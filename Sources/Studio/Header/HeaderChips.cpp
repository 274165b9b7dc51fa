#include "Studio/Header/HeaderChips.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Studio/Header/HdrIcon.h"
#include "Studio/Header/Spinner.h"

namespace {
// The muted speaker: the kit's speaker with a slash through it.
void drawMuted(QPainter& p, const QRectF& r, const QColor& color) {
  QelIcon::draw(p, "volume", r, color);
  p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(r.left() + 1, r.top() + 1), QPointF(r.right() - 1, r.bottom() - 1));
}
}  // namespace

HeaderChips::HeaderChips(QWidget* parent) : KitView(parent), boot_(Clock::shared().now()), spinner_(new Spinner(this)) {
  spinner_->hide();
}

std::vector<Chip> HeaderChips::chips() const { return Chips::make(state(Clock::shared().now() - boot_)); }

bool HeaderChips::ticks() const { return Chips::ticks(state(Clock::shared().now() - boot_)); }

QFont HeaderChips::font(const Chip& chip) {
  if (chip.num) return KitFont::spaced(KitFont::monoDigits(11, QFont::Medium), -0.11);
  return KitFont::spaced(KitFont::system(12, QFont::Medium), 0.115);
}

double HeaderChips::leadWidth(const Chip& chip) {
  if (chip.dot) return chip.boot ? 16 : 14;
  if (chip.icon.empty()) return 0;
  if (HdrIcon::has(chip.icon)) return 20;
  return 11 + 7;  // the slashed speaker, drawn 11 points wide
}

double HeaderChips::fitWidth(const std::vector<Chip>& chips) {
  double w = 0;
  for (const auto& c : chips) w += QFontMetricsF(font(c)).horizontalAdvance(c.text) + leadWidth(c) + 24;
  return w;
}

double HeaderChips::fitWidth() const { return fitWidth(chips()); }

void HeaderChips::paint(QPainter& p) {
  auto list = chips();
  double h = bounds().height();
  bool spin = !list.empty() && list.front().boot;
  if (spinner_->isVisible() != spin) spinner_->setVisible(spin);
  ChipState s = state(Clock::shared().now() - boot_);
  QString tip = s.recArmed && !s.recError.empty() ? QString::fromStdString(s.recError) : QString();
  if (toolTip() != tip) setToolTip(tip);
  place(spinner_, QRectF(12, h / 2 - 4.5, 9, 9));
  double x = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const Chip& c = list[i];
    if (i > 0) p.fillRect(QRectF(x, 9, 1, h - 18), Theme::line2().now());
    double cx = x + 12;
    double lead = leadWidth(c);
    if (c.boot) {
      cx += lead;
    } else if (c.dot) {
      p.setPen(Qt::NoPen);
      if (c.ring) {
        p.setBrush(*c.ring);
        p.drawEllipse(QRectF(cx - 3, h / 2 - 6.5, 13, 13));
      }
      p.setBrush(*c.dot);
      p.drawEllipse(QRectF(cx, h / 2 - 3.5, 7, 7));
      cx += 14;
    }
    if (!c.icon.empty()) {
      if (HdrIcon::has(c.icon)) HdrIcon::draw(p, c.icon, QRectF(cx, h / 2 - 6.5, 13, 13), c.fg);
      else drawMuted(p, QRectF(cx, h / 2 - 5.5, 11, 11), c.fg);
      cx += lead;
    }
    QFont f = font(c);
    p.setFont(f);
    p.setPen(c.fg);
    double tw = QFontMetricsF(f).horizontalAdvance(c.text);
    p.drawText(QRectF(cx, 0, tw + 2, h), Qt::AlignLeft | Qt::AlignVCenter, c.text);
    x += tw + lead + 24;
  }
}
