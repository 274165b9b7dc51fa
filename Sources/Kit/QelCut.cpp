#include "Kit/QelCut.h"

#include <QFontMetricsF>

#include "Helpers/Text.h"

QString qelCut(const QString& text, const QFont& font, double maxWidth) {
  if (!(maxWidth > 0)) return text;
  QFontMetricsF fm(font);
  if (fm.horizontalAdvance(text) <= maxWidth) return text;
  const QString ellipsis = QStringLiteral("…");
  // The widest prefix that fits, found by halving over whole characters rather than dropping
  // them one at a time: a long title is measured a dozen times, not once per character.
  qsizetype lo = 0, hi = Text::length(text);
  while (lo < hi) {
    qsizetype mid = (lo + hi + 1) / 2;
    if (fm.horizontalAdvance(Text::cut(text, mid) + ellipsis) <= maxWidth)
      lo = mid;
    else
      hi = mid - 1;
  }
  return Text::cut(text, lo) + ellipsis;
}
