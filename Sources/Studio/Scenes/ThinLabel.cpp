#include "Studio/Scenes/ThinLabel.h"

#include "Kit/KitFont.h"

ThinLabel::ThinLabel(const QString& text, QWidget* parent) : SXLabel(text, parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont ThinLabel::font(double size, int cssWeight) {
  // Qt's weights are the CSS weights.
  return KitFont::system(size, QFont::Weight(std::clamp(cssWeight, 100, 900)));
}

void ThinLabel::setKernEm(double em) {
  kernEm_ = em;
  QFont f = SXLabel::font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, f.pixelSize() > 0 ? f.pixelSize() * em : f.pointSizeF() * em);
  setFont(f);
}
